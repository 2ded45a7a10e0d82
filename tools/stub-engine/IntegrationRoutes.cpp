/*
 * Answers the integration routes on the API server and the test controls on the control server,
 * both working on one State object that the handlers share. Handlers take its mutex before they
 * touch that state, while bodies are parsed and parameters checked before the lock. Connecting
 * adds a pending connection, and reads of it by id move its status along the words a test has
 * scripted for the provider. Connections and the id counter go to the kept file and come back at
 * installation; scripts and the refresh count live in memory only.
 */
#include "IntegrationRoutes.h"

#include "KeptFiles.h"
#include "StubEngine.h"
#include "StubRequest.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <vector>

namespace stub {

namespace {

// How one provider's "subdomain" parameter is checked: the whole text must match `pattern`,
// otherwise `code` and `message` become the members of the 400 answer.
struct AddressRule
{
    std::regex pattern;
    const char *code;
    const char *message;
};

// The providers that connect at an address of their own, and how the
// stand-in checks it.
const std::map<std::string, AddressRule> &addressRules()
{
    // Built on the first call and then shared, so the patterns are compiled once; a function-local
    // static is also initialized safely when several requests arrive together.
    static const std::map<std::string, AddressRule> rules = [] {
        // One to 128 characters, lower case only, and not starting with a dash: "my-site" passes,
        // "My-Site" and "-site" do not.
        const std::regex plain("^[a-z0-9][a-z0-9-]{0,127}$");
        std::map<std::string, AddressRule> map;
        map.emplace("shopify",
                    AddressRule {std::regex("^[a-z0-9][a-z0-9-]{0,59}$"), "invalid_shop_domain",
                                 "unknown shop"});
        // The only pattern that lets dots through after the first character, so "acme.my" passes
        // here and would fail for the other providers.
        map.emplace("salesforce",
                    AddressRule {std::regex("^[a-z0-9][a-z0-9.-]{0,127}$"), "invalid_org_domain",
                                 "unknown org"});
        map.emplace("jira", AddressRule {plain, "invalid_site_domain", "unknown site"});
        map.emplace("confluence", AddressRule {plain, "invalid_site_domain", "unknown site"});
        return map;
    }();
    return rules;
}

// The scripted status words of one provider, consumed from the front, and the account a connection
// gets when it turns active. An empty account leaves the connection without one.
struct Script
{
    std::deque<std::string> statuses;
    std::string account;
};

const char *const kFile = "integrations.json";

// Everything the handlers share. Its methods take no lock themselves, so callers must already hold
// `mutex`.
struct State
{
    std::mutex mutex;
    std::vector<json> connections;
    // Under the mutex: the connections as they are now, for the next start.
    bool keep() const
    {
        // The counter is stored beside the list so that numbers are not handed out again after a
        // restart: with "conn-3" deleted, a stored next_id of 4 still makes "conn-4" the next one.
        return writeKeptDocument(kFile, json {{"connections", connections}, {"next_id", nextID}});
    }
    std::map<std::string, Script> scripts;
    unsigned long long nextID = 1;
    // Not part of what keep() writes, so it counts from 0 after each start.
    int refreshes = 0;

