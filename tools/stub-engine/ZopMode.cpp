// The voice mode of the stand-in engine: the control API a voice process
// serves on 127.0.0.1 at --control-port, with the bearer token of
// ZOP_CONTROL_TOKEN:
//   POST /call/start, /call/end, /call/interrupt, /call/mic  (401 without the
//        right "Authorization: Bearer <token>"; 200 {"ok":true} otherwise);
//        a start is followed by "call_state" connecting and on_call on the
//        event stream and a "voice_state" listening, an end by "ended", a
//        microphone switch by a
//        "voice_state" with "mic"; a stream opened during a call begins
//        with the call's state and, once it is on, its voice state.
//   GET /events: "data:" lines, one JSON event each, and a keep-alive comment
//        every 15 s (--keepalive-ms changes that).
// A test-control port (its number printed first, as
// "orlo-stub: zop listening port=P control_port=M") scripts it:
//   POST /control/zop/emit {"events":[{...}], "lines":["raw line", ...]}
//        writes to every open stream (lines as given, events as "data:");
//   POST /control/zop/close closes every open stream;
//   POST /control/zop/token {"token": T} makes T the accepted token;
//   POST /control/fail delays or answers a route (delay_ms, status, count);
//   POST /control/zop/exit {"status": S, "after_ms": M} exits with status S
//        (or {"signal": N}: dies by signal N) M ms later;
//   POST /control/zop/ignore-term {"ignore": true} makes it ignore SIGTERM;
//   POST /control/zop/events {"mode": "refuse"|"close"|"normal"}: "/events"
//        answers 503, or 200 and ends at once without an event;
//   GET /control/zop/state: the command line ("argv", after the program),
//        its options, whether a token is set (never the token), the open
//        streams and the commands received; GET /control/requests: every
//        request.
// The same behaviour from the start, for a process that cannot be reached
// in time: ORLO_STUB_ZOP_EXIT="S[:M]" (or "signal:N[:M]"),
// ORLO_STUB_ZOP_IGNORE_TERM=1 and ORLO_STUB_ZOP_EVENTS=refuse|close.
// ORLO_STUB_ZOP_START_EXIT="S[:M]": a call start reports only "connecting"
// and the process exits with status S M ms later (an audio start that
// timed out).
#include "ZopMode.h"

#include "StubControl.h"
#include "StubRequest.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace stub {

namespace {

using json = nlohmann::json;
using stubcontrol::reply;

struct Stream
{
    std::deque<std::string> pending;
    bool closed = false;
};

struct ZopState
{
    std::mutex mutex;
    std::condition_variable changed;
    std::string token;
    json options = json::object();
    json commands = json::array();
    std::set<std::shared_ptr<Stream>> streams;
    std::vector<stubcontrol::ScriptRule> rules;
    int keepAliveMs = 15000;
    json argv = json::array();
    bool ignoreTerm = false;
    // "normal", "refuse" or "close".
    std::string eventsMode = "normal";
    std::optional<std::pair<int, int>> startExit;
    // The call's last state ("ended" when none runs): a stream opened during
    // a call hears it first, as one that was open heard it go by.
    std::string callState = "ended";
    // What the call does now, told to a stream opened during it: "listening"
    // once it is on, empty while there is no call.
    std::string voiceState;

    // To every open stream, under the lock.
    void broadcast(const std::string &text)
    {
        for (const auto &stream : streams)
            stream->pending.push_back(text);
        changed.notify_all();
    }
    void emitEvent(const json &event) { broadcast("data: " + event.dump() + "\n\n"); }
};

bool authorised(ZopState &state, const httplib::Request &req)
{
    std::lock_guard lock(state.mutex);
    if (state.token.empty())
        return true;
    return req.get_header_value("Authorization") == "Bearer " + state.token;
}

void usage()
{
    std::cerr << "usage: orlo-stub zop --control-port N --daemon-url URL [--model M] [--voice V]\n"
                 "                     [--provider P] [--qwen-model M] [--qwen-voice V]\n"
                 "                     [--language L] [--agent A] [--aec MODE] [--barge-in=B]\n"
                 "                     [--keepalive-ms MS] [... other --name value options]\n"
                 "  ZOP_CONTROL_TOKEN is the bearer token the control API accepts.\n";
}

// Ends the process `afterMs` from now: with `status`, or by `signal` when it
// is not 0.
void exitLater(int status, int signal, int afterMs)
{
    std::thread([status, signal, afterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, afterMs)));
        if (signal > 0) {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
            std::signal(signal, SIG_DFL);
            ::kill(::getpid(), signal);
        }
        std::_Exit(status);
    }).detach();
}

