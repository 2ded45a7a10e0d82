// Channel messages, agents and the model catalogue. These records use their
// own field names as keys, and times are seconds since 2001-01-01 UTC.

#include "StubCloud.h"

#include <chrono>

namespace stubcloud {

namespace {

// Subtracting this turns Unix seconds into seconds since 2001. Unix time 978307260 becomes 60.
constexpr double kReferenceEpoch = 978307200.0; // 2001-01-01T00:00:00Z in Unix seconds

// Reads the clock in whole milliseconds and divides by 1000.0, so the result keeps its fraction.
// 978307201500 ms gives 978307201.5, and 1.5 is returned.
double referenceSecondsNow()
{
    using namespace std::chrono;
    const double unix =
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
    return unix - kReferenceEpoch;
}

} // namespace

// The handlers keep a reference to cloud, so it must outlive the server that runs them. Each one
// takes cloud.mutex() before it calls requireAccount or reads shared records, and returns without
// a reply of its own when requireAccount yields nothing.
void installCatalogueRoutes(StubCloud &cloud)
{
    auto &api = cloud.api();
    api.Get(R"(/api/v1/channels/([^/]+)/messages)",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                if (!cloud.requireAccount(req, res))
                    return;
                // Looking up with find leaves the map unchanged, so reading a channel nobody has
                // posted to answers 200 with an empty array and creates no entry.
                const auto it = cloud.channelMessages.find(req.matches[1]);
                json list = json::array();
                if (it != cloud.channelMessages.end())
                    for (const auto &message : it->second)
                        list.push_back(message);
                reply(res, 200, list);
            });
    api.Post(R"(/api/v1/channels/([^/]+)/messages)",
             [&cloud](const httplib::Request &req, httplib::Response &res) {
                 const json body = json::parse(req.body, nullptr, false);
                 // The body must hold "content" and nothing else: {"content": "hi", "x": 1} has
                 // size 2 and gets 400. Parsing without exceptions yields a discarded value for
                 // bad JSON, which is why that is tested before any member is read. This check
                 // precedes the account check, so a malformed body gets 400 whoever sends it.
                 if (body.is_discarded() || !body.is_object() || body.size() != 1
                     || !body.contains("content") || !body["content"].is_string()) {
                     reply(res, 400,
                           json {{"error", "invalid_request"},
                                 {"message", "expected {\"content\": text}"}});
                     return;
                 }
                 std::lock_guard lock(cloud.mutex());
                 const Account *account = cloud.requireAccount(req, res);
                 if (!account)
                     return;
                 const std::string channel = req.matches[1];
                 const json message {{"id", newUuid()},
                                     {"channelID", channel},
                                     {"author",
                                      {{"id", account->userId},
                                       {"name", account->username},
                                       {"isOnline", true}}},
                                     {"content", body["content"]},
                                     {"timestamp", referenceSecondsNow()}};
                 // Indexing creates the channel's list on its first message. The stored message
                 // and the 201 answer are the same value, so the id the client sees is the one
                 // later reads return.
                 cloud.channelMessages[channel].push_back(message);
                 reply(res, 201, message);
             });

    api.Get("/api/v1/agents", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        if (cloud.requireAccount(req, res))
            reply(res, 200, cloud.agents);
    });
    api.Get(R"(/api/v1/agents/([^/]+))",
            [&cloud](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(cloud.mutex());
                if (!cloud.requireAccount(req, res))
                    return;
                for (const auto &agent : cloud.agents) {
                    // This comparison is case-sensitive. An agent without an "id" reads as "",
                    // which cannot match because the route captures at least one character.
                    if (agent.value("id", "") == req.matches[1].str()) {
                        reply(res, 200, agent);
                        return;
                    }
                }
                reply(res, 404, json {{"error", "not_found"}, {"message", "No such agent"}});
            });

    api.Get("/v1/llm-models", [&cloud](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(cloud.mutex());
        if (!cloud.requireAccount(req, res))
            return;
        // The models are not sorted by priority (10, 20, 5), so a client that needs that order has
        // to sort them itself.
        reply(res, 200,
              json {{"models",
                     json::array({
                             {{"id", "quill-large"},
                              {"provider", "morvane"},
                              {"tier", "pro"},
                              {"priority", 10}},
                             {{"id", "quill-small"},
                              {"provider", "morvane"},
                              {"tier", "free"},
                              {"priority", 20}},
                             {{"id", "open-mini"},
                              {"provider", "openrouter"},
                              {"tier", "free"},
                              {"priority", 5}},
                     })}});
    });
}

} // namespace stubcloud
