// Plans, credits, automatic refill and the customer portal.

#include "StubCloud.h"
#include "StubControl.h"

namespace stubcloud {

namespace {

using stubcontrol::htmlEscaped;

// The plans' order: free < pro < max < enterprise.
int rank(const std::string &plan)
{
    const char *const order[] = {"free", "pro", "max", "enterprise"};
    for (int i = 0; i < 4; ++i)
        if (plan == order[i])
            return i;
    return -1;
}

// The type is tested first because get<std::string>() throws on other types. The words must match
// those in rank(), so that a plan accepted here has a rank of 0 to 3.
bool isPlan(const json &value)
{
    if (!value.is_string())
        return false;
    const std::string word = value.get<std::string>();
    return word == "free" || word == "pro" || word == "max" || word == "enterprise";
}

// Used whenever billing.catalogue is null. Amounts are in cents, so 2000 is 20 dollars. It has no
// "enterprise" entry although isPlan() accepts that word, so monthlyTokensOf() answers null for
// such an account while this catalogue is in force.
json defaultCatalogue()
{
    return json {{"plans",
                  json::array({{{"tier", "free"},
                                {"display_name", "Free"},
                                {"monthly_tokens", 3000000},
                                {"monthly_price_cents", 0}},
                               {{"tier", "pro"},
                                {"display_name", "Pro"},
                                {"monthly_tokens", 20000000},
                                {"monthly_price_cents", 2000}},
                               {{"tier", "max"},
                                {"display_name", "Max"},
                                {"monthly_tokens", 100000000},
                                {"monthly_price_cents", 10000}}})},
                 {"credits",
                  {{"per_million_cents", 500},
                   {"pack_cents", json::array({1000, 2500, 5000, 10000})},
                   {"default_pack_cents", 2500}}}};
}

// Returns nothing, like page(), so a handler can answer and leave in one return statement.
void badRequest(httplib::Response &res, const std::string &message)
{
    reply(res, 400, json {{"error", "invalid_request"}, {"message", message}});
}

// The title is escaped here, but the body goes in as markup. Callers must therefore escape the
// values they put into it, as the checkout and portal pages do.
void page(httplib::Response &res, int status, const std::string &title, const std::string &body)
{
    res.status = status;
    res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>"
                            + htmlEscaped(title)
                            + "</title><style>body{font-family:sans-serif;max-width:32em;margin:"
                              "4em auto;line-height:1.5}button{font-size:1em;padding:.4em 1em;"
                              "margin-right:.5em}</style></head><body><h1>"
                            + htmlEscaped(title) + "</h1>" + body + "</body></html>",
                    "text/html; charset=utf-8");
}

// A hosted page for a checkout, with the links the application asked to be
// sent back to.
std::string newSession(StubCloud &cloud, const Account &account, json what, const json &body)
{
    // The underscore in the prefix is why the /pay/ routes accept one in their pattern.
    const std::string id = "cs_" + randomToken(16);
    // The browser that opens the page sends no access token, so the session itself has to say
    // whose account a payment changes.
    what["user_id"] = account.userId;
    // A link that is missing or not a string is left out, and the payment then ends on a plain
    // page instead of a redirect.
    for (const char *link : {"success_url", "cancel_url"})
        if (body.contains(link) && body[link].is_string())
            what[link] = body[link];
    // Changes shared state, so the caller must already hold the cloud's mutex.
    cloud.billing.sessions[id] = std::move(what);
    return id;
}

// Looks in the catalogue in force, scripted or built in. With the built-in one 2500 is found and
// 3000 is not.
bool offersPack(StubCloud &cloud, const json &cents)
{
    const json &catalogue =
            cloud.billing.catalogue.is_null() ? defaultCatalogue() : cloud.billing.catalogue;
    // The defaults let a scripted catalogue lack "credits" or "pack_cents", or hold them with
    // another type: the result is then an empty list or a value that is not an array, and no pack
    // is offered.
    const json credits = catalogue.value("credits", json::object());
    const json packs = credits.is_object() ? credits.value("pack_cents", json::array()) : json();
    if (!packs.is_array())
        return false;
    for (const json &pack : packs)
        if (pack == cents)
            return true;
    return false;
}

} // namespace

