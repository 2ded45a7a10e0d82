// The messaging-channel routes under /api/v1/channels, over each account's
// channel state in memory, and the test-control routes that add installs.
//
// State per account (StubCloud::channelState, by user id): the lists
// "slack_installs", "mappings", "feishu_installs", "feishu_app_installs",
// "wecom_installs", "wechat_installs", "teams_installs"; the maps
// "slack_channels" and "feishu_chats" (install id -> list); "line_link"
// (object or null); "wechat_qr" (session key -> status word).
// "wechat_wait_script", set through /control/channels/set, is a list of
// status words (or {"status", "body"} failures) the next QR waits answer in
// turn; a word stays the session's status.

#include "StubCloud.h"

#include <algorithm>

namespace stubcloud {

namespace {

// These names serve two purposes: stateOf gives a new account an empty array for each, and
// /control/channels/items refuses any list not named here. A new list route needs its name added,
// or its member starts as null instead of an array.
const char *const kLists[] = {"slack_installs",      "mappings",       "feishu_installs",
                              "feishu_app_installs", "wecom_installs", "wechat_installs",
                              "teams_installs"};

// Returns a reference into cloud.channelState, building the account's state on first use. The
// caller must hold cloud.mutex() for as long as it uses the reference, since changes made through
// it are changes to the stored state.
json &stateOf(StubCloud &cloud, const Account &account)
{
    json &state = cloud.channelState[account.userId];
    // Indexing an unknown user id inserts a null, and that null marks a state still to be filled.
    // Later calls skip this block, so they don't reset what tests or routes have stored.
    if (state.is_null()) {
        state = json::object();
        for (const char *list : kLists)
            state[list] = json::array();
        state["slack_channels"] = json::object();
        state["feishu_chats"] = json::object();
        // Null stands for "not linked"; the LINE link route turns it into {"linked": false}.
        state["line_link"] = nullptr;
        state["wechat_qr"] = json::object();
    }
    return state;
}

// Ids arrive in the case the client writes them; the stand-in matches either.
bool sameId(const json &item, const std::string &id)
{
    // An item that isn't an object, or whose id is missing or not a string, simply doesn't match.
    // That matters because items added with "raw" can have any shape. An id stored as "AB-1" is
    // found by "ab-1".
    return item.contains("id") && item["id"].is_string()
            && lower(item["id"].get<std::string>()) == lower(id);
}

// Bad JSON gives a discarded value instead of an exception. It is not an object, so hasText
// returns false for it and textOr returns its fallback.
json parsedBody(const httplib::Request &req)
{
    return json::parse(req.body, nullptr, false);
}

// Stricter than textOr: an empty string counts as missing here. A true result also proves that
// body is an object holding the key, so callers may then index the const body directly; indexing a
// const json with an absent key is undefined.
bool hasText(const json &body, const char *key)
{
    return body.is_object() && body.contains(key) && body[key].is_string()
            && !body[key].get<std::string>().empty();
}

// The fallback covers a missing or non-string member only. {"agent_name": ""} returns "" and not
// the fallback.
std::string textOr(const json &body, const char *key, const std::string &fallback = {})
{
    if (body.is_object() && body.contains(key) && body[key].is_string())
        return body[key].get<std::string>();
    return fallback;
}

// errors maps each field name to an object with a "code", for example {"app_id": {"code":
// "required"}}.
void fieldErrors(httplib::Response &res, const json &errors)
{
    reply(res, 422,
          json {{"error", "validation_failed"},
                {"message", "Some fields are not valid"},
                {"errors", errors}});
}

// A list route: the account's list as it stands.
void listRoute(StubCloud &cloud, const std::string &path, const char *list)
{
    // The handler keeps the list pointer itself and not a copy of the text, so callers must pass a
    // string that lives as long as the server; the calls below pass literals.
    cloud.api().Get(path, [&cloud, list](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        Account *account = cloud.requireAccount(req, res);
        if (!account)
            return;
        reply(res, 200, stateOf(cloud, *account)[list]);
    });
}

// A delete route on `pattern` (one id capture): 204, or 404 for an id the
// list does not hold.
void deleteRoute(StubCloud &cloud, const std::string &pattern, const char *list)
{
    cloud.api().Delete(
            pattern, [&cloud, list](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.requireAccount(req, res);
                if (!account)
                    return;
                // This has to be a reference, as the erase below must change the stored list and
                // not a copy.
                json &items = stateOf(cloud, *account)[list];
                const std::string id = req.matches[1];
                const auto it = std::find_if(items.begin(), items.end(),
                                             [&id](const json &item) { return sameId(item, id); });
                // A second delete of the same id ends here with 404, because the first one removed
                // the item.
                if (it == items.end()) {
                    reply(res, 404, json {{"error", "not_found"}, {"message", "Not found"}});
                    return;
                }
                items.erase(it);
                res.status = 204;
            });
}

// The authorization start: a redirect to the stand-in's own consent page,
// carrying the query it was given.
void oauthStartRoute(StubCloud &cloud, const std::string &provider)
{
    // The provider is captured by value because the handler runs long after this function's
    // argument is gone.
    cloud.api().Get(
            "/api/v1/channels/" + provider + "/oauth/start",
            [&cloud, provider](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                if (!cloud.requireAccount(req, res))
                    return;
                // The state token is made fresh for each start and is not stored by this handler.
                // For "slack" the result is the origin followed by
                // /oauth/consent/slack?state=TOKEN.
                std::string location =
                        cloud.origin() + "/oauth/consent/" + provider + "?state=" + randomToken(16);
                // Only these two parameters are carried over; others in the query are dropped.
                // Values are encoded again because they arrive decoded: a team of "a&b" is
                // appended as &team=a%26b, where a bare & would start a new parameter.
                for (const char *item : {"team", "platform"})
                    if (req.has_param(item))
                        location += std::string("&") + item + "="
                                + httplib::detail::encode_query_param(req.get_param_value(item));
                res.status = 302;
                res.set_header("Location", location);
                res.set_content("", "text/plain");
            });
}

// Fills what a test leaves out of an install or mapping it adds.
json withDefaults(json item, const std::string &list, const Account &account)
{
    // Each default applies only when the key is absent, so a value the test supplies is kept, even
    // an explicit null.
    if (!item.contains("id"))
        item["id"] = newUuid();
    // Mappings get just an id and the enabled flag, and return before the dates and owner that
    // installs receive.
    if (list == "mappings") {
        if (!item.contains("enabled"))
            item["enabled"] = true;
        return item;
    }
    if (!item.contains("created_at"))
        item["created_at"] = nowIso(true);
    // Copied from created_at, so this step must come after it. A test that gives only created_at
    // gets the same time in both.
    if (!item.contains("updated_at"))
        item["updated_at"] = item["created_at"];
    if (!item.contains("enabled"))
        item["enabled"] = true;
    // Owner fields go to these two lists alone; Slack, Teams and WeChat installs are left without
    // them.
    if (list == "feishu_app_installs" || list == "wecom_installs") {
        if (!item.contains("tenant_id"))
            item["tenant_id"] = account.tenantId;
        if (!item.contains("user_id"))
            item["user_id"] = account.userId;
    }
    return item;
}

// Registers the test-control routes on cloud.control(). They find the account by the email in the
// request and don't call requireAccount, yet they change the same state as the API routes and so
// take the same mutex.
void installControl(StubCloud &cloud)
{
    // {"email", "list", "item", "raw"}: appends the item (its missing id,
    // dates and owner filled in unless "raw") to the account's list; answers
    // the stored item.
    cloud.control().Post(
            "/control/channels/items",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                const json body = parsedBody(req);
                if (!body.is_object() || !hasText(body, "email") || !hasText(body, "list")
                    || !body.contains("item")) {
                    reply(res, 400, json {{"error", "expected {email, list, item}"}});
                    return;
                }
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.accountByEmail(body["email"]);
                const std::string list = body["list"];
                // The list name is checked against kLists because indexing the state with an
                // unknown name would add a new member instead of failing.
                if (!account
                    || std::none_of(std::begin(kLists), std::end(kLists),
                                    [&list](const char *known) { return list == known; })) {
                    reply(res, 404, json {{"error", "no such account or list"}});
                    return;
                }
                json item = body["item"];
                // Defaults go only into objects, since withDefaults indexes by key. With "raw", or
                // with an item that is not an object, the value is stored exactly as sent. As an
                // example, {"app_id": "a"} added to "teams_installs" gains id, created_at,
                // updated_at and enabled.
                if (!body.value("raw", false) && item.is_object())
                    item = withDefaults(std::move(item), list, *account);
                stateOf(cloud, *account)[list].push_back(item);
                // Answering with the completed item lets the test learn an id that was generated
                // for it.
                reply(res, 200, item);
            });
    // {"email", "key", "value"}: replaces one member of the account's
    // channel state whole ("line_link", "slack_channels", "wechat_qr", ...).
    cloud.control().Post(
            "/control/channels/set", [&cloud](const httplib::Request &req, httplib::Response &res) {
                const json body = parsedBody(req);
                // Only the presence of "value" is required, so null is accepted. Sending null for
                // "line_link" unlinks the account.
                if (!body.is_object() || !hasText(body, "email") || !hasText(body, "key")
                    || !body.contains("value")) {
                    reply(res, 400, json {{"error", "expected {email, key, value}"}});
                    return;
                }
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.accountByEmail(body["email"]);
                if (!account) {
                    reply(res, 404, json {{"error", "no such account"}});
                    return;
                }
                // The key is not checked against a list, so this can also create members that
                // stateOf doesn't seed, such as "wechat_wait_script". Nor is the shape checked:
                // the value must have the form the routes read, for instance an object of lists
                // for "slack_channels".
                stateOf(cloud, *account)[body["key"].get<std::string>()] = body["value"];
                reply(res, 200, json::object());
            });
    // {"email", "agent_name"}: the account's LINE link becomes linked, as
    // when the user sends the pairing code to the official account.
    cloud.control().Post("/control/channels/line-link",
                         [&cloud](const httplib::Request &req, httplib::Response &res) {
                             const json body = parsedBody(req);
                             if (!hasText(body, "email")) {
                                 reply(res, 400, json {{"error", "expected {email}"}});
                                 return;
                             }
                             std::lock_guard lock(cloud.mutex());
                             Account *account = cloud.accountByEmail(body["email"]);
                             if (!account) {
                                 reply(res, 404, json {{"error", "no such account"}});
                                 return;
                             }
                             // stateOf is called once and the reference reused, because the same
                             // state supplies the pending agent and receives the link.
                             json &state = stateOf(cloud, *account);
                             // The agent name comes from this body if it has one, otherwise from
                             // the name the last pair request left in "line_pending_agent",
                             // otherwise it is empty. An empty string in the body counts as given
                             // and wins over the pending name.
                             state["line_link"] = {{"linked", true},
                                                   {"agent_name",
                                                    textOr(body, "agent_name",
                                                           textOr(state, "line_pending_agent"))},
                                                   {"linked_at", "2026-01-01T00:00:00Z"},
                                                   {"basic_id", "@vantorbot"}};
                             reply(res, 200, state["line_link"]);
                         });
    // The account's whole channel state.
    cloud.control().Get("/control/channels",
                        [&cloud](const httplib::Request &req, httplib::Response &res) {
                            std::lock_guard lock(cloud.mutex());
                            Account *account = cloud.accountByEmail(req.get_param_value("email"));
                            if (!account) {
                                reply(res, 404, json {{"error", "no such account"}});
                                return;
                            }
                            // Because stateOf fills in a new account, one that no route has
                            // touched yet shows empty lists and maps here, not null.
                            reply(res, 200, stateOf(cloud, *account));
                        });
}

} // namespace

