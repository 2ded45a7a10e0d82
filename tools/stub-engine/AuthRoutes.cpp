#include "AuthRoutes.h"

#include "GlobalEvents.h"
#include "KeptFiles.h"
#include "StubEngine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace stub {

namespace {

struct Account
{
    std::string id;
    std::string email;
    std::string password;
    std::string name;
    bool verified = false;
};

// The cloud account the stand-in engine signs in as, when a stand-in cloud
// runs beside it (ORLO_STUB_CLOUD_KEY "<e-mail>:<API key>"): a completed
// sign-in of that address puts the account's key into the run's cloud
// configuration file (VANTOR_CLOUD_CONFIG), where the engine keeps the key
// it signed in with and the application reads it.
struct CloudKey
{
    std::string email;
    std::string key;
    std::string file;

    static CloudKey fromEnvironment()
    {
        CloudKey out;
        const char *pair = std::getenv("ORLO_STUB_CLOUD_KEY");
        const char *file = std::getenv("VANTOR_CLOUD_CONFIG");
        if (!pair || !file || file[0] != '/')
            return out;
        const std::string text = pair;
        const size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            return out;
        out.email = text.substr(0, colon);
        out.key = text.substr(colon + 1);
        out.file = file;
        return out;
    }

    // Replaces the file's "api_key" line, keeping every other line.
    void store(const std::string &signedIn) const
    {
        if (file.empty() || signedIn != email)
            return;
        std::ifstream in(file);
        std::stringstream kept;
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("api_key:", 0) != 0)
                kept << line << "\n";
        kept << "api_key: " << key << "\n";
        if (!writeTextAtomically(file, kept.str(), 0600))
            std::cerr << "orlo-stub: cannot write the cloud key into " << file << std::endl;
    }
};

struct AuthState
{
    std::mutex mutex;
    std::map<std::string, Account> accounts; // by e-mail
    std::string state = "signed_out";        // signed_out, pending_verification, signed_in
    std::string current;                     // the signed-in or pending e-mail
    std::string apiKey;
    std::string lastErrorCode;
    int stamp = 0;
    // Scripted by POST /control/auth/script.
    std::vector<std::string> loginSteps; // the states a sign-in passes through
    int stepDelayMs = 200;
    std::string adoptKeyRefusal;   // "", "not_found" or "platform_unsupported"
    bool stateUnsupported = false; // the state route answers 503 "platform_unsupported"
    std::string keyAccountEmail = "key@local";
    // Bumped by every change: a scripted sign-in stops when another change
    // overtakes it.
    uint64_t changes = 0;
    bool stepsPending = false; // set by a scripted sign-in, taken by its route
    CloudKey cloudKey = CloudKey::fromEnvironment();

    json snapshot() const
    {
        json out {{"state", state},
                  {"pending_email", state == "pending_verification" ? current : ""},
                  {"last_error_code", lastErrorCode},
                  {"updated_at", stampText()}};
        const auto account = accounts.find(current);
        if (state != "signed_out" && state != "pending_verification" && account != accounts.end()) {
            out["user"] = json {{"id", account->second.id},
                                {"email", account->second.email},
                                {"email_verified", account->second.verified}};
            if (!account->second.name.empty())
                out["user"]["name"] = account->second.name;
        } else {
            out["user"] = nullptr;
        }
        return out;
    }
    // A distinct instant per change, so no two snapshots share a stamp.
    std::string stampText() const
    {
        char text[40];
        std::snprintf(text, sizeof text, "2026-01-01T%02d:%02d:%02d.%03dZ", (stamp / 3600) % 24,
                      (stamp / 60) % 60, stamp % 60, stamp / 86400 % 1000);
        return text;
    }
    // Every change is also announced on the global stream, as the engine does.
    void change(std::string next, std::string email)
    {
        state = std::move(next);
        current = std::move(email);
        if (state == "signed_in")
            cloudKey.store(current);
        ++stamp;
        ++changes;
        publishEvent("auth_state_changed", snapshot());
    }
};

void fail(httplib::Response &res, int status, const char *code, const char *message)
{
    reply(res, status, json {{"error", code}, {"message", message}});
}

std::string field(const json &body, const char *key)
{
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The parsed body of a sign-in POST, or null after answering 400.
json requestBody(const httplib::Request &req, httplib::Response &res)
{
    if (req.get_header_value("Content-Type") != "application/json") {
        fail(res, 400, "invalid_request", "expected application/json");
        return json();
    }
    json body = json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        fail(res, 400, "invalid_request", "expected a JSON object");
        return json();
    }
    return body;
}