// Null means the catalogue has no matching plan with a figure, and the profile answer passes it on
// as the quota. The caller must hold the mutex, since the catalogue can be replaced through the
// control route.
json monthlyTokensOf(StubCloud &cloud, const std::string &tier)
{
    const json &catalogue =
            cloud.billing.catalogue.is_null() ? defaultCatalogue() : cloud.billing.catalogue;
    // A scripted catalogue can have any shape, so each level is checked before it is read; value()
    // and the subscript would fail on a plan that is not an object.
    if (catalogue.contains("plans") && catalogue["plans"].is_array())
        for (const json &plan : catalogue["plans"])
            if (plan.is_object() && plan.value("tier", json()) == tier
                && plan.contains("monthly_tokens"))
                return plan["monthly_tokens"];
    return nullptr;
}

void installBillingRoutes(StubCloud &cloud)
{
    // Client routes go on this server; the scripting route at the end goes on the separate control
    // server. Both work on the same state under the same mutex.
    auto &api = cloud.api();
    // {"plan"} alone, or with "success_url" and "cancel_url": the next
    // scripted answer, else a hosted checkout page.
    api.Post("/api/v1/billing/checkout",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // is_object() must come before value(), which throws on other types. A missing
                 // plan becomes null, which isPlan() refuses. The body is checked before the
                 // account, so a malformed request gets 400 even without a credential.
                 if (body.is_discarded() || !body.is_object()
                     || !isPlan(body.value("plan", json())))
                     return badRequest(res, "plan is required");
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 // Scripted answers are used up in the order they were queued, one per request
                 // that has a valid plan and an account. Such a request leaves the tier and any
                 // scheduled downgrade as they were.
                 if (!cloud.billing.checkoutAnswers.empty()) {
                     // Copied out first, because pop_front() destroys the element that front()
                     // refers to.
                     json answer = cloud.billing.checkoutAnswers.front();
                     cloud.billing.checkoutAnswers.pop_front();
                     reply(res, 200, answer);
                     return;
                 }
                 // A move down takes effect at the period's end, without a
                 // checkout; asking for the plan in force withdraws a
                 // scheduled downgrade. A move up from the Free plan goes
                 // through the checkout page; from a paid plan, whose card
                 // is on file since its checkout, it takes effect at once.
                 const std::string wanted = body["plan"].get<std::string>();
                 // The iterator stays usable in the branches below because the mutex is held and
                 // each branch changes the map at most once before returning.
                 const auto downgrade = cloud.billing.pendingDowngrades.find(account->userId);
                 // Handled before the ranks are compared, so from here on the wanted plan differs
                 // from the current one.
                 if (wanted == account->tier) {
                     if (downgrade != cloud.billing.pendingDowngrades.end()) {
                         cloud.billing.pendingDowngrades.erase(downgrade);
                         return reply(res, 200,
                                      json {{"status", "downgrade_cancelled"}, {"plan", wanted}});
                     }
                     return reply(res, 200,
                                  json {{"status", "already_subscribed"}, {"plan", wanted}});
                 }
                 // For example, a "max" account asking for "pro" compares 1 with 2 and gets a
                 // scheduled downgrade. Its tier is left alone here, so the answer still names
                 // "max" as the current plan.
                 if (rank(wanted) < rank(account->tier)) {
                     // The offset is 30 days in seconds: 30 * 24 * 3600 = 2,592,000.
                     const std::string at = nowIso(false, 30LL * 24 * 3600);
                     // Keyed by user, so a later request for another lower plan replaces the
                     // earlier one. The plans route reports this same object as
                     // "pending_downgrade".
                     cloud.billing.pendingDowngrades[account->userId] =
                             json {{"plan", wanted}, {"effective_at", at}};
                     return reply(res, 200,
                                  json {{"status", "downgrade_scheduled"},
                                        {"scheduled_plan", wanted},
                                        {"current_plan", account->tier},
                                        {"effective_at", at}});
                 }
                 // Equal and lower plans have returned by now, so this is a move up. A "pro"
                 // account asking for "max" gets the new tier at once, and a downgrade scheduled
                 // earlier is dropped so that it does not outlive the upgrade.
                 if (account->tier != "free") {
                     account->tier = wanted;
                     if (downgrade != cloud.billing.pendingDowngrades.end())
                         cloud.billing.pendingDowngrades.erase(downgrade);
                     return reply(res, 200, json {{"status", "updated"}, {"plan", wanted}});
                 }
                 // Reached from the free plan. The tier stays "free" until the form on the /pay/
                 // page is posted with the pay choice; this step just records what is being
                 // bought.
                 const std::string session =
                         newSession(cloud, *account, json {{"plan", body["plan"]}}, body);
                 reply(res, 200,
                       json {{"status", "checkout"},
                             {"checkout_url", cloud.origin() + "/pay/" + session},
                             {"session_id", session},
                             {"plan", body["plan"]}});
             });

    api.Post("/api/v1/billing/portal",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // Testing the type through value() covers both a missing and a mistyped
                 // return_url, as null is not a string.
                 if (body.is_discarded() || !body.is_object()
                     || !body.value("return_url", json()).is_string())
                     return badRequest(res, "return_url is required");
                 std::lock_guard lock(cloud.mutex());
                 // The account serves only as a check that the caller is signed in. The token in
                 // the address is not recorded, so the return link travels in the query; encoding
                 // it keeps an "&" in the link from being read as the start of another parameter.
                 if (cloud.requireAccount(req, res))
                     reply(res, 200,
                           json {{"url",
                                  cloud.origin() + "/portal/" + randomToken(8) + "?return="
                                          + httplib::detail::encode_query_param(
                                                  body["return_url"].get<std::string>())}});
             });

    api.Get("/api/v1/billing/plans", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        const Account *account = cloud.requireAccount(req, res);
        if (!account)
            return;
        // A copy, so that adding this account's downgrade below does not write it into the
        // catalogue shared by all accounts.
        json answer =
                cloud.billing.catalogue.is_null() ? defaultCatalogue() : cloud.billing.catalogue;
        const auto downgrade = cloud.billing.pendingDowngrades.find(account->userId);
        // A scripted catalogue can bring its own "pending_downgrade", which then wins over the
        // recorded one. The is_object() test is needed because a string key cannot be added to an
        // array or a plain value.
        if (downgrade != cloud.billing.pendingDowngrades.end() && answer.is_object()
            && !answer.contains("pending_downgrade"))
            answer["pending_downgrade"] = downgrade->second;
        reply(res, 200, answer);
    });

    // {"pack_cents"} with optional "success_url" and "cancel_url".
    api.Post("/api/v1/billing/credits/checkout",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // Only a JSON integer passes; "2500" in quotes and 2500.5 are refused. The /pay/
                 // routes later read the amount as a long long.
                 if (body.is_discarded() || !body.is_object()
                     || !body.value("pack_cents", json()).is_number_integer())
                     return badRequest(res, "pack_cents is required");
                 std::lock_guard lock(cloud.mutex());
                 const Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 // Only the packs the catalogue offers can be bought.
                 if (!offersPack(cloud, body["pack_cents"]))
                     return badRequest(res, "pack_cents is not an offered pack");
                 // The session holds "pack_cents" and no "plan", and that difference is how the
                 // /pay/ routes tell a credit purchase from a plan change.
                 const std::string session = newSession(
                         cloud, *account, json {{"pack_cents", body["pack_cents"]}}, body);
                 reply(res, 200,
                       json {{"checkout_url", cloud.origin() + "/pay/" + session},
                             {"session_id", session}});
             });

    // The hosted checkout page a person's browser opens: Pay changes the
    // account's plan (or adds the pack to its credits) and sends the browser
    // to the success link, Cancel to the cancel link; a session is paid once.
    api.Get(R"(/pay/([A-Za-z0-9_]+))",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                // No account is required here: the session id in the address, captured as
                // matches[1], is what leads to the purchase.
                std::lock_guard lock(cloud.mutex());
                const auto session = cloud.billing.sessions.find(req.matches[1]);
                if (session == cloud.billing.sessions.end())
                    return page(res, 404, "Checkout not found",
                                "<p>This checkout is over or was never started.</p>");
                // A reference is enough, since showing the page leaves the session in place and it
                // can be reloaded until a choice is posted.
                const json &what = session->second;
                std::string account;
                for (const auto &candidate : cloud.accounts)
                    if (candidate->userId == what.value("user_id", ""))
                        account = candidate->email;
                // Whole dollars by integer division: a pack of 2500 cents reads "credits worth 25
                // dollars", and any odd cents are dropped from the text.
                const std::string item = what.contains("plan")
                        ? "the " + what["plan"].get<std::string>() + " plan"
                        : "credits worth "
                                + std::to_string(what["pack_cents"].get<long long>() / 100)
                                + " dollars";
                // The form names no action, so the browser posts it back to this same address,
                // where the POST route below reads the choice.
                page(res, 200, "Stand-in checkout",
                     "<p>Pay for " + htmlEscaped(item) + " for " + htmlEscaped(account)
                             + ". No money moves: this is the stand-in cloud.</p><form "
                               "method=\"post\">"
                               "<button name=\"choice\" value=\"pay\">Pay</button><button "
                               "name=\"choice\" value=\"cancel\">Cancel</button></form>");
            });
    api.Post(R"(/pay/([A-Za-z0-9_]+))",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 std::lock_guard lock(cloud.mutex());
                 const auto session = cloud.billing.sessions.find(req.matches[1]);
                 if (session == cloud.billing.sessions.end())
                     return page(res, 404, "Checkout not found",
                                 "<p>This checkout is over or was never started.</p>");
                 // Copied, because the next line erases the stored session while its plan, amount
                 // and links are still needed.
                 const json what = session->second;
                 // Erased for either choice, so cancelling ends the session too, and a second post
                 // gets the 404 page.
                 cloud.billing.sessions.erase(session);
                 // Anything other than the pay choice, including an empty body, counts as a
                 // cancellation.
                 const bool pay = req.body.find("choice=pay") != std::string::npos;
                 if (pay) {
                     for (const auto &account : cloud.accounts) {
                         if (account->userId != what.value("user_id", ""))
                             continue;
                         if (what.contains("plan")) {
                             account->tier = what["plan"].get<std::string>();
                             // A downgrade scheduled before the payment must not remain beside the
                             // plan just bought.
                             cloud.billing.pendingDowngrades.erase(account->userId);
                             // A paid plan comes with a credit balance to top up.
                             json &credits = account->profile["credits"];
                             // An existing credits record is kept with its balance; only a missing
                             // one starts at zero.
                             if (account->tier != "free" && !credits.is_object())
                                 credits = json {{"balance_cents", 0},
                                                 {"auto_refill_enabled", false}};
                         } else {
                             json &credits = account->profile["credits"];
                             if (!credits.is_object())
                                 credits = json {{"auto_refill_enabled", false}};
                             // A record without a balance counts as zero, so a first pack of 2500
                             // gives 2500 and a second gives 5000. The tier is not touched by a
                             // credit purchase.
                             credits["balance_cents"] = credits.value("balance_cents", 0LL)
                                     + what["pack_cents"].get<long long>();
                         }
                     }
                 }
                 // Null when newSession() stored no such link, which leads to the plain page at
                 // the end.
                 const json link = what.value(pay ? "success_url" : "cancel_url", json());
                 if (link.is_string()) {
                     // 303 makes the browser fetch the link with GET instead of repeating the form
                     // post.
                     res.status = 303;
                     res.set_header("Location", link.get<std::string>());
                     return;
                 }
                 page(res, 200, pay ? "Paid" : "Checkout cancelled",
                      "<p>You can close this page and go back to the application.</p>");
             });
    // The hosted customer portal: nothing to manage at the stand-in; a link
    // back to where the application asked.
    api.Get(R"(/portal/([A-Za-z0-9]+))", [](const httplib::Request &req, httplib::Response &res) {
        // The parameter arrives decoded, undoing the encoding done by the portal route. It is then
        // escaped for HTML because it is placed inside the href attribute; without it the page has
        // no link.
        const std::string back = req.has_param("return") ? req.get_param_value("return") : "";
        page(res, 200, "Stand-in customer portal",
             "<p>The stand-in cloud keeps no payment methods or invoices.</p>"
                     + (back.empty() ? std::string()
                                     : "<p><a href=\"" + htmlEscaped(back)
                                        + "\">Back to the application</a></p>"));
    });

    // {"enabled"} with an optional "pack_cents"; the account's credits follow.
    api.Patch("/api/v1/billing/credits/auto-refill",
              [&cloud](const httplib::Request &req, httplib::Response &res) {
                  const json body = json::parse(req.body, nullptr, false);
                  if (body.is_discarded() || !body.is_object()
                      || !body.value("enabled", json()).is_boolean())
                      return badRequest(res, "enabled is required");
                  std::lock_guard lock(cloud.mutex());
                  Account *account = cloud.requireAccount(req, res);
                  if (!account)
                      return;
                  // The subscript creates a null member when the account has no credits, and the
                  // test below turns that into a record with a zero balance. An existing balance
                  // is kept.
                  json &credits = account->profile["credits"];
                  if (!credits.is_object())
                      credits = json {{"balance_cents", 0}};
                  credits["auto_refill_enabled"] = body["enabled"];
                  // Without the member, a pack size stored earlier stays as it was.
                  if (body.contains("pack_cents"))
                      credits["auto_refill_pack_cents"] = body["pack_cents"];
                  // The new settings are not echoed; they show up under "credits" in the profile
                  // answer.
                  reply(res, 200, json {{"ok", true}});
              });

    // {"reset": drop the scripted answers first, "email", "tier", "balance_cents" (null: no credits
    // record), "profile": members of the account answer to set, "checkout": an answer the plan
    // route gives next (repeatable), "catalogue": the plans answer (null: the built-in one)}.
    cloud.control().Post(
            "/control/billing", [&cloud](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                if (body.is_discarded() || !body.is_object()) {
                    reply(res, 400, json {{"error", "expected an object"}});
                    return;
                }
                std::lock_guard lock(cloud.mutex());
                // Must run before the other members are applied, so that a "checkout" or
                // "catalogue" in the same body survives. It replaces all billing state, open
                // sessions and scheduled downgrades included, but leaves the accounts' tiers and
                // profiles alone.
                if (body.contains("reset") && body["reset"] == true)
                    cloud.billing = BillingOptions {};
                // Without an email the first account is meant, and with no accounts there is none.
                // The account steps below are then skipped.
                Account *account = body.contains("email")
                        ? cloud.accountByEmail(body.value("email", ""))
                        : (cloud.accounts.empty() ? nullptr : cloud.accounts.front().get());
                // Changes the tier directly, with no checkout and no effect on a scheduled
                // downgrade. A word that is not a plan is ignored without an error.
                if (account && isPlan(body.value("tier", json())))
                    account->tier = body["tier"].get<std::string>();
                if (account && body.contains("balance_cents")) {
                    // Null and absent differ: null removes the whole credits record, refill
                    // settings included, while leaving the member out changes nothing.
                    if (body["balance_cents"].is_null()) {
                        account->profile.erase("credits");
                    } else {
                        json &credits = account->profile["credits"];
                        if (!credits.is_object())
                            credits = json {{"auto_refill_enabled", false}};
                        credits["balance_cents"] = body["balance_cents"];
                    }
                }
                // Members of the account answer to set ("quotas",
                // "billing_state", ...); null removes one.
                if (account && body.contains("profile") && body["profile"].is_object())
                    for (const auto &[key, value] : body["profile"].items()) {
                        if (value.is_null())
                            account->profile.erase(key);
                        else
                            account->profile[key] = value;
                    }
                // Queued behind answers already waiting, so several calls script several checkouts
                // in turn. Neither this nor the catalogue depends on an account having been found.
                if (body.contains("checkout"))
                    cloud.billing.checkoutAnswers.push_back(body["checkout"]);
                // Storing null brings the built-in catalogue back, since the readers test for
                // null.
                if (body.contains("catalogue"))
                    cloud.billing.catalogue = body["catalogue"];
                // "ok" reports whether an account was found. It can be false although a reset, a
                // queued answer or a new catalogue in the same body has taken effect.
                reply(res, 200, json {{"ok", account != nullptr}});
            });
}

} // namespace stubcloud