// Registers every channel route. Handlers capture cloud by reference, so it must outlive the
// server. Those that touch account state lock cloud.mutex(), get the account from requireAccount,
// and only then call stateOf, holding the lock until the reply is built. Handlers that create
// installs check required fields before locking, so an incomplete body gets 422 even when the
// account would be refused.
void installChannelRoutes(StubCloud &cloud)
{
    auto &api = cloud.api();

    // The consent pages the authorization starts send the browser to.
    api.Get("/oauth/consent/(slack|feishu)", [](const httplib::Request &, httplib::Response &res) {
        // The page is fixed, ignores the state token and touches nothing shared, so it needs
        // neither the lock nor an account.
        res.status = 200;
        res.set_content("<html><body>Authorize the app</body></html>", "text/html");
    });

    // ---- Slack.
    oauthStartRoute(cloud, "slack");
    listRoute(cloud, "/api/v1/channels/slack/installs", "slack_installs");
    api.Get("/api/v1/channels/slack/installs/([^/]+)/channels",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.requireAccount(req, res);
                if (!account)
                    return;
                json &state = stateOf(cloud, *account);
                const std::string id = req.matches[1];
                const auto &installs = state["slack_installs"];
                // The install is checked first so that an unknown id gives 404, while a known
                // install with no entry in "slack_channels" gives 200 and an empty list.
                if (std::none_of(installs.begin(), installs.end(),
                                 [&id](const json &item) { return sameId(item, id); })) {
                    reply(res, 404, json {{"error", "not_found"}, {"message", "No such install"}});
                    return;
                }
                json channels = json::array();
                // The keys are scanned instead of indexed because their case may differ from the
                // id in the path, and indexing would insert an entry for a miss. If two keys
                // differ only in case, the one visited last wins.
                for (const auto &[key, value] : state["slack_channels"].items())
                    if (lower(key) == lower(id))
                        channels = value;
                reply(res, 200, json {{"channels", channels}, {"truncated", false}});
            });
    deleteRoute(cloud, "/api/v1/channels/slack/installs/([^/]+)", "slack_installs");

    // ---- Mappings.
    listRoute(cloud, "/api/v1/channels", "mappings");
    api.Post("/api/v1/channels", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const json body = parsedBody(req);
        // Both members must be non-empty strings. After this, body is known to be an object, which
        // the value and contains calls below depend on.
        if (!hasText(body, "type") || !hasText(body, "name")) {
            fieldErrors(res, json {{"type", {{"code", "required"}}}});
            return;
        }
        std::lock_guard lock(cloud.mutex());
        Account *account = cloud.requireAccount(req, res);
        if (!account)
            return;
        json mapping {{"id", newUuid()},
                      {"type", body["type"]},
                      {"name", body["name"]},
                      {"enabled", body.value("enabled", true)}};
        // A config that is not an object is ignored without an error, and the mapping is then
        // stored with no "config" member.
        if (body.contains("config") && body["config"].is_object())
            mapping["config"] = body["config"];
        stateOf(cloud, *account)["mappings"].push_back(mapping);
        reply(res, 201, mapping);
    });
    // This form of handler receives a ContentReader, so httplib leaves req.body unfilled and the
    // body has to be read here. It is read to the end before the lock is taken, so a slow sender
    // doesn't block other requests.
    api.Put("/api/v1/channels/([^/]+)",
            [&cloud](const httplib::Request &req, httplib::Response &res,
                     const httplib::ContentReader &content) {
                std::string text;
                // The callback may run several times with pieces of the body, hence the append.
                // Returning true asks for more; false would abort the read.
                content([&text](const char *data, size_t size) {
                    text.append(data, size);
                    return true;
                });
                // The text is recorded before the account and shape checks, so bodies of refused
                // requests are recorded too.
                cloud.recordBody(text);
                const json body = json::parse(text, nullptr, false);
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.requireAccount(req, res);
                if (!account)
                    return;
                // Here the account is checked before the shape, so a malformed body without a
                // valid account gets the account refusal and not this 400.
                if (!body.is_object()) {
                    reply(res, 400,
                          json {{"error", "invalid_request"}, {"message", "Expected an object"}});
                    return;
                }
                json &mappings = stateOf(cloud, *account)["mappings"];
                const std::string id = req.matches[1];
                for (json &mapping : mappings) {
                    if (!sameId(mapping, id))
                        continue;
                    // This is a partial update: {"enabled": false} changes that flag and leaves
                    // type, name and config as they were. "id" is not among the keys, so a client
                    // cannot change it. A null that is sent is stored, since the key is present.
                    for (const char *key : {"type", "name", "config", "enabled"})
                        if (body.contains(key))
                            mapping[key] = body[key];
                    reply(res, 200, mapping);
                    return;
                }
                reply(res, 404, json {{"error", "not_found"}, {"message", "No such mapping"}});
            });
    // The capture excludes slashes and the pattern must match the whole path, so this does not
    // take over deeper paths such as /api/v1/channels/line/link.
    deleteRoute(cloud, "/api/v1/channels/([^/]+)", "mappings");

    // ---- Feishu/Lark.
    oauthStartRoute(cloud, "feishu");
    listRoute(cloud, "/api/v1/channels/feishu/installs", "feishu_installs");
    api.Get("/api/v1/channels/feishu/installs/([^/]+)/chats",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.requireAccount(req, res);
                if (!account)
                    return;
                json chats = json::array();
                // Unlike the Slack route, this does not check that the install exists: an unknown
                // id answers 200 with an empty list. Keys are compared without regard to case, as
                // there.
                for (const auto &[key, value] : stateOf(cloud, *account)["feishu_chats"].items())
                    if (lower(key) == lower(req.matches[1]))
                        chats = value;
                reply(res, 200, json {{"chats", chats}});
            });
    deleteRoute(cloud, "/api/v1/channels/feishu/installs/([^/]+)", "feishu_installs");
    listRoute(cloud, "/api/v1/channels/feishu/app-installs", "feishu_app_installs");
    api.Post("/api/v1/channels/feishu/app-installs",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 json errors = json::object();
                 // All missing fields are gathered before replying, so {"app_id": "a"} reports
                 // channel_type and app_secret together. A body that isn't an object fails all
                 // three, which makes the direct indexing further down valid.
                 for (const char *key : {"channel_type", "app_id", "app_secret"})
                     if (!hasText(body, key))
                         errors[key] = {{"code", "required"}};
                 if (!errors.empty()) {
                     fieldErrors(res, errors);
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 json &installs = stateOf(cloud, *account)["feishu_app_installs"];
                 // The search and the later push_back happen under one lock, so two requests with
                 // the same app_id cannot both pass. The comparison is case-sensitive and covers
                 // this account's installs only.
                 for (const json &install : installs)
                     if (install.value("app_id", "") == body["app_id"]) {
                         reply(res, 409,
                               json {{"error", "conflict"},
                                     {"message", "App ID already registered"},
                                     {"errors", {{"app_id", {{"code", "conflict"}}}}}});
                         return;
                     }
                 // The secret is checked for presence and never kept.
                 json install = withDefaults(json {{"channel_type", body["channel_type"]},
                                                   {"app_id", body["app_id"]},
                                                   {"agent_name", textOr(body, "agent_name")},
                                                   {"display_name", textOr(body, "display_name")}},
                                             "feishu_app_installs", *account);
                 installs.push_back(install);
                 // The channel_id is generated for this answer alone; no mapping with that id is
                 // stored.
                 reply(res, 201, json {{"install", install}, {"channel_id", newUuid()}});
             });
    deleteRoute(cloud, "/api/v1/channels/feishu/app-installs/([^/]+)", "feishu_app_installs");

    // ---- WeCom.
    listRoute(cloud, "/api/v1/channels/wecom/installs", "wecom_installs");
    api.Post("/api/v1/channels/wecom/installs",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 json errors = json::object();
                 for (const char *key : {"bot_id", "bot_secret"})
                     if (!hasText(body, key))
                         errors[key] = {{"code", "required"}};
                 // An empty agent name is the default agent; only a body
                 // without the member at all lacks the choice.
                 if (!body.is_object() || !body.contains("agent_name")
                     || !body["agent_name"].is_string())
                     errors["agent_name"] = {{"code", "required"}};
                 // Past this point bot_id and bot_secret are non-empty strings and agent_name is a
                 // string, possibly empty, so they can be read without further checks.
                 if (!errors.empty()) {
                     fieldErrors(res, errors);
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 json &installs = stateOf(cloud, *account)["wecom_installs"];
                 // A bot_id may be registered once per account. Checking before the install is
                 // built leaves the list unchanged on a conflict.
                 for (const json &install : installs)
                     if (install.value("bot_id", "") == body["bot_id"]) {
                         reply(res, 409,
                               json {{"error", "bot_id_conflict"},
                                     {"message", "bot_id already registered"}});
                         return;
                     }
                 // bot_secret is required above but is not copied into the install, so neither the
                 // answer nor the list route shows it.
                 json install = withDefaults(json {{"bot_id", body["bot_id"]},
                                                   {"agent_name", body["agent_name"]},
                                                   {"display_name", textOr(body, "display_name")},
                                                   {"subscriber_status", "connected"}},
                                             "wecom_installs", *account);
                 installs.push_back(install);
                 reply(res, 201,
                       json {{"install", install},
                             {"channel_id", newUuid()},
                             {"subscriber_started", true}});
             });
    deleteRoute(cloud, "/api/v1/channels/wecom/installs/([^/]+)", "wecom_installs");

    // ---- WeChat: a QR login waits as "wait" until a test sets its status
    // ("scaned", "confirmed", "expired"); "confirmed" adds the account.
    api.Post("/api/v1/channels/wechat/qr-start",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 // The agent name may be empty but must be present as a string, because it is
                 // copied into the install once the login is confirmed.
                 if (!body.is_object() || !body.contains("agent_name")
                     || !body["agent_name"].is_string()) {
                     fieldErrors(res, json {{"agent_name", {{"code", "required"}}}});
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 const std::string key = "qr_" + randomToken(20);
                 json &state = stateOf(cloud, *account);
                 // The session is an object stored under its key. Both names are kept here because
                 // the later wait request carries only the key, and the confirmed install is built
                 // from them.
                 state["wechat_qr"][key] = {{"status", "wait"},
                                            {"agent_name", body["agent_name"]},
                                            {"display_name", textOr(body, "display_name")}};
                 reply(res, 200,
                       json {{"session_key", key},
                             {"qrcode", "weixin://qr/" + key},
                             {"qrcode_img", "https://qr.example.test/" + key}});
             });
    api.Post("/api/v1/channels/wechat/qr-wait",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 json &state = stateOf(cloud, *account);
                 // A malformed body or a missing session_key gives an empty key. Keys made by
                 // qr-start begin with "qr_", so none of them equals it and the request ends in
                 // the same 410 as an unknown session.
                 const std::string key = textOr(body, "session_key");
                 // The test must come before the indexing below, which would otherwise create a
                 // session for any key sent.
                 if (!state["wechat_qr"].contains(key)) {
                     reply(res, 410, json {{"error", "gone"}, {"message", "QR session expired"}});
                     return;
                 }
                 json &session = state["wechat_qr"][key];
                 // Indexing adds a null member when no script was ever set; the is_array test then
                 // skips it and the session keeps its status.
                 json &waits = state["wechat_wait_script"];
                 // Each wait uses up one step. With the script ["scaned", {"status": 503},
                 // "confirmed"], the first wait answers "scaned", the second fails with 503 and
                 // leaves the session at "scaned", and the third confirms. A fourth finds the
                 // script empty and answers "confirmed" again.
                 if (waits.is_array() && !waits.empty()) {
                     // Copied, not referenced, because the erase on the next line destroys the
                     // front element.
                     const json step = waits.front();
                     waits.erase(waits.begin());
                     // An object step is a failure to send as it stands: status defaults to 500
                     // and body to an empty object. Returning here keeps the session's status
                     // untouched.
                     if (step.is_object()) {
                         reply(res, step.value("status", 500),
                               step.contains("body") ? step["body"] : json::object());
                         return;
                     }
                     // Writing the word into the session is what makes it last after the step is
                     // gone.
                     session["status"] = step;
                 }
                 json answer {{"status", session.value("status", "wait")}};
                 if (answer["status"] == "confirmed") {
                     // The install is created on the first confirmed wait and kept in the session,
                     // so repeated waits return the same id and add no duplicate. Deleting it from
                     // the list later doesn't make a further wait add it again.
                     if (!session.contains("install")) {
                         session["install"] =
                                 withDefaults(json {{"ilink_bot_id", "bot_" + randomToken(8)},
                                                    {"agent_name", session["agent_name"]},
                                                    {"display_name", session["display_name"]},
                                                    {"subscriber_status", "connected"}},
                                              "wechat_installs", *account);
                         // The list receives its own copy, so later changes to the list do not
                         // alter the install this session answers with.
                         state["wechat_installs"].push_back(session["install"]);
                     }
                     answer["install"] = session["install"];
                 }
                 reply(res, 200, answer);
             });
    listRoute(cloud, "/api/v1/channels/wechat/installs", "wechat_installs");
    deleteRoute(cloud, "/api/v1/channels/wechat/installs/([^/]+)", "wechat_installs");

    // ---- LINE.
    api.Post("/api/v1/channels/line/pair",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 // Remembers the agent for /control/channels/line-link, which completes the
                 // pairing. A new pair request overwrites the earlier name, and a body without one
                 // stores "". An existing link stays as it is.
                 stateOf(cloud, *account)["line_pending_agent"] = textOr(body, "agent_name");
                 // The code is not stored, so the control route completes the pairing by email and
                 // not by code.
                 reply(res, 200,
                       json {{"code", "LN-" + randomToken(6)},
                             {"expires_in_seconds", 600},
                             {"basic_id", "@vantorbot"},
                             {"add_friend_url", "https://line.example.test/add/@vantorbot"}});
             });
    api.Get("/api/v1/channels/line/link",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                Account *account = cloud.requireAccount(req, res);
                if (!account)
                    return;
                const json &link = stateOf(cloud, *account)["line_link"];
                // Any stored value that isn't an object, null included, is reported as not linked.
                reply(res, 200, link.is_object() ? link : json {{"linked", false}});
            });
    api.Delete("/api/v1/channels/line/link",
               [&cloud](const httplib::Request &req, httplib::Response &res) {
                   std::lock_guard lock(cloud.mutex());
                   Account *account = cloud.requireAccount(req, res);
                   if (!account)
                       return;
                   // Answers 204 whether or not a link existed, so repeating the call is harmless.
                   // The pending agent name is left in place.
                   stateOf(cloud, *account)["line_link"] = nullptr;
                   res.status = 204;
               });

    // ---- Microsoft Teams.
    listRoute(cloud, "/api/v1/channels/teams/installs", "teams_installs");
    api.Post("/api/v1/channels/teams/installs",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = parsedBody(req);
                 json errors = json::object();
                 // app_password has to be present but is not copied into the install below.
                 for (const char *key : {"app_id", "app_password"})
                     if (!hasText(body, key))
                         errors[key] = {{"code", "required"}};
                 if (!errors.empty()) {
                     fieldErrors(res, errors);
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 // No search for an existing app_id is made here, unlike the Feishu and WeCom
                 // routes: posting the same one twice stores two installs with different ids.
                 json install = withDefaults(json {{"app_id", body["app_id"]},
                                                   {"app_tenant_id", textOr(body, "app_tenant_id")},
                                                   {"display_name", textOr(body, "display_name")}},
                                             "teams_installs", *account);
                 stateOf(cloud, *account)["teams_installs"].push_back(install);
                 reply(res, 201, install);
             });
    deleteRoute(cloud, "/api/v1/channels/teams/installs/([^/]+)", "teams_installs");
    api.Post("/api/v1/channels/teams/binding-code",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 // The lock is held for requireAccount; the code itself is generated per request
                 // and not stored.
                 std::lock_guard lock(cloud.mutex());
                 if (!cloud.requireAccount(req, res))
                     return;
                 // The code alone: the application shows and copies the "/bind "
                 // command around it.
                 json answer {{"code", randomToken(8)}, {"expires_in_seconds", 600}};
                 // "instructions" appears only when the query names an agent, so clients must cope
                 // without it.
                 if (req.has_param("agent"))
                     answer["instructions"] = "Send the code where the bot answers for "
                             + req.get_param_value("agent");
                 reply(res, 200, answer);
             });

    // Adds the control routes, which belong to cloud.control() and not to the api object used
    // above.
    installControl(cloud);
}

} // namespace stubcloud
