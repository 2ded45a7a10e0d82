#include "StubCloud.h"

#include <cstdlib>
#include <iostream>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>

namespace {

void usage()
{
    std::cerr << "usage: morvane-stub --cert FILE --key FILE [--port N] [--control-port N]\n"
                 "  Serves the cloud's routes over HTTPS on 127.0.0.1 with the given\n"
                 "  certificate and key (PEM), and a plain-HTTP test-control port.\n"
                 "  Port 0 (the default) picks a free port; the chosen ports are printed\n"
                 "  as \"morvane-stub: listening port=N control_port=M\".\n";
}

} // namespace

int main(int argc, char **argv)
{
    stubcloud::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port")
            options.port = std::atoi(next().c_str());
        else if (arg == "--control-port")
            options.controlPort = std::atoi(next().c_str());
        else if (arg == "--cert")
            options.certFile = next();
        else if (arg == "--key")
            options.keyFile = next();
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::cerr << "morvane-stub: unknown argument " << arg << "\n";
            usage();
            return 2;
        }
    }
    if (options.certFile.empty() || options.keyFile.empty()) {
        usage();
        return 2;
    }

    // Signals are taken by one thread with sigwait, so stopping the servers
    // never happens inside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A test that dies leaves no stand-in behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    stubcloud::StubCloud cloud(options);
    if (!cloud.bind()) {
        std::cerr << "morvane-stub: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }
    std::thread([&cloud, signals] {
        int received = 0;
        sigwait(&signals, &received);
        cloud.stop();
    }).detach();
    cloud.run();
    return 0;
}