// "S[:M]" or "signal:N[:M]".
void exitFromEnvironment(const std::string &spec)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= spec.size()) {
        const size_t colon = spec.find(':', from);
        parts.push_back(
                spec.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    if (parts.empty())
        return;
    if (parts[0] == "signal" && parts.size() >= 2)
        exitLater(1, std::atoi(parts[1].c_str()),
                  parts.size() >= 3 ? std::atoi(parts[2].c_str()) : 0);
    else
        exitLater(std::atoi(parts[0].c_str()), 0,
                  parts.size() >= 2 ? std::atoi(parts[1].c_str()) : 0);
}

} // namespace

int runZopMode(int argc, char **argv)
{
    auto state = std::make_shared<ZopState>();
    if (const char *token = std::getenv("ZOP_CONTROL_TOKEN"))
        state->token = token;
    for (int i = 1; i < argc; ++i)
        state->argv.push_back(argv[i]);
    if (const char *ignore = std::getenv("ORLO_STUB_ZOP_IGNORE_TERM"))
        state->ignoreTerm = std::string(ignore) == "1";
    if (const char *mode = std::getenv("ORLO_STUB_ZOP_EVENTS"))
        state->eventsMode = mode;
    if (const char *spec = std::getenv("ORLO_STUB_ZOP_START_EXIT")) {
        const std::string text = spec;
        const size_t colon = text.find(':');
        state->startExit = std::pair {
                std::atoi(text.substr(0, colon).c_str()),
                colon == std::string::npos ? 0 : std::atoi(text.substr(colon + 1).c_str())};
    }
    int port = -1;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (arg.rfind("--", 0) != 0) {
            std::cerr << "orlo-stub: zop: unexpected argument " << arg << "\n";
            usage();
            return 2;
        }
        std::string name = arg.substr(2);
        std::string value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
            value = argv[++i];
        } else {
            value = "true";
        }
        if (name == "control-port")
            port = std::atoi(value.c_str());
        else if (name == "keepalive-ms")
            state->keepAliveMs = std::max(10, std::atoi(value.c_str()));
        state->options[name] = value;
    }
    if (port < 0 || !state->options.contains("daemon-url")) {
        std::cerr << "orlo-stub: zop needs --control-port and --daemon-url\n";
        usage();
        return 2;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    httplib::Server api;
    httplib::Server control;
    stubcontrol::RequestLog log;
    stub::prepareServer(api);
    stub::prepareServer(control);
    api.new_task_queue = [] { return new httplib::ThreadPool(32); };

    api.set_pre_routing_handler([&](const httplib::Request &req, httplib::Response &res) {
        log.record(req);
        std::unique_lock lock(state->mutex);
        for (auto it = state->rules.begin(); it != state->rules.end(); ++it) {
            if (!it->matches(req))
                continue;
            const stubcontrol::ScriptRule rule = *it;
            if (it->remaining > 0 && --it->remaining == 0)
                state->rules.erase(it);
            lock.unlock();
            if (rule.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
            if (!rule.status)
                return httplib::Server::HandlerResponse::Unhandled;
            rule.apply(res);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    api.set_post_routing_handler(
            [&](const httplib::Request &req, httplib::Response &) { log.finish(req.body); });

    const auto command = [state](const std::string &route) {
        return [state, route](const httplib::Request &req, httplib::Response &res) {
            if (!authorised(*state, req)) {
                reply(res, 401, json {{"error", "unauthorized"}});
                return;
            }
            const json body = json::parse(req.body, nullptr, false);
            std::lock_guard lock(state->mutex);
            state->commands.push_back(
                    json {{"route", route}, {"body", body.is_discarded() ? json(req.body) : body}});
            if (route == "/call/start" && state->startExit) {
                state->callState = "connecting";
                state->emitEvent(json {{"type", "call_state"}, {"state", "connecting"}});
                exitLater(state->startExit->first, 0, state->startExit->second);
            } else if (route == "/call/start") {
                state->callState = "on_call";
                state->emitEvent(json {{"type", "call_state"}, {"state", "connecting"}});
                state->emitEvent(json {{"type", "call_state"}, {"state", "on_call"}});
                // A voice engine on the call listens from the start, as the
                // person has said nothing yet.
                state->voiceState = "listening";
                state->emitEvent(json {{"type", "voice_state"}, {"state", "listening"}});
            } else if (route == "/call/end") {
                state->callState = "ended";
                state->voiceState.clear();
                state->emitEvent(json {{"type", "call_state"}, {"state", "ended"}});
            } else if (route == "/call/mic" && body.is_object()) {
                state->emitEvent(json {{"type", "voice_state"},
                                       {"state", "listening"},
                                       {"mic", body.value("mic", "on")}});
            }
            reply(res, 200, json {{"ok", true}});
        };
    };
    for (const char *route : {"/call/start", "/call/end", "/call/interrupt", "/call/mic"})
        api.Post(route, command(route));

    api.Get("/events", [state, &api](const httplib::Request &req, httplib::Response &res) {
        if (!authorised(*state, req)) {
            reply(res, 401, json {{"error", "unauthorized"}});
            return;
        }
        auto stream = std::make_shared<Stream>();
        {
            std::lock_guard lock(state->mutex);
            if (state->eventsMode == "refuse") {
                reply(res, 503, json {{"error", "not ready"}});
                return;
            }
            if (state->eventsMode == "close") {
                res.set_content("", "text/event-stream");
                return;
            }
            if (state->callState != "ended")
                stream->pending.push_back(
                        "data: " + json {{"type", "call_state"}, {"state", state->callState}}.dump()
                        + "\n\n");
            if (state->callState != "ended" && !state->voiceState.empty())
                stream->pending.push_back(
                        "data: "
                        + json {{"type", "voice_state"}, {"state", state->voiceState}}.dump()
                        + "\n\n");
            state->streams.insert(stream);
        }
        res.set_chunked_content_provider(
                "text/event-stream",
                [state, stream, &api, lastWrite = std::chrono::steady_clock::now()](
                        size_t, httplib::DataSink &sink) mutable {
                    std::string batch;
                    bool closed = false;
                    {
                        std::unique_lock lock(state->mutex);
                        state->changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
                            return !stream->pending.empty() || stream->closed;
                        });
                        while (!stream->pending.empty()) {
                            batch += stream->pending.front();
                            stream->pending.pop_front();
                        }
                        closed = stream->closed || !api.is_running();
                    }
                    const auto now = std::chrono::steady_clock::now();
                    if (batch.empty() && !closed
                        && now - lastWrite >= std::chrono::milliseconds(state->keepAliveMs))
                        batch = ": keep-alive\n\n";
                    if (!batch.empty()) {
                        lastWrite = now;
                        if (!sink.write(batch.data(), batch.size()))
                            return false;
                    }
                    if (closed) {
                        // Ends the connection without the last chunk: the
                        // client sees the stream drop mid-way.
                        return false;
                    }
                    return sink.is_writable();
                },
                [state, stream](bool) {
                    std::lock_guard lock(state->mutex);
                    state->streams.erase(stream);
                });
    });

    log.installControlRoutes(control);
    control.Post("/control/zop/emit", [state](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected {events, lines}"}});
            return;
        }
        std::lock_guard lock(state->mutex);
        std::string text;
        if (body.contains("events") && body["events"].is_array())
            for (const auto &event : body["events"])
                text += "data: " + event.dump() + "\n\n";
        if (body.contains("lines") && body["lines"].is_array())
            for (const auto &line : body["lines"])
                if (line.is_string())
                    text += line.get<std::string>() + "\n";
        if (body.contains("raw") && body["raw"].is_string())
            text += body["raw"].get<std::string>();
        state->broadcast(text);
        reply(res, 200, json {{"streams", state->streams.size()}});
    });
    control.Post("/control/zop/close", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        for (const auto &stream : state->streams)
            stream->closed = true;
        state->changed.notify_all();
        reply(res, 200, json {{"closed", state->streams.size()}});
    });
    control.Post(
            "/control/zop/token", [state](const httplib::Request &req, httplib::Response &res) {
                const json body = json::parse(req.body, nullptr, false);
                if (!body.is_object() || !body.contains("token") || !body["token"].is_string()) {
                    reply(res, 400, json {{"error", "expected {token}"}});
                    return;
                }
                std::lock_guard lock(state->mutex);
                state->token = body["token"].get<std::string>();
                reply(res, 200, json {{"ok", true}});
            });
    control.Post("/control/fail", [state](const httplib::Request &req, httplib::Response &res) {
        const auto rule = stubcontrol::ScriptRule::parse(req.body);
        if (!rule) {
            reply(res, 400, json {{"error", "expected {method, path, status, delay_ms}"}});
            return;
        }
        std::lock_guard lock(state->mutex);
        state->rules.push_back(*rule);
        reply(res, 200, json {{"ok", true}});
    });
    control.Delete("/control/fail", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        state->rules.clear();
        reply(res, 200, json {{"ok", true}});
    });
    control.Post("/control/zop/exit", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            reply(res, 400, json {{"error", "expected {status, after_ms} or {signal, after_ms}"}});
            return;
        }
        exitLater(body.value("status", 0), body.value("signal", 0), body.value("after_ms", 0));
        reply(res, 200, json {{"ok", true}});
    });
    control.Post("/control/zop/ignore-term",
                 [state](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     std::lock_guard lock(state->mutex);
                     state->ignoreTerm = !body.is_object() || body.value("ignore", true);
                     reply(res, 200, json {{"ignore", state->ignoreTerm}});
                 });
    control.Post("/control/zop/events",
                 [state](const httplib::Request &req, httplib::Response &res) {
                     const json body = json::parse(req.body, nullptr, false);
                     const std::string mode = body.is_object() ? body.value("mode", "") : "";
                     if (mode != "normal" && mode != "refuse" && mode != "close") {
                         reply(res, 400, json {{"error", "expected {mode: normal|refuse|close}"}});
                         return;
                     }
                     std::lock_guard lock(state->mutex);
                     state->eventsMode = mode;
                     reply(res, 200, json {{"mode", mode}});
                 });
    control.Get("/control/zop/state", [state](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(state->mutex);
        reply(res, 200,
              json {{"argv", state->argv},
                    {"options", state->options},
                    {"streams", state->streams.size()},
                    {"commands", state->commands},
                    {"token_set", !state->token.empty()}});
    });

    const int boundPort = port == 0 ? api.bind_to_any_port("127.0.0.1")
                                    : (api.bind_to_port("127.0.0.1", port) ? port : -1);
    if (boundPort <= 0) {
        std::cerr << "orlo-stub: zop cannot bind 127.0.0.1:" << port << "\n";
        return 1;
    }
    const int controlPort = control.bind_to_any_port("127.0.0.1");
    if (controlPort <= 0) {
        std::cerr << "orlo-stub: zop cannot bind a test-control port\n";
        return 1;
    }
    std::thread controlThread([&control] { control.listen_after_bind(); });
    std::cout << "orlo-stub: zop listening port=" << boundPort << " control_port=" << controlPort
              << std::endl;
    if (const char *spec = std::getenv("ORLO_STUB_ZOP_EXIT"))
        exitFromEnvironment(spec);
    std::thread([&api, &control, signals, state] {
        int received = 0;
        for (;;) {
            sigwait(&signals, &received);
            std::lock_guard lock(state->mutex);
            if (received != SIGTERM || !state->ignoreTerm)
                break;
        }
        api.stop();
        control.stop();
        stubcontrol::leaveShortly();
    }).detach();
    api.listen_after_bind();
    control.stop();
    controlThread.join();
    return 0;
}

} // namespace stub