void applyScript(AuthState &auth, const json &body)
{
    if (body.contains("login_steps") && body["login_steps"].is_array()) {
        auth.loginSteps.clear();
        for (const json &step : body["login_steps"])
            if (step.is_string())
                auth.loginSteps.push_back(step.get<std::string>());
    }
    if (body.contains("step_delay_ms") && body["step_delay_ms"].is_number_integer())
        auth.stepDelayMs = body["step_delay_ms"].get<int>();
    if (body.contains("adopt_key") && body["adopt_key"].is_string())
        auth.adoptKeyRefusal = body["adopt_key"].get<std::string>();
    if (auth.adoptKeyRefusal == "ok")
        auth.adoptKeyRefusal.clear();
    if (body.contains("state_unsupported") && body["state_unsupported"].is_boolean())
        auth.stateUnsupported = body["state_unsupported"].get<bool>();
    // The account an adopted key belongs to, which the engine would learn
    // from the cloud.
    if (body.contains("key_account_email") && body["key_account_email"].is_string())
        auth.keyAccountEmail = body["key_account_email"].get<std::string>();
}

// The rest of a scripted sign-in, on a thread of its own. Called with the
// mutex held.
void playLoginSteps(const std::shared_ptr<AuthState> &auth)
{
    std::vector<std::string> steps(auth->loginSteps.begin() + 1, auth->loginSteps.end());
    const int delayMs = auth->stepDelayMs;
    const uint64_t startedAt = auth->changes;
    std::thread([auth, steps, delayMs, startedAt] {
        uint64_t expected = startedAt;
        for (const std::string &step : steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            std::lock_guard lock(auth->mutex);
            if (auth->changes != expected)
                return; // a sign-out or another sign-in overtook it
            if (step == "signed_in") {
                const auto account = auth->accounts.find(auth->current);
                auth->apiKey = "key-" + (account != auth->accounts.end() ? account->second.id : "");
            }
            auth->change(step, auth->current);
            expected = auth->changes;
        }
    }).detach();
}

} // namespace

