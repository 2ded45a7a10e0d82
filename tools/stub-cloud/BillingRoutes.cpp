// Plans, credits, automatic refill and the customer portal.

#include "StubCloud.h"

namespace stubcloud {

namespace {

bool isPlan(const json &value)
{
    if (!value.is_string())
        return false;
    const std::string word = value.get<std::string>();
    return word == "free" || word == "pro" || word == "max" || word == "enterprise";
}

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

void badRequest(httplib::Response &res, const std::string &message)
{
    reply(res, 400, json {{"error", "invalid_request"}, {"message", message}});
}

} // namespace

json monthlyTokensOf(StubCloud &cloud, const std::string &tier)
{
    const json &catalogue =
            cloud.billing.catalogue.is_null() ? defaultCatalogue() : cloud.billing.catalogue;
    if (catalogue.contains("plans") && catalogue["plans"].is_array())
        for (const json &plan : catalogue["plans"])
            if (plan.is_object() && plan.value("tier", json()) == tier
                && plan.contains("monthly_tokens"))
                return plan["monthly_tokens"];
    return nullptr;
}

void installBillingRoutes(StubCloud &cloud)
{
    auto &api = cloud.api();
    // {"plan"} alone, or with "success_url" and "cancel_url": the next
    // scripted answer, else a hosted checkout page.
    api.Post("/api/v1/billing/checkout",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 if (body.is_discarded() || !body.is_object()
                     || !isPlan(body.value("plan", json())))
                     return badRequest(res, "plan is required");
                 std::lock_guard lock(cloud.mutex());
                 if (!cloud.requireAccount(req, res))
                     return;
                 if (!cloud.billing.checkoutAnswers.empty()) {
                     json answer = cloud.billing.checkoutAnswers.front();
                     cloud.billing.checkoutAnswers.pop_front();
                     reply(res, 200, answer);
                     return;
                 }
                 const std::string session = "cs_" + randomToken(16);
                 reply(res, 200,
                       json {{"status", "checkout"},
                             {"checkout_url", cloud.origin() + "/pay/" + session},
                             {"session_id", session},
                             {"plan", body["plan"]}});
             });

    api.Post("/api/v1/billing/portal",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 if (body.is_discarded() || !body.is_object()
                     || !body.value("return_url", json()).is_string())
                     return badRequest(res, "return_url is required");
                 std::lock_guard lock(cloud.mutex());
                 if (cloud.requireAccount(req, res))
                     reply(res, 200, json {{"url", cloud.origin() + "/portal/" + randomToken(8)}});
             });

    api.Get("/api/v1/billing/plans", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        if (!cloud.requireAccount(req, res))
            return;
        reply(res, 200,
              cloud.billing.catalogue.is_null() ? defaultCatalogue() : cloud.billing.catalogue);
    });

    // {"pack_cents"} with optional "success_url" and "cancel_url".
    api.Post("/api/v1/billing/credits/checkout",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 if (body.is_discarded() || !body.is_object()
                     || !body.value("pack_cents", json()).is_number_integer())
                     return badRequest(res, "pack_cents is required");
                 std::lock_guard lock(cloud.mutex());
                 if (!cloud.requireAccount(req, res))
                     return;
                 const std::string session = "cs_" + randomToken(16);
                 reply(res, 200,
                       json {{"checkout_url", cloud.origin() + "/pay/" + session},
                             {"session_id", session}});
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
                  json &credits = account->profile["credits"];
                  if (!credits.is_object())
                      credits = json {{"balance_cents", 0}};
                  credits["auto_refill_enabled"] = body["enabled"];
                  if (body.contains("pack_cents"))
                      credits["auto_refill_pack_cents"] = body["pack_cents"];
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
                if (body.contains("reset") && body["reset"] == true)
                    cloud.billing = BillingOptions {};
                Account *account = body.contains("email")
                        ? cloud.accountByEmail(body.value("email", ""))
                        : (cloud.accounts.empty() ? nullptr : cloud.accounts.front().get());
                if (account && isPlan(body.value("tier", json())))
                    account->tier = body["tier"].get<std::string>();
                if (account && body.contains("balance_cents")) {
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
                if (body.contains("checkout"))
                    cloud.billing.checkoutAnswers.push_back(body["checkout"]);
                if (body.contains("catalogue"))
                    cloud.billing.catalogue = body["catalogue"];
                reply(res, 200, json {{"ok", account != nullptr}});
            });
}

} // namespace stubcloud
