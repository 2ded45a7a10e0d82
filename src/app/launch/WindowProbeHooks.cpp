#include "app/launch/WindowProbeHooks.h"

#include "app/shell/TaskWindowCoordinator.h"
#include "core/WindowProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <unistd.h>

namespace vantor::app {

namespace {

// "clicked" once a click's release has been delivered to the window (and
// whatever it started has run its first turn): a benchmark clicking a
// button that may not be there yet sends its next try only then.
class ClickMarks final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(
                    watched, [] { windowprobe::mark("clicked"); }, Qt::QueuedConnection);
        return false;
    }
};

// Composer keys taken so far (GUI thread), and the count the frame being
// drawn holds (read at its synchronisation, while the GUI thread waits).
std::atomic<qint64> composerKeys {0};

// A frame's time: from the scene graph's synchronisation to the swap.
void watchFrames(QQuickWindow *window)
{
    if (window->property("vdProbeWatched").toBool())
        return;
    window->setProperty("vdProbeWatched", true);
    auto start = std::make_shared<std::atomic<qint64>>(0);
    auto keysSynced = std::make_shared<std::atomic<qint64>>(0);
    auto keysDrawn = std::make_shared<qint64>(0); // the render thread's alone
    QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [start, keysSynced] {
                start->store(windowprobe::nowNs());
                keysSynced->store(composerKeys.load());
            },
            Qt::DirectConnection);
    QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [start, keysSynced, keysDrawn] {
                const qint64 began = start->exchange(0);
                windowprobe::markOnce("first-frame");
                if (began > 0)
                    windowprobe::mark("frame",
                                      QByteArray::number((windowprobe::nowNs() - began) / 1000));
                const qint64 keys = keysSynced->load();
                if (keys > *keysDrawn) {
                    *keysDrawn = keys;
                    windowprobe::mark("key-drawn", QByteArray::number(keys));
                }
            },
            Qt::DirectConnection);
    window->installEventFilter(new ClickMarks(window));
    windowprobe::mark("window");
}

void watchWindows(QQmlApplicationEngine &engine)
{
    for (QObject *root : engine.rootObjects()) {
        if (auto *window = qobject_cast<QQuickWindow *>(root))
            watchFrames(window);
    }
}

void runCommand(const QByteArray &line, const SidebarProbe &sidebar)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.isEmpty())
        return;
    // Only plain ids and names: the commands never carry a path or a query.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,128}$"));
    const QString argument = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    if (words[0] == "open" && plain.match(argument).hasMatch()) {
        windowprobe::mark("open", words[1]);
        TaskWindowCoordinator::shared().open(
                TaskWindowRequest::resumeSession(argument, SessionScope::defaultScope()));
    } else if (words[0] == "press" && plain.match(argument).hasMatch()) {
        windowprobe::mark("press", words[1]);
        if (sidebar.press)
            sidebar.press(argument);
    } else if (words[0] == "click" && plain.match(argument).hasMatch()) {
        windowprobe::mark("open", words[1]);
        if (sidebar.click)
            sidebar.click(argument);
    } else if ((words[0] == "stream" || words[0] == "stream-md")
               && plain.match(argument).hasMatch()) {
        // The stand-in engine answers these prompts with the benchmark's
        // 2,000-delta replies: plain words, or markdown at a typist's pace.
        windowprobe::mark("stream", words[1]);
        TaskWindowRequest request =
                TaskWindowRequest::resumeSession(argument, SessionScope::defaultScope());
        request.autoSendText = words[0] == "stream" ? QStringLiteral("[bench-stream] go")
                                                    : QStringLiteral("[bench-stream-md] go");
        TaskWindowCoordinator::shared().open(request);
    } else if (words[0] == "home") {
        windowprobe::mark("home");
        TaskWindowCoordinator::shared().open(
                TaskWindowRequest::make(TaskWindowRequest::Intent::openHome));
    } else if (words[0] == "mark" && plain.match(argument).hasMatch()) {
        windowprobe::mark("sample", words[1]);
    }
}

} // namespace

void noteComposerKey()
{
    if (windowprobe::enabled())
        composerKeys.fetch_add(1);
}

void installWindowProbeHooks(QQmlApplicationEngine &engine, SidebarProbe sidebar)
{
    if (!windowprobe::enabled())
        return;
    windowprobe::mark("qml-loaded");
    watchWindows(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine,
                     [&engine] { watchWindows(engine); });

    // A stall: the GUI thread came back to a 10 ms timer more than 20 ms late.
    auto *heartbeat = new QTimer(&engine);
    heartbeat->setTimerType(Qt::PreciseTimer);
    heartbeat->setInterval(10);
    auto last = std::make_shared<qint64>(windowprobe::nowNs());
    QObject::connect(heartbeat, &QTimer::timeout, heartbeat, [last] {
        const qint64 now = windowprobe::nowNs();
        const qint64 lateUs = (now - *last) / 1000 - 10000;
        *last = now;
        if (lateUs > 20000)
            windowprobe::mark("stall", QByteArray::number(lateUs));
    });
    heartbeat->start();

    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &engine);
    auto pending = std::make_shared<QByteArray>();
    const auto readLines = [input, pending, sidebar = std::move(sidebar)] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input->setEnabled(false); // the driver went away
            return;
        }
        pending->append(buffer, qsizetype(got));
        // A line longer than any command is dropped whole.
        if (pending->size() > 4096 && !pending->contains('\n'))
            pending->clear();
        qsizetype end = 0;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QByteArray line = pending->left(end);
            pending->remove(0, end + 1);
            runCommand(line, sidebar);
        }
    };
    QObject::connect(input, &QSocketNotifier::activated, input, readLines);
}

} // namespace vantor::app
