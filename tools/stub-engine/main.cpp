#include "StubEngine.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace {

void usage()
{
    std::cerr << "usage: orlo-stub [daemon start] [--force] [--port N] [--control-port N]\n"
                 "                 [--data-dir DIR] [--rpc-socket PATH] [--rpc-pidfile PATH]\n"
                 "  --port 0 and --control-port 0 pick free ports; the chosen ports are\n"
                 "  printed as \"orlo-stub: listening port=N control_port=M\".\n";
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

} // namespace

int main(int argc, char **argv)
{
    stub::Options options;
    options.port = defaultPort();
    options.dataDir = defaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::cerr << "orlo-stub: unknown argument " << arg << "\n";
            usage();
            return 2;
        }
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
        std::cerr << "orlo-stub: cannot bind 127.0.0.1:" << options.port << "\n";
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