void installAuthRoutes(StubEngine &engine)
{
    auto auth = std::make_shared<AuthState>();
    ApiServer &api = engine.api();
    // A verified account to sign in with: "<e-mail>:<password>".
    if (const char *account = std::getenv("ORLO_STUB_ACCOUNT"); account && *account) {
        const std::string text = account;
        const size_t colon = text.find(':');
        if (colon != std::string::npos && colon > 0) {
            const std::string email = text.substr(0, colon);
            auth->accounts[email] = Account {"u-1", email, text.substr(colon + 1), "", true};
        }
    }
    // An engine whose user signed in before it started.
    if (const char *email = std::getenv("ORLO_STUB_SIGNED_IN"); email && *email) {
        auth->accounts[email] = Account {"u-0", email, "password", "", true};
        auth->current = email;
        auth->state = "signed_in";
        auth->apiKey = "key-u-0";
        auth->stamp = 1;
    }

    // Every route checks the local presence first; `handle` gets the body.
    const auto post = [&api, auth](const char *path, auto handle) {
        api.Post(path, [auth, handle](const httplib::Request &req, httplib::Response &res) {
            if (!checkLocalPresence(req, res))
                return;
            const json body = requestBody(req, res);
            if (body.is_null())
                return;
            std::lock_guard lock(auth->mutex);
            handle(*auth, body, res);
            if (auth->stepsPending) {
                auth->stepsPending = false;
                playLoginSteps(auth);
            }
        });
    };

    api.Get("/local/auth/state", [auth](const httplib::Request &req, httplib::Response &res) {
        if (!checkLocalPresence(req, res))
            return;
        std::lock_guard lock(auth->mutex);
        if (auth->stateUnsupported)
            return fail(res, 503, "platform_unsupported", "Local sign-in is not offered here.");
        reply(res, 200, auth->snapshot());
    });
    post("/local/auth/register", [](AuthState &a, const json &body, httplib::Response &res) {
        const std::string email = field(body, "email");
        const std::string password = field(body, "password");
        if (email.find('@') == std::string::npos)
            return fail(res, 400, "invalid_email", "That e-mail address is not valid.");
        if (password.size() < 8)
            return fail(res, 400, "weak_password", "Use at least 8 characters.");
        if (a.accounts.count(email))
            return fail(res, 409, "email_taken", "That e-mail address is taken.");
        a.accounts[email] = Account {"u-" + std::to_string(a.accounts.size() + 1), email, password,
                                     field(body, "name"), false};
        a.lastErrorCode.clear();
        a.change("pending_verification", email);
        reply(res, 200, a.snapshot());
    });
    post("/local/auth/login", [](AuthState &a, const json &body, httplib::Response &res) {
        const auto account = a.accounts.find(field(body, "email"));
        if (account == a.accounts.end() || account->second.password != field(body, "password")) {
            a.lastErrorCode = "invalid_credentials";
            return fail(res, 401, "invalid_credentials", "Wrong e-mail or password.");
        }
        // As the engine does: the account goes back to waiting for its
        // confirmation, which the application then asks for.
        if (!account->second.verified) {
            a.lastErrorCode = "email_not_verified";
            a.change("pending_verification", account->first);
            return fail(res, 403, "email_not_verified", "Verify your e-mail address first.");
        }
        a.lastErrorCode.clear();
        if (a.loginSteps.empty()) {
            a.apiKey = "key-" + account->second.id;
            a.change("signed_in", account->first);
            reply(res, 200, a.snapshot());
            return;
        }
        // The first scripted state answers the route; the others follow as
        // events only, one step delay apart.
        a.change(a.loginSteps.front(), account->first);
        a.stepsPending = a.loginSteps.size() > 1;
        reply(res, 200, a.snapshot());
    });
    post("/local/auth/resend-verification",
         [](AuthState &a, const json &body, httplib::Response &res) {
             const std::string email = body.contains("email") ? field(body, "email") : a.current;
             if (!a.accounts.count(email))
                 return fail(res, 404, "invalid_request", "No sign-up waits for that address.");
             reply(res, 200, json {{"status", "sent"}});
         });
    post("/local/auth/forgot-password", [](AuthState &, const json &, httplib::Response &res) {
        // Answers alike whether the address is known or not.
        res.status = 200;
    });
    post("/local/auth/sign-out", [](AuthState &a, const json &, httplib::Response &res) {
        a.change("signed_out", "");
        reply(res, 200, a.snapshot());
    });
    post("/local/auth/sign-out-full", [](AuthState &a, const json &, httplib::Response &res) {
        a.apiKey.clear();
        a.change("signed_out", "");
        reply(res, 200, a.snapshot());
    });
    post("/local/auth/adopt-key", [](AuthState &a, const json &body, httplib::Response &res) {
        if (a.adoptKeyRefusal == "not_found")
            return fail(res, 404, "not_found", "No such route.");
        if (a.adoptKeyRefusal == "platform_unsupported")
            return fail(res, 503, "platform_unsupported", "Local sign-in is not offered here.");
        const std::string key = field(body, "api_key");
        if (key.find_first_not_of(" \t\n") == std::string::npos)
            return fail(res, 400, "invalid_api_key", "The API key is empty.");
        a.apiKey = key;
        if (a.current.empty()) {
            a.accounts[a.keyAccountEmail] = Account {"u-key", a.keyAccountEmail, "", "", true};
            a.current = a.keyAccountEmail;
        }
        a.change("signed_in", a.current);
        reply(res, 200, a.snapshot());
    });

    // The same script from the environment, for a stand-in the application's
    // supervisor starts.
    if (const char *script = std::getenv("ORLO_STUB_AUTH_SCRIPT"); script && *script) {
        const json body = json::parse(script, nullptr, false);
        if (body.is_object())
            applyScript(*auth, body);
    }
    engine.control().Post("/control/auth/script",
                          [auth](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              if (!body.is_object())
                                  return fail(res, 400, "invalid_request", "expected an object");
                              std::lock_guard lock(auth->mutex);
                              applyScript(*auth, body);
                              reply(res, 200, json {{"ok", true}});
                          });
    engine.control().Post("/control/auth/verify",
                          [auth](const httplib::Request &req, httplib::Response &res) {
                              const json body = json::parse(req.body, nullptr, false);
                              std::lock_guard lock(auth->mutex);
                              const auto account = auth->accounts.find(
                                      body.is_object() ? field(body, "email") : std::string());
                              if (account == auth->accounts.end())
                                  return fail(res, 404, "invalid_request", "no such account");
                              account->second.verified = true;
                              if (auth->state == "pending_verification")
                                  auth->change("signed_out", "");
                              reply(res, 200, json {{"ok", true}});
                          });
}

} // namespace stub
