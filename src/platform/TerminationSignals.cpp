#include "platform/TerminationSignals.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

VANTOR_DEFINE_LOG(lcSignals, "signals")

int wakeFds[2] = {-1, -1};

// Only async-signal-safe work here: one byte down the pipe; the event loop
// does the rest.
void onSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] const auto written = ::write(wakeFds[0], &byte, 1);
}

} // namespace

void quitOnTerminationSignals()
{
    if (wakeFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0) {
        qCWarning(lcSignals).noquote()
                << LogLine(u"signals"_qs, u"cannot watch termination signals"_qs).text();
        return;
    }
    auto *notifier =
            new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    // Asked again until the application's main loop has ended: a quit that
    // comes while the start still runs a short event loop of its own (before
    // the main loop) ends only that loop, and the main loop, begun after it,
    // would run on and keep the engine it started.
    auto *again = new QTimer(notifier);
    again->setInterval(100);
    QObject::connect(again, &QTimer::timeout, notifier, [] { QCoreApplication::quit(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, again,
                     &QTimer::stop);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [again] {
        char byte = 0;
        while (::read(wakeFds[1], &byte, 1) == 1) {
            qCInfo(lcSignals).noquote() << LogLine(u"signals"_qs, u"quitting on signal"_qs)
                                                   .kv(u"signal", qint64(byte))
                                                   .text();
        }
        QCoreApplication::quit();
        again->start();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace vantor::platform
