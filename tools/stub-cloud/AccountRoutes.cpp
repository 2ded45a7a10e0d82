// Sign-in and the signed-in account's profile.

#include "StubCloud.h"

namespace stubcloud {

namespace {

// Login and registration share this, so both answer in one shape. The access token is the one
// stored on the account, while the refresh token is drawn afresh on each call and not saved here:
// two sign-ins can differ in the second while sharing the first.
json loginAnswer(const Account &account, bool isNewUser)
{
    json user {{"email", account.email}, {"username", account.username}};
    // An empty name is left out, so the client sees a missing member rather than an empty string.
    if (!account.name.empty())
        user["name"] = account.name;
    return json {{"user_id", account.userId},
                 {"tenant_id", account.tenantId},
                 {"access_token", account.accessToken},
                 {"refresh_token", "rt_" + randomToken(24)},
                 {"expires_in", 3600},
                 {"api_key", account.apiKey},
                 {"tier", account.tier},
                 {"is_new_user", isNewUser},
                 {"user", user}};
}

// contains() is false for anything but an object, so a body that is an array or a number is
// refused without an exception. It must run before the subscript, which on a const json needs the
// key to exist.
bool isStringField(const json &body, const char *key)
{
    return body.contains(key) && body[key].is_string();
}

// The account as the cloud answers it; its monthly allotment is its plan's
// in the catalogue, unless a test set the quotas.
json profileAnswer(StubCloud &cloud, const Account &account)
{
    json me {{"id", account.userId},
             {"user_id", account.userId},
             {"email", account.email},
             {"username", account.username},
             {"tier", account.tier},
             {"quotas",
              {{"monthly_tokens", monthlyTokensOf(cloud, account.tier)},
               {"monthly_usage", 0},
               {"daily_tokens", nullptr},
               {"daily_usage", 0},
               {"overage_tokens", 0},
               {"grace_tokens_used", 0}}}};
    if (!account.name.empty())
        me["name"] = account.name;
    // Laid on last, so a profile member replaces the built one of the same name as a whole: a
    // "quotas" holding one member drops the six above instead of merging with them. Onboarding
    // answers and credits also reach the client through this loop.
    for (const auto &[key, value] : account.profile.items())
        me[key] = value;
    return me;
}

} // namespace

// The handlers keep a reference to the cloud, so it must outlive the server they are installed on.
// They can run on several threads, which is why each one that touches accounts takes the cloud's
// mutex first.
void installAccountRoutes(StubCloud &cloud)
{
    auto &api = cloud.api();
    api.Post("/api/v1/auth/login", [&cloud](const httplib::Request &req, httplib::Response &res) {
        // With exceptions turned off, broken JSON comes back as a discarded value, which the next
        // test turns into a 400.
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !isStringField(body, "email")
            || !isStringField(body, "password")) {
            reply(res, 400,
                  json {{"error", "invalid_request"},
                        {"message", "email and password are required"}});
            return;
        }
        // Held until the answer is built, because the account pointer leads into state that other
        // handlers change.
        std::lock_guard lock(cloud.mutex());
        const Account *account = cloud.accountByEmail(body["email"].get<std::string>());
        // An unknown email and a wrong password get the same answer.
        if (!account || account->password != body["password"].get<std::string>()) {
            reply(res, 401,
                  json {{"error", "invalid_credentials"},
                        {"message", "Invalid email or password"}});
            return;
        }
        reply(res, 200, loginAnswer(*account, false));
    });

