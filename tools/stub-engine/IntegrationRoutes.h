#pragma once

namespace stub {

class StubEngine;

// The integrations broker; its connections are kept in the data folder's
// "integrations.json" and read back at start (none on a first start).
//
// GET /integrations lists the connections (a JSON array); GET
// /integrations/<id> answers one (404 when unknown). POST
// /integrations/<provider>/connect starts a "pending" connection and
// answers {"connection_id","oauth_url","status":"pending"}; with a body it
// must be {"params": {text: text}} (else 400 "invalid_body"), and the
// providers reached at an address of their own (shopify, salesforce, jira,
// confluence) need a "subdomain" parameter of letters, digits, "-" and (for
// salesforce) "." (else 400 "invalid_shop_domain", "invalid_org_domain" or
// "invalid_site_domain" with a message). A provider that already has an
// "active" connection answers 409 "conflict". DELETE /integrations/<id>
// removes one (404 when unknown); POST /integrations/refresh counts the tool
// refreshes.
//
// Control: POST /control/integrations/script {"provider","statuses":[...],
// "account"} sets the status words that the next reads of that provider's
// connection by id report, one per read, the last one kept; a connection
// that turns "active" gets "connected_at" and the account. POST
// /control/integrations/connections {"connections":[...]} replaces the
// list; GET /control/integrations answers {"connections","refreshes"};
// DELETE /control/integrations forgets connections, scripts and refreshes.
void installIntegrationRoutes(StubEngine &engine);

} // namespace stub
