#include "AuthRoutes.h"

#include "StubEngine.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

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

struct AuthState
{
    std::mutex mutex;
    std::map<std::string, Account> accounts; // by e-mail
    std::string state = "signed_out";        // signed_out, pending_verification, signed_in
    std::string current;                     // the signed-in or pending e-mail
    std::string apiKey;
    std::string lastErrorCode;
    int stamp = 0;

    json snapshot() const
    {
        json out {{"state", state},
                  {"pending_email", state == "pending_verification" ? current : ""},
                  {"last_error_code", lastErrorCode},
                  {"updated_at", "2026-01-01T00:00:" + std::to_string(10 + stamp % 50) + "Z"}};
        const auto account = accounts.find(current);
        if (state == "signed_in" && account != accounts.end()) {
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
    void change(std::string next, std::string email)
    {
        state = std::move(next);
        current = std::move(email);
        ++stamp;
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

} // namespace

void installAuthRoutes(StubEngine &engine)
{
    auto auth = std::make_shared<AuthState>();
    httplib::Server &api = engine.api();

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
        });
    };

    api.Get("/local/auth/state", [auth](const httplib::Request &req, httplib::Response &res) {
        if (!checkLocalPresence(req, res))
            return;
        std::lock_guard lock(auth->mutex);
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
        if (!account->second.verified)
            return fail(res, 403, "email_not_verified", "Verify your e-mail address first.");
        a.lastErrorCode.clear();
        a.apiKey = "key-" + account->second.id;
        a.change("signed_in", account->first);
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
        const std::string key = field(body, "api_key");
        if (key.find_first_not_of(" \t\n") == std::string::npos)
            return fail(res, 400, "invalid_api_key", "The API key is empty.");
        a.apiKey = key;
        if (a.current.empty()) {
            a.accounts["key@local"] = Account {"u-key", "key@local", "", "", true};
            a.current = "key@local";
        }
        a.change("signed_in", a.current);
        reply(res, 200, a.snapshot());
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
