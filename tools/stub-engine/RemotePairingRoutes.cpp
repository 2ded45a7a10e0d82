/*
 * Plays the pairing of phones over state at file level that the API handlers and the control
 * handlers share under one mutex. A claim on the control port adds a controller, which the API
 * then lists and can revoke; a scripted code answer waits there until a request takes it. API
 * handlers check presence before taking the lock, so a refused request changes nothing. The
 * control handlers make no such check.
 */
#include "RemotePairingRoutes.h"
#include "StubRequest.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <random>

namespace stub {

namespace {

// Guards the three variables below and also the random generator inside the code handler.
std::mutex pairingMutex;
std::vector<json> pairedControllers;
std::optional<json> scriptedCodeAnswer;
// Clearing the controllers does not reset this, so generated ids are not reused: after two claims
// and a clear, the next is pairing-3.
int claimCount = 0;

// A missing or empty header is answered here with its own code; any other value is judged by
// checkLocalPresence(). On false the handlers return at once.
bool presence(const httplib::Request &req, httplib::Response &res)
{
    if (req.get_header_value("X-Vantor-Local-Presence").empty()) {
        reply(res, 401,
              json {{"error", "local presence required"}, {"code", "local_presence_required"}});
        return false;
    }
    return checkLocalPresence(req, res);
}

std::string isoIn(std::chrono::seconds ahead)
{
    const std::time_t at =
            std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + ahead);
    std::tm parts {};
    // Fills a local struct, unlike gmtime(), whose shared buffer would clash between handler
    // threads.
    gmtime_r(&at, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

void installRemotePairingRoutes(StubEngine &engine)
{
    engine.api().Post("/remote/pairing-code",
                      [](const httplib::Request &req, httplib::Response &res) {
                          if (!presence(req, res))
                              return;
                          std::lock_guard lock(pairingMutex);
                          if (scriptedCodeAnswer) {
                              // Sent before the reset, which destroys the value. Both happen under
                              // the lock, so two requests at once cannot get the same scripted
                              // answer.
                              reply(res, 200, *scriptedCodeAnswer);
                              scriptedCodeAnswer.reset();
                              return;
                          }
                          // Seeded once, at the first request that needs it. The generator is not
                          // thread-safe and relies on the lock held here.
                          static std::mt19937 random {std::random_device {}()};
                          // The remainder is 0 to 899999, so the code lies in 100000 to 999999 and
                          // has six digits without padding: 1234567 gives 334567, then 434567.
                          const int code = int(random() % 900000) + 100000;
                          reply(res, 200,
                                json {{"code", std::to_string(code)},
                                      {"expires_at", isoIn(std::chrono::minutes(10))}});
                      });
    engine.api().Get("/remote/pairings", [](const httplib::Request &req, httplib::Response &res) {
        if (!presence(req, res))
            return;
        std::lock_guard lock(pairingMutex);
        reply(res, 200, json {{"controllers", pairedControllers}});
    });
    engine.api().Post("/remote/revoke", [](const httplib::Request &req, httplib::Response &res) {
        if (!presence(req, res))
            return;
        std::lock_guard lock(pairingMutex);
        // Controllers already revoked keep their first time; a null "revoked_at" counts as not
        // revoked. With nothing to revoke the answer is the same empty object.
        for (json &controller : pairedControllers)
            if (!controller.contains("revoked_at") || controller["revoked_at"].is_null())
                controller["revoked_at"] = isoNow();
        reply(res, 200, json::object());
    });

    engine.control().Post("/control/remote/code",
                          [](const httplib::Request &req, httplib::Response &res) {
                              const json body = jsonBody(req);
                              // Only a body that fails to parse is refused; an array or a number
                              // is stored and answered as it stands.
                              if (body.is_discarded()) {
                                  reply(res, 400, json {{"error", "expected JSON"}});
                                  return;
                              }
                              std::lock_guard lock(pairingMutex);
                              scriptedCodeAnswer = body;
                              reply(res, 200, json {{"ok", true}});
                          });
    engine.control().Post(
            "/control/remote/claim", [](const httplib::Request &req, httplib::Response &res) {
                json body = jsonBody(req);
                // A claim without a usable body still succeeds, with the defaults alone.
                if (!body.is_object())
                    body = json::object();
                std::lock_guard lock(pairingMutex);
                ++claimCount;
                json controller {{"id", "pairing-" + std::to_string(claimCount)},
                                 {"controller_device_id", "phone-" + std::to_string(claimCount)},
                                 {"paired_at", isoNow()},
                                 {"last_seen_at", isoNow()}};
                // Runs after the defaults so that the body wins: {"id": "a"} replaces the
                // generated id, and members without a default are added.
                controller.update(body);
                pairedControllers.push_back(controller);
                reply(res, 200, controller);
            });
    engine.control().Delete("/control/remote",
                            [](const httplib::Request &, httplib::Response &res) {
                                std::lock_guard lock(pairingMutex);
                                pairedControllers.clear();
                                scriptedCodeAnswer.reset();
                                reply(res, 200, json {{"ok", true}});
                            });
}

} // namespace stub