    // Gives the first connection with this id, or null. The pointer leads into the vector, so it
    // holds only while the mutex is held and nothing is inserted or erased.
    json *find(const std::string &id)
    {
        for (json &connection : connections)
            if (connection.value("id", "") == id)
                return &connection;
        return nullptr;
    }
    // Pending connections do not count, so one provider can have several of them at once, each
    // under its own id.
    bool hasActive(const std::string &provider) const
    {
        for (const json &connection : connections)
            if (connection.value("provider", "") == provider
                && connection.value("status", "") == "active")
                return true;
        return false;
    }
    // A read by id takes the next scripted word of the provider.
    void advance(json &connection)
    {
        // Scripts are found by provider, not by connection: two connections of the same provider
        // draw from the same queue of words.
        const auto it = scripts.find(connection.value("provider", ""));
        if (it == scripts.end() || it->second.statuses.empty())
            return;
        const std::string status = it->second.statuses.front();
        // The last word stays in the queue and is reported from then on. With "pending", "active"
        // scripted, the first read by id gives "pending" and the second and later ones "active".
        if (it->second.statuses.size() > 1)
            it->second.statuses.pop_front();
        // A repeated word changes nothing, so the file is not written again for it.
        if (connection["status"] == status)
            return;
        connection["status"] = status;
        keep();
        if (status == "active") {
            connection["connected_at"] = "2026-01-02T03:04:05Z";
            if (!it->second.account.empty())
                connection["provider_account"] = it->second.account;
        }
    }
};

void notFound(httplib::Response &res)
{
    reply(res, 404, json {{"error", "integration not found"}});
}

} // namespace

void installIntegrationRoutes(StubEngine &engine)
{
    // The handlers copy this shared pointer, which keeps the state alive after this function has
    // returned.
    auto state = std::make_shared<State>();
    // The connections earlier runs made.
    const json kept = readKeptDocument(kFile, json::object(), [](const json &value) {
        return value.is_object() && value.contains("connections")
                && value["connections"].is_array();
    });
    // The routes look connections up by a text id, so entries without one are left out.
    for (const json &connection : kept.value("connections", json::array()))
        if (connection.is_object() && connection.contains("id") && connection["id"].is_string())
            state->connections.push_back(connection);
    // A missing, negative or non-number counter leaves nextID at 1.
    if (kept.contains("next_id") && kept["next_id"].is_number_unsigned())
        state->nextID = kept["next_id"].get<unsigned long long>();
    ApiServer &api = engine.api();

    // Listing takes no scripted word, so a test can list as often as it likes without moving a
    // status.
    api.Get("/integrations", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200, json(state->connections));
    });
    api.Post("/integrations/refresh", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        ++state->refreshes;
        reply(res, 200, json {{"status", "refreshed"}});
    });
    // The pattern matches one path segment, which becomes the id. The status moves before the
    // answer is written, so the client sees the new word in this very read.
    api.Get(R"(/integrations/([^/]+))",
            [state](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(state->mutex);
                json *connection = state->find(req.matches[1]);
                if (!connection) {
                    notFound(res);
                    return;
                }
                state->advance(*connection);
                reply(res, 200, *connection);
            });
    api.Delete(R"(/integrations/([^/]+))",
               [state](const httplib::Request &req, httplib::Response &res) {
                   std::lock_guard lock(state->mutex);
                   const std::string id = req.matches[1];
                   // The size before and after tells whether anything matched, since each
                   // connection with this id is erased in one pass.
                   const auto before = state->connections.size();
                   std::erase_if(state->connections, [&id](const json &connection) {
                       return connection.value("id", "") == id;
                   });
                   if (state->connections.size() == before) {
                       notFound(res);
                       return;
                   }
                   state->keep();
                   reply(res, 200, json {{"status", "deleted"}});
               });
    api.Post(R"(/integrations/([^/]+)/connect)",
             [state](const httplib::Request &req, httplib::Response &res) {
                 const std::string provider = req.matches[1];
                 std::map<std::string, std::string> params;
                 // An empty body is allowed and means no parameters. Text that is not JSON parses
                 // to a discarded value rather than throwing; that is not an object, so it ends in
                 // the same 400 as a missing or wrong "params".
                 if (!req.body.empty()) {
                     const json body = json::parse(req.body, nullptr, false);
                     const auto values = body.is_object() ? body.find("params") : body.end();
                     bool valid = values != body.end() && values->is_object();
                     if (valid)
                         for (const auto &[key, value] : values->items()) {
                             // A single value that is not text refuses the whole request;
                             // parameters already copied are dropped with it.
                             if (!value.is_string()) {
                                 valid = false;
                                 break;
                             }
                             params[key] = value.get<std::string>();
                         }
                     if (!valid) {
                         reply(res, 400, json {{"error", "invalid_body"}});
                         return;
                     }
                 }
                 // Checked before the conflict below, so a bad subdomain answers 400 even when the
                 // provider is already connected. Providers without a rule skip this, and their
                 // parameters are not used further.
                 const auto rule = addressRules().find(provider);
                 if (rule != addressRules().end()) {
                     const auto subdomain = params.find("subdomain");
                     if (subdomain == params.end()
                         || !std::regex_match(subdomain->second, rule->second.pattern)) {
                         reply(res, 400,
                               json {{"error", rule->second.code},
                                     {"message", rule->second.message}});
                         return;
                     }
                 }
                 // Held to the end of the handler, so that the conflict check, the new id, the
                 // insertion and the write form one step and two requests cannot interleave.
                 std::lock_guard lock(state->mutex);
                 if (state->hasActive(provider)) {
                     reply(res, 409,
                           json {{"error", "conflict"},
                                 {"message", provider + " is already connected"}});
                     return;
                 }
                 // The counter moves on before the file is written: with nextID at 4 the
                 // connection is "conn-4" and the file holds next_id 5.
                 const std::string id = "conn-" + std::to_string(state->nextID++);
                 json connection {{"id", id},
                                  {"provider", provider},
                                  {"status", "pending"},
                                  {"created_at", "2026-01-02T03:00:00Z"}};
                 // Newest first, which is the order the list is answered in.
                 state->connections.insert(state->connections.begin(), connection);
                 if (!state->keep()) {
                     // The lock is still held, so the first entry is the one just inserted. Its
                     // number stays used up, and the next attempt gets a higher one.
                     state->connections.erase(state->connections.begin());
                     reply(res, 500, json {{"error", "cannot store the connection"}});
                     return;
                 }
                 // The host the client itself used, so the answered URL leads back to the address
                 // it reached; its path looks like "/oauth/jira?connection=conn-4".
                 const std::string host = req.get_header_value("Host");
                 reply(res, 200,
                       json {{"connection_id", id},
                             {"oauth_url",
                              "http://" + host + "/oauth/" + provider + "?connection=" + id},
                             {"status", "pending"}});
             });

    httplib::Server &control = engine.control();
    control.Post("/control/integrations/script",
                 [state](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("provider")
                         || !body["provider"].is_string() || !body.contains("statuses")
                         || !body["statuses"].is_array()) {
                         reply(res, 400, json {{"error", "expected {provider, statuses}"}});
                         return;
                     }
                     Script script;
                     // Words that are not text are dropped. If none remain, the script has no
                     // effect and reads leave the status as it is.
                     for (const json &word : body["statuses"])
                         if (word.is_string())
                             script.statuses.push_back(word.get<std::string>());
                     script.account = body.value("account", "");
                     std::lock_guard lock(state->mutex);
                     // Replaces an earlier script for this provider together with its unread
                     // words.
                     state->scripts[body["provider"].get<std::string>()] = std::move(script);
                     reply(res, 200, json {{"ok", true}});
                 });
    control.Post("/control/integrations/connections",
                 [state](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     if (!body.is_object() || !body.contains("connections")
                         || !body["connections"].is_array()) {
                         reply(res, 400, json {{"error", "expected {connections}"}});
                         return;
                     }
                     std::lock_guard lock(state->mutex);
                     // The whole list is swapped, not merged; scripts, the refresh count and the
                     // id counter stay as they were.
                     state->connections.assign(body["connections"].begin(),
                                               body["connections"].end());
                     state->keep();
                     reply(res, 200, json {{"ok", true}});
                 });
    // nextID is not reset, so connections made after this do not reuse the ids of the forgotten
    // ones.
    control.Delete("/control/integrations",
                   [state](const httplib::Request &, httplib::Response &res) {
                       std::lock_guard lock(state->mutex);
                       state->connections.clear();
                       state->scripts.clear();
                       state->refreshes = 0;
                       state->keep();
                       reply(res, 200, json {{"ok", true}});
                   });
    control.Get("/control/integrations", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200,
              json {{"connections", json(state->connections)}, {"refreshes", state->refreshes}});
    });
}

} // namespace stub
