/*
 * Lets a test stall the answer to a shutdown request. The control routes set a flag under one
 * mutex, and the shutdown handler counts itself, then sleeps on a condition variable until the
 * flag clears or thirty seconds pass.
 */
#include "ShutdownHold.h"

#include "StubControl.h"
#include "StubEngine.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace stub {

namespace {

std::mutex g_lock;
std::condition_variable g_released;
bool g_held = false;
int g_requests = 0;

} // namespace

void waitWhileShutdownHeld()
{
    std::unique_lock lock(g_lock);
    // Counted before the wait, so the state route already shows a request that is still held.
    ++g_requests;
    // The wait gives up the lock while asleep, which lets the release route in; with nothing held
    // it returns at once.
    g_released.wait_for(lock, std::chrono::seconds(30), [] { return !g_held; });
}

void installShutdownHoldRoutes(StubEngine &engine)
{
    using stubcontrol::reply;
    httplib::Server &control = engine.control();
    control.Post("/control/shutdown/hold", [](const httplib::Request &, httplib::Response &res) {
        {
            std::lock_guard lock(g_lock);
            g_held = true;
        }
        reply(res, 200, {{"held", true}});
    });
    control.Post("/control/shutdown/release", [](const httplib::Request &, httplib::Response &res) {
        {
            std::lock_guard lock(g_lock);
            g_held = false;
        }
        g_released.notify_all();
        reply(res, 200, {{"held", false}});
    });
    control.Get("/control/shutdown/state", [](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(g_lock);
        reply(res, 200, {{"held", g_held}, {"requests", g_requests}});
    });
}

} // namespace stub
