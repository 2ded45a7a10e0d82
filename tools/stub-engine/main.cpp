#include "StubEngine.h"
#include "ZopMode.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>

namespace {

void usage()
{
    std::cerr
            << "usage: orlo-stub [daemon start] [--force] [--port N] [--control-port N]\n"
               "                 [--data-dir DIR] [--rpc-socket PATH] [--rpc-pidfile PATH]\n"
               "                 [--never-healthy] [--crash-after SECONDS] [--refuse-arg ARG]\n"
               "  --port 0 and --control-port 0 pick free ports; the chosen ports are\n"
               "  printed as \"orlo-stub: listening port=N control_port=M\".\n"
               "  Without --port the port is VANTOR_ENGINE_PORT, else 7533. A port in use\n"
               "  fails the start, except with --force when an engine answers there: it\n"
               "  is asked to shut down and this one takes the port.\n"
               "  Misbehaviour for supervisor tests (flags, or the environment when the\n"
               "  command line is not the test's to choose):\n"
               "    --never-healthy       ORLO_STUB_NEVER_HEALTHY=1   /health answers 503\n"
               "    --crash-after S       ORLO_STUB_CRASH_AFTER=S     exit with status 70 S\n"
               "                                                      seconds after the first\n"
               "                                                      answered /health\n"
               "                                                      (0: at once)\n"
               "    --refuse-arg ARG      ORLO_STUB_REFUSE_ARG=ARG    exit with status 64 when\n"
               "                                                      ARG is on the command line\n"
               "  The desktop RPC channel (--rpc-socket): ORLO_STUB_RPC_HANDSHAKE answers the\n"
               "  handshake normal, late:MS, version (2.0.0), malformed or silent;\n"
               "  ORLO_STUB_CONTROL_PORT fixes the control port when the command line is\n"
               "  the supervisor's. Control: POST /control/rpc/call, GET /control/rpc/state,\n"
               "  POST /control/rpc/close, /control/rpc/handshake, /control/rpc/raw.\n"
               "  orlo-stub zop --control-port N --daemon-url URL [...]: the voice mode\n"
               "  (orlo-stub zop --help).\n";
}

std::filesystem::path defaultDataDir()
{
    if (const char *home = std::getenv("ORLO_STUB_HOME"); home && *home)
        return home;
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "orlo-stub";
    const char *home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/nonexistent") / ".local/share/orlo-stub";
}

int defaultPort()
{
    // The application's test override points both sides at the same port.
    if (const char *port = std::getenv("VANTOR_ENGINE_PORT"); port && *port)
        return std::atoi(port);
    return 7533;
}

// Reads the misbehaviour knobs from the environment; flags override them.
void readEnvironmentKnobs(stub::Options &options)
{
    if (const char *value = std::getenv("ORLO_STUB_NEVER_HEALTHY");
        value && std::string(value) == "1")
        options.neverHealthy = true;
    if (const char *value = std::getenv("ORLO_STUB_CRASH_AFTER"); value && *value)
        options.crashAfterSeconds = std::atof(value);
    if (const char *value = std::getenv("ORLO_STUB_REFUSE_ARG"); value && *value)
        options.refusedArgument = value;
    if (const char *value = std::getenv("ORLO_STUB_CONTROL_PORT"); value && *value)
        options.controlPort = std::atoi(value);
    if (const char *value = std::getenv("ORLO_STUB_RPC_HANDSHAKE"); value && *value)
        options.rpcHandshake = value;
}

} // namespace

int main(int argc, char **argv)
{
    // The voice mode has a command line and routes of its own.
    if (argc > 1 && std::string(argv[1]) == "zop")
        return stub::runZopMode(argc, argv);
    stub::Options options;
    options.port = defaultPort();
    options.dataDir = defaultDataDir();
    readEnvironmentKnobs(options);
    // The engine's own arguments as given, without the knobs' values.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--refuse-arg" && arg != "--crash-after")
            arguments.push_back(arg);
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "daemon" || arg == "start")
            continue;
        if (arg == "--force")
            options.force = true;
        else if (arg == "--port")
            options.port = std::atoi(next().c_str());
        else if (arg == "--control-port")
            options.controlPort = std::atoi(next().c_str());
        else if (arg == "--data-dir")
            options.dataDir = next();
        else if (arg == "--rpc-socket")
            options.rpcSocket = next();
        else if (arg == "--rpc-pidfile")
            options.rpcPidfile = next();
        else if (arg == "--never-healthy")
            options.neverHealthy = true;
        else if (arg == "--crash-after")
            options.crashAfterSeconds = std::atof(next().c_str());
        else if (arg == "--refuse-arg")
            options.refusedArgument = next();
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::cerr << "orlo-stub: unknown argument " << arg << "\n";
            usage();
            return 2;
        }
    }

    if (!options.refusedArgument.empty()
        && std::find(arguments.begin(), arguments.end(), options.refusedArgument)
                != arguments.end()) {
        std::cerr << "orlo-stub: refusing argument " << options.refusedArgument << "\n";
        return 64;
    }
    if (options.crashAfterSeconds == 0.0) {
        std::cerr << "orlo-stub: crashing at once\n";
        return 70;
    }

    // Signals are taken by one thread with sigwait, so stopping the servers
    // never happens inside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    stub::StubEngine engine(options);
    if (!engine.bind()) {
        std::cerr << "orlo-stub: cannot bind 127.0.0.1:" << options.port
                  << " (in use; --force replaces only an engine)\n";
        return 1;
    }
    std::thread([&engine, signals] {
        int received = 0;
        sigwait(&signals, &received);
        engine.stop();
    }).detach();
    engine.run();
    return 0;
}