    // A Google authorization code stands for one Google identity: the first
    // registration makes its account, later ones sign it in.
    api.Post("/api/v1/auth/register",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // An empty code is refused because the address below is built from it, and all
                 // such registrations would share one account. The redirect_uri has to be a string
                 // but is not used further.
                 if (body.is_discarded() || body.value("provider", json()) != "google"
                     || !isStringField(body, "code") || !isStringField(body, "redirect_uri")
                     || body["code"].get<std::string>().empty()) {
                     reply(res, 400,
                           json {{"error", "invalid_request"},
                                 {"message",
                                  "provider google, code and redirect_uri are required"}});
                     return;
                 }
                 const std::string email =
                         "google-" + body["code"].get<std::string>() + "@example.test";
                 // One lock covers the lookup and the insertion, so two simultaneous registrations
                 // with one code cannot both add an account.
                 std::lock_guard lock(cloud.mutex());
                 if (const Account *account = cloud.accountByEmail(email)) {
                     reply(res, 200, loginAnswer(*account, false));
                     return;
                 }
                 Account account;
                 account.email = email;
                 account.username = "google-" + body["code"].get<std::string>();
                 // A new Google account has no API key until the client
                 // creates one: its answer carries the empty key.
                 Account &added = cloud.addAccount(std::move(account));
                 // Cleared through the returned reference, since the local account has been moved
                 // from.
                 added.apiKey.clear();
                 reply(res, 200, loginAnswer(added, true));
             });

    // The public sign-in configuration: the Google client id browser sign-in
    // sends the user to Google with.
    api.Get("/api/v1/auth/config", [](const httplib::Request &, httplib::Response &res) {
        reply(res, 200, json {{"google_dadeziz_client_id", "stub-google-client-id"}});
    });

    // A new API key for the account of the bearer access token; it replaces
    // the account's key.
    api.Post("/api/v1/auth/api-keys",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // The name is required but not stored; the key alone changes.
                 if (body.is_discarded() || !isStringField(body, "name")) {
                     reply(res, 400,
                           json {{"error", "invalid_request"}, {"message", "name is required"}});
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 // The old key is overwritten, and later sign-in answers carry this one.
                 account->apiKey = "mk_" + randomToken(32);
                 reply(res, 201, json {{"api_key", account->apiKey}});
             });

    // The health route the server setup checks a key against: 200 for a
    // known credential, else 401. No body.
    api.Get("/health", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        // Sets the status alone, where requireAccount would be handed the response to fill in.
        res.status = cloud.authorised(req) ? 200 : 401;
    });

    api.Get("/api/v1/auth/me", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        if (const Account *account = cloud.requireAccount(req, res))
            reply(res, 200, profileAnswer(cloud, *account));
    });

    // The onboarding answers (every key present with its type), or a new
    // display name alone; anything else is 400.
    api.Patch("/api/v1/auth/me", [&cloud](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        // The member count tells the two uses apart: {"name": "Ann"} is a rename, while a body
        // with "name" and "role" falls through to the onboarding checks. An empty name is accepted
        // and then drops out of the answer.
        if (!body.is_discarded() && body.is_object() && body.size() == 1
            && isStringField(body, "name")) {
            std::lock_guard lock(cloud.mutex());
            Account *account = cloud.requireAccount(req, res);
            if (!account)
                return;
            account->name = body["name"].get<std::string>();
            reply(res, 200, profileAnswer(cloud, *account));
            return;
        }
        // Each type test follows its presence test, because subscripting a missing key of a const
        // json is not allowed. Members beyond these five are ignored.
        bool valid = !body.is_discarded() && body.is_object() && isStringField(body, "role")
                && isStringField(body, "role_custom") && isStringField(body, "use_cases_custom")
                && body.contains("use_cases") && body["use_cases"].is_array()
                && body.contains("onboarding_completed")
                && body["onboarding_completed"].is_boolean();
        // Runs only once use_cases is known to be an array. An empty list passes; one entry that
        // is not a string fails the whole body.
        if (valid)
            for (const auto &useCase : body["use_cases"])
                valid = valid && useCase.is_string();
        if (!valid) {
            reply(res, 400,
                  json {{"error", "invalid_request"}, {"message", "malformed onboarding answers"}});
            return;
        }
        std::lock_guard lock(cloud.mutex());
        Account *account = cloud.requireAccount(req, res);
        if (!account)
            return;
        const bool completed = body["onboarding_completed"].get<bool>();
        // Built anew from the named members, so a second submission replaces the first completely.
        account->profile["onboarding"] = json {{"completed", completed},
                                               {"role", body["role"]},
                                               {"role_custom", body["role_custom"]},
                                               {"use_cases", body["use_cases"]},
                                               {"use_cases_custom", body["use_cases_custom"]}};
        // The flag is kept twice, inside "onboarding" and beside it, and both copies must come
        // from the same value.
        account->profile["onboarding_completed"] = completed;
        reply(res, 200, profileAnswer(cloud, *account));
    });
}

} // namespace stubcloud
