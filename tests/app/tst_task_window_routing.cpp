/*
 * Checks, with real QWindow objects and a clock moved by hand, how a request for the main window
 * travels: a command, link or click hands it over, the window is shown or opened, and after a
 * delay the request is posted as a notification. Task requests also wait in a box meanwhile, so a
 * consumer that starts late can still pick them up. Tests that need the router build their own
 * Shell, but the notification object is one shared instance, so spies and consumers attach to it
 * for the length of a test. A routing test creates the window, then the consumer or spy, then
 * issues the command and settles the shell. Window lookup takes no argument, so its result depends
 * on which QWindow objects exist at that moment.
 */
#include "app/shell/AppVoiceActions.h"
#include "app/shell/NewSessionPayload.h"
#include "app/shell/NotificationBadgeCenter.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/TaskWindowCoordinator.h"
#include "app/shell/WindowCoordination.h"
#include "app/updates/UpdaterViewModel.h"
#include "platform/AppNotifications.h"
#include "platform/Defaults.h"
#include "support/FakeUpdateBackend.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace vantor;
using namespace vantor::app;
using Intent = TaskWindowRequest::Intent;

namespace {

// The window's consumer of requests: takes what waits in the box when it
// starts, then every notification, each id once.
class Consumer
{
public:
    // Keeps a reference only, so the coordinator must outlive the consumer; the tests declare the
    // Shell first for that reason.
    Consumer(TaskWindowCoordinator &tasks)
        : m_tasks(tasks)
    {
    }
    // Drains the box before connecting. Nothing returns to the event loop between the two steps,
    // so no delayed request can be posted in the gap.
    void start()
    {
        for (const TaskWindowRequest &request : m_tasks.pendingBox().takeAll())
            accept(request);
        // The shared notification object outlives the consumer. Naming m_context as receiver ends
        // the connection when the consumer is destroyed, so the lambda is not called later with a
        // dangling this.
        QObject::connect(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdTaskWindowRequest, &m_context,
                         [this](const QVariant &object) {
                             // A notification whose object does not convert to a request is
                             // ignored.
                             if (auto request = TaskWindowRequest::fromNotification(object))
                                 accept(*request);
                         });
    }
    // The same request can come from the box and again as a notification; the id decides, so the
    // second arrival returns early.
    void accept(const TaskWindowRequest &request)
    {
        if (m_seen.contains(request.id))
            return;
        m_seen.insert(request.id);
        // A request that came by notification may still lie in the box. Left there, it would be
        // handed out again to the next consumer that starts. For a request just drained, clearing
        // finds no match and changes nothing.
        m_tasks.pendingBox().clear(request.id);
        handled.append(request);
    }
    QList<TaskWindowRequest> handled;

private:
    TaskWindowCoordinator &m_tasks;
    // Belongs to one consumer: a second Consumer starts with no memory of what the first one
    // handled.
    QSet<QUuid> m_seen;
    // Declared last so that it is destroyed first, which cuts the connection before the other
    // members go.
    QObject m_context;
};

// Everything the router needs, on a manual clock.
struct Shell
{
    // Declaration order matters from here to the end of the struct: members are built top to
    // bottom and later ones take references to earlier ones, defaults needing dir, background
    // needing defaults, and commands needing background, windows and tasks.
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(u"defaults.ini"_qs)};
    platform::ManualClock clock;
    // Records policies in the order they were requested, so a test can check both how many there
    // were and which.
    QList<ActivationPolicy> policies;
    int activations = 0;
    // Both callbacks capture this, so a Shell must stay at the address where it was built.
    BackgroundModeManager background {defaults, [this](ActivationPolicy p) { policies.append(p); },
                                      [this] { ++activations; }, true};
    MainWindowCoordinator windows {clock};
    TaskWindowCoordinator tasks {background, windows, platform::AppNotifications::shared()};
    ShellCommands commands {background, windows, tasks};

    // The next turn of the event loop, then `ms` on the clock.
    void settle(qint64 ms)
    {
        // Work queued for the next turn has to run first, because a delay it starts counts from
        // that moment. Moving the clock first would spend the time before the delay exists.
        QCoreApplication::processEvents();
        clock.advance(ms);
    }
};

// The window is returned hidden, as a new QWindow is, which stands for a window the person has
// closed. The caller owns it, and destroying it takes it out of window lookup.
std::unique_ptr<QWindow> makeMainWindow()
{
    auto window = std::make_unique<QWindow>();
    window->setProperty("windowIdentifier", mainWindowIdentifier);
    window->resize(400, 300);
    return window;
}

TaskWindowRequest request(Intent intent)
{
    return TaskWindowRequest::make(intent);
}

} // namespace

// Qt Test runs the private slots as test cases; a slot with the suffix _data fills the rows for
// the slot of the same name, which then runs once per row.
class TestTaskWindowRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The box: first in, first out, each id once, cleared by id.
    void boxKeepsWaitingRequestsInOrder_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("waiting");
        // Letters are requests; "+a" puts a, "-a" clears a, "<" takes the oldest.
        QTest::newRow("newest does not replace oldest") << u"+a +b"_qs << u"ab"_qs;
        // Putting a again neither adds an entry nor moves it behind b, so the result is ab and not
        // ba.
        QTest::newRow("same id kept once, in its place") << u"+a +b +a"_qs << u"ab"_qs;
        QTest::newRow("clear matching removes only that one") << u"+a +b +c -b"_qs << u"ac"_qs;
        // The letter z gets its own request when first mentioned, so its id cannot match the one
        // for a.
        QTest::newRow("clear with another id leaves the box") << u"+a -z"_qs << u"a"_qs;
        QTest::newRow("clear on an empty box") << u"-a"_qs << u""_qs;
        QTest::newRow("take gives the oldest") << u"+a +b <"_qs << u"b"_qs;
    }

    void boxKeepsWaitingRequestsInOrder()
    {
        QFETCH(QString, script);
        QFETCH(QString, waiting);
        QHash<QChar, TaskWindowRequest> byLetter;
        // Creates the request on first mention of a letter and returns the same one afterwards, so
        // "+a" twice carries one id. The reference points into the hash and is used at once,
        // before another insertion could move the entries.
        auto of = [&](QChar letter) -> const TaskWindowRequest & {
            if (!byLetter.contains(letter))
                byLetter.insert(letter, request(Intent::openTasks));
            return byLetter[letter];
        };
        PendingTaskRequestBox box;
        // Empty parts are skipped, so step[0] exists. The letter at step[1] is read only for + and
        // -, since "<" is a single character.
        for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step[0] == u'+')
                box.put(of(step[1]));
            else if (step[0] == u'-')
                box.clear(of(step[1]).id);
            else
                box.take();
        }
        QString actual;
        // Translates ids back to letters. The order comes from takeAll, not from the hash, as one
        // letter matches each request: "+a +b +c -b" leaves a and c, giving "ac".
        for (const TaskWindowRequest &r : box.takeAll()) {
            for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
                if (it.value().id == r.id)
                    actual += it.key();
            }
        }
        QCOMPARE(actual, waiting);
        // takeAll must hand over the contents, not copy them.
        QVERIFY(box.isEmpty());
    }

    void boxIsBounded()
    {
        PendingTaskRequestBox box;
        QList<TaskWindowRequest> all;
        // Two more than fit, so that dropping happens twice.
        for (int i = 0; i < PendingTaskRequestBox::capacity + 2; ++i)
            all.append(request(Intent::openTasks));
        // One call covers one message, and an expected message that does not arrive fails the
        // test. Two dropped requests therefore need two calls.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pending request dropped"_qs));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pending request dropped"_qs));
        for (const auto &r : all)
            box.put(r);
        QCOMPARE(box.size(), PendingTaskRequestBox::capacity);
        // The oldest entries make room: with indices 0 and 1 dropped, index 2 is now at the head.
        QCOMPARE(box.pending()->id, all.at(2).id);
    }

    // The window exists but was closed (hidden): it is shown again and the
    // request handled once although it is both parked and posted.
    void closedWindowIsReopenedAndRequestHandledOnce()
    {
        Shell shell;
        auto window = makeMainWindow();
        Consumer consumer(shell.tasks);
        consumer.start();
        const TaskWindowRequest r = request(Intent::openTasks);
        shell.tasks.open(r);
        // The policy is requested within open itself, before the event loop has run.
        QCOMPARE(shell.policies.size(), 1);
        QVERIFY(shell.policies.at(0) == ActivationPolicy::regular);
        QCOMPARE(consumer.handled.size(), 0);
        // One millisecond short of the delay: the window is already shown and the app activated,
        // but the request is still held back.
        shell.settle(MainWindowCoordinator::raisedDelayMs - 1);
        QVERIFY(window->isVisible());
        QCOMPARE(shell.activations, 1);
        QCOMPARE(consumer.handled.size(), 0);
        // Reaches the delay exactly, which must be enough to post the request.
        shell.clock.advance(1);
        QCOMPARE(consumer.handled.size(), 1);
        QCOMPARE(consumer.handled.at(0).id, r.id);
        // The box is empty because the consumer cleared the id on accepting it.
        QVERIFY(shell.tasks.pendingBox().isEmpty());
    }

    // The wait before a request is handled lets a raise take effect; a
    // window already in front with the keyboard (the person clicked its New
    // Task button) waits for nothing: the request follows on the next turn.
    void requestWaitsOnlyForAWindowToComeToTheFront_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("closed") << u"closed"_qs << MainWindowCoordinator::raisedDelayMs;
        QTest::newRow("minimised") << u"minimised"_qs << MainWindowCoordinator::raisedDelayMs;
        QTest::newRow("in front") << u"in front"_qs << qint64(0);
    }
    void requestWaitsOnlyForAWindowToComeToTheFront()
    {
        QFETCH(QString, state);
        QFETCH(qint64, wait);
        Shell shell;
        auto window = makeMainWindow();
        // The "closed" row needs no branch, since the window starts hidden.
        if (state == u"minimised") {
            window->showMinimized();
        } else if (state == u"in front") {
            window->show();
            window->requestActivate();
            // Activation is asynchronous, so the test waits until the window really has the focus;
            // otherwise the "in front" row could start in the wrong state.
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        }
        // Ties the row's expected wait to the state just set up: zero is right only for a window
        // that counts as in front.
        QCOMPARE(MainWindowCoordinator::isInFront(window.get()), wait == 0);
        Consumer consumer(shell.tasks);
        consumer.start();
        shell.tasks.open(request(Intent::newSession));
        // With a wait of zero there is no earlier moment to check, and wait - 1 would be negative.
        if (wait > 0) {
            shell.settle(wait - 1);
            QCOMPARE(consumer.handled.size(), 0);
        }
        // Completes the wait to the millisecond, wait - 1 plus 1. For zero, a single turn of the
        // event loop must do.
        shell.settle(wait > 0 ? 1 : 0);
        QCOMPARE(consumer.handled.size(), 1);
        QVERIFY(window->isVisible());
        QVERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
    }

    // No window at all: it is opened through openMainWindow, and requests
    // made meanwhile all reach a consumer that starts only after they were
    // posted, in the order they were made.
    void requestsMadeWhileWindowIsGoneAreNotLost()
    {
        Shell shell;
        std::unique_ptr<QWindow> window;
        int opened = 0;
        // Stands in for the app's way of creating the window and counts the calls. The window
        // variable is captured by reference and keeps the new window alive until the test ends.
        shell.windows.openMainWindow = [&] {
            ++opened;
            window = makeMainWindow();
        };
        const TaskWindowRequest first = request(Intent::resumeSession);
        const TaskWindowRequest second = request(Intent::newSession);
        shell.tasks.open(first);
        shell.tasks.open(second);
        // Both requests are parked at once, before any window exists.
        QCOMPARE(shell.tasks.pendingBox().size(), 2);
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdTaskWindowRequest);
        shell.settle(MainWindowCoordinator::openedDelayMs);
        // Two requests made before the window is there lead to one opening, not two.
        QCOMPARE(opened, 1);
        // Both were posted with only the spy listening, so the box is now the sole place the
        // consumer can get them from.
        QCOMPARE(posted.count(), 2);

        Consumer consumer(shell.tasks);
        consumer.start();
        // No settle is needed here: start hands over the parked requests directly.
        QCOMPARE(consumer.handled.size(), 2);
        QCOMPARE(consumer.handled.at(0).id, first.id);
        QCOMPARE(consumer.handled.at(1).id, second.id);
    }

    void showMainWindowWithoutAnyWindowStillContinues()
    {
        // No QWindow exists and openMainWindow is not set, yet the continuation must still run
        // after the longer path's delay, so callers are not left waiting.
        Shell shell;
        bool continued = false;
        shell.windows.showMainWindow([&] { continued = true; });
        // The event loop is not run first, so the delay has to count from the call itself.
        shell.clock.advance(MainWindowCoordinator::openedDelayMs - 1);
        QVERIFY(!continued);
        shell.clock.advance(1);
        QVERIFY(continued);
    }

    void minimisedWindowIsRestored()
    {
        Shell shell;
        auto window = makeMainWindow();
        window->show();
        window->setWindowStates(Qt::WindowMinimized);
        // The result is checked without running the event loop: raising restores the window before
        // it returns.
        QVERIFY(shell.windows.raiseMainWindow());
        QVERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
        QVERIFY(window->isVisible());
    }

    // Panels never count as the main window; an ordinary window does when
    // no window carries the identifier.
    void panelsNeverCountAsMainWindow()
    {
        QWindow panel;
        panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        // Excluded for refusing the focus, although its type is an ordinary window; the panel
        // above is excluded as a tool window.
        QWindow quick;
        quick.setFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
        // Also shows that no window from an earlier test is still around, since one would be found
        // here.
        QCOMPARE(MainWindowCoordinator::findMainWindow(), nullptr);
        // Found without being shown, so lookup covers hidden windows too.
        QWindow ordinary;
        QCOMPARE(MainWindowCoordinator::findMainWindow(), &ordinary);
        // The identifier wins over the ordinary window, even though this one was created later.
        auto main = makeMainWindow();
        QCOMPARE(MainWindowCoordinator::findMainWindow(), main.get());
    }

    void keepRunningInTrayDefaultsToTrue()
    {
        // The settings file lies in a fresh temporary directory, so the first check reads the
        // default and not a stored value.
        Shell shell;
        QVERIFY(shell.background.hideDockWhenWindowClosed());
        // The manager was built before this write and must still report the new value.
        shell.defaults.setValue(u"hideDockWhenWindowClosed"_qs, false);
        QVERIFY(!shell.background.hideDockWhenWindowClosed());
    }

    void menuCommandsRouteTheirRequests()
    {
        Shell shell;
        auto window = makeMainWindow();
        Consumer consumer(shell.tasks);
        consumer.start();
        // Three requests go out before the event loop runs, and one settle must deliver them all
        // in the order of the calls.
        shell.commands.newTask();
        shell.commands.openTasks();
        shell.tasks.openNewSessionWithAgent(u"writer"_qs);
        shell.settle(MainWindowCoordinator::raisedDelayMs);
        QCOMPARE(consumer.handled.size(), 3);

        const TaskWindowRequest &newTask = consumer.handled.at(0);
        QVERIFY(newTask.intent == Intent::newSession);
        QVERIFY(newTask.newSessionInput);
        // A new task carries an input with an empty payload, whereas opening the tasks, checked
        // below, carries no input at all.
        QCOMPARE(newTask.newSessionInput->payload, NewSessionPayload {});
        QVERIFY(newTask.newSessionInput->attachments.isEmpty());
        QVERIFY(!newTask.newSessionInput->contentBlocks);
        QVERIFY(newTask.sessionScope == SessionScope::unknown());

        QVERIFY(consumer.handled.at(1).intent == Intent::openTasks);
        QVERIFY(!consumer.handled.at(1).newSessionInput);

        // Comparing the whole payload shows that the agent name is set and that the other fields
        // keep their defaults.
        NewSessionPayload agentOnly;
        agentOnly.agentName = u"writer"_qs;
        QCOMPARE(consumer.handled.at(2).newSessionInput->payload, agentOnly);
    }

    void commandsPostTheirNotifications()
    {
        Shell shell;
        auto &notifications = platform::AppNotifications::shared();
        QSignalSpy palette(&notifications, &platform::AppNotifications::vdCommandPalette);
        QSignalSpy settings(&notifications, &platform::AppNotifications::vdOpenSettings);
        shell.commands.commandPalette();
        shell.commands.openSettings();
        // These commands post at once; neither the event loop nor the clock is moved here.
        QCOMPARE(palette.count(), 1);
        QCOMPARE(settings.count(), 1);
        // The settings notification is posted with an invalid QVariant as its object, meaning that
        // it carries nothing.
        QVERIFY(!settings.at(0).at(0).value<QVariant>().isValid());
        QVERIFY(!shell.commands.canCheckForUpdates());
    }

    // "Check for Updates…" is available while the update model can start a
    // check, asks it for one, and is unavailable again without the model.
    void checkForUpdatesFollowsTheUpdater()
    {
        Shell shell;
        auto backend = std::make_unique<test::FakeUpdateBackend>();
        // Taken before the move below gives the backend to the updater. The pointer is good only
        // while the updater lives.
        test::FakeUpdateBackend *fake = backend.get();
        fake->canCheck = false;
        UpdaterViewModel updater(std::move(backend));
        QSignalSpy changes(&shell.commands, &ShellCommands::canCheckForUpdatesChanged);
        shell.commands.setUpdater(&updater);
        QVERIFY(!shell.commands.canCheckForUpdates());
        // While no check can be started, the command must not reach the backend.
        shell.commands.checkForUpdates();
        QVERIFY(!fake->calls.contains(u"background"_qs));

        // Changing the field alone tells nobody; the signal on the next line makes the updater
        // look again.
        fake->canCheck = true;
        Q_EMIT fake->canCheckForUpdatesChanged();
        // The new state may pass through the event loop on its way, so the condition is polled and
        // not tested once.
        QTRY_VERIFY_WITH_TIMEOUT(shell.commands.canCheckForUpdates(), 20000);
        // The spy was attached before setUpdater, so changes from that call count too. The lower
        // bound leaves room for extra signals.
        QVERIFY(changes.size() >= 2);
        shell.commands.checkForUpdates();
        // Downloads are automatic: a background check the banner reports.
        QCOMPARE(fake->calls.count(u"background"_qs), 1);

        // The updater is declared after the shell and destroyed before it, so it is detached while
        // still alive. The count below stays at 1 because the command no longer reaches the
        // backend.
        shell.commands.setUpdater(nullptr);
        QVERIFY(!shell.commands.canCheckForUpdates());
        shell.commands.checkForUpdates();
        QCOMPARE(fake->calls.count(u"background"_qs), 1);
    }

    void newSessionInputFromNotification_data()
    {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<NewSessionPayload>("payload");
        // Auto-send without a prompt is an odd combination, but it has to come through unchanged
        // and not be reset.
        NewSessionPayload autoSendWithoutPrompt;
        autoSendWithoutPrompt.autoSend = true;
        QTest::newRow("payload") << QVariant::fromValue(autoSendWithoutPrompt)
                                 << autoSendWithoutPrompt;
        // An absent object and one of another type, as in the next row, both give the default
        // payload and no error.
        QTest::newRow("nothing") << QVariant() << NewSessionPayload {};
        QTest::newRow("wrong type") << QVariant(u"prompt"_qs) << NewSessionPayload {};
    }

    void newSessionInputFromNotification()
    {
        QFETCH(QVariant, object);
        QFETCH(NewSessionPayload, payload);
        const NewSessionInput input = NewSessionInput::fromNotification(object);
        QCOMPARE(input.payload, payload);
        QVERIFY(input.attachments.isEmpty());
        QVERIFY(!input.contentBlocks);
    }

    void deepLinkArrivesAfterTheWindowIsShown()
    {
        Shell shell;
        auto window = makeMainWindow();
        QSignalSpy links(&platform::AppNotifications::shared(),
                         &platform::AppNotifications::vdDeepLink);
        // A foreign scheme is refused with false and posts nothing, which the link count of 1 at
        // the end confirms.
        QVERIFY(!shell.commands.openURL(QUrl(u"https://example.com"_qs)));
        QVERIFY(shell.commands.openURL(QUrl(u"quillmar://dashboard"_qs)));
        // Only the event loop runs here, not the clock, so the window is visible while the link is
        // still held back.
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        QCOMPARE(links.count(), 0);
        shell.clock.advance(MainWindowCoordinator::raisedDelayMs);
        QCOMPARE(links.count(), 1);
        QCOMPARE(links.at(0).at(0).toUrl(), QUrl(u"quillmar://dashboard"_qs));
    }

    void instanceMessageOpensLinksOrTheWindow_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("links");
        QTest::newRow("links") << ShellCommands::instanceMessage(
                {u"quillmar://a"_qs, u"quillmar://b"_qs})
                               << 2;
        // A message without links is still a valid one: it asks for the window only.
        QTest::newRow("no links") << ShellCommands::instanceMessage({}) << 0;
        // The hex escape ends at the g, which is not a hex digit. Text starting with a to f would
        // be read as part of the byte.
        QTest::newRow("unreadable") << QByteArray("\x01garbage") << 0;
        // Readable JSON whose entries are no usable links, one with another scheme and one a
        // number. They are skipped without the warning of the row above.
        QTest::newRow("foreign scheme inside")
                << QByteArray("{\"urls\":[\"file:///etc/passwd\", 5]}") << 0;
    }

    void instanceMessageOpensLinksOrTheWindow()
    {
        QFETCH(QByteArray, message);
        QFETCH(int, links);
        Shell shell;
        auto window = makeMainWindow();
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdDeepLink);
        // The leading byte occurs only in the unreadable row, the one that must log the warning.
        if (message.startsWith('\x01'))
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"instance message unreadable"_qs));
        shell.commands.handleInstanceMessage(message);
        shell.settle(MainWindowCoordinator::raisedDelayMs);
        // The window comes up in every row, whether the message held links, none, or could not be
        // read.
        QVERIFY(window->isVisible());
        QCOMPARE(posted.count(), links);
    }

    void notificationClickRoutes_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        // Held as an int so that -1 can mean that no request is expected.
        QTest::addColumn<int>("intent");
        QTest::addColumn<QString>("sessionID");
        QTest::addColumn<QString>("agent");
        QTest::newRow("session of an agent")
                << NotificationBadgeCenter::makeUserInfo(u"s-1"_qs, u"writer"_qs, u"approval"_qs)
                << int(Intent::resumeSession) << u"s-1"_qs << u"writer"_qs;
        QTest::newRow("application")
                << QVariantMap {{u"scope"_qs, u"app"_qs}} << -1 << QString() << QString();
        // An id of blanks counts as no id, so the click opens the tasks instead of resuming a
        // session.
        QTest::newRow("nothing usable") << QVariantMap {{u"sessionID"_qs, u"  "_qs}}
                                        << int(Intent::openTasks) << QString() << QString();
        // "sessionId" as well, when "sessionID" is absent.
        QTest::newRow("application with a sessionId")
                << QVariantMap {{u"scope"_qs, u"app"_qs}, {u"sessionId"_qs, u"s-1"_qs}} << -1
                << QString() << QString();
        // A line break counts as blank too.
        QTest::newRow("sessionId of blanks") << QVariantMap {{u"sessionId"_qs, u" \n "_qs}}
                                             << int(Intent::openTasks) << QString() << QString();
        QTest::newRow("sessionId of an agent")
                << QVariantMap {{u"sessionId"_qs, u"s-2"_qs}, {u"agent"_qs, u"writer"_qs}}
                << int(Intent::resumeSession) << u"s-2"_qs << u"writer"_qs;
    }

    void notificationClickRoutes()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(int, intent);
        QFETCH(QString, sessionID);
        QFETCH(QString, agent);
        Shell shell;
        auto window = makeMainWindow();
        Consumer consumer(shell.tasks);
        consumer.start();
        NotificationBadgeCenter badge(shell.clock, [] { return false; }, {});
        shell.commands.routeNotificationClick(userInfo, badge);
        shell.settle(MainWindowCoordinator::raisedDelayMs);
        // Checked before the early return, as a click for the application must also show the
        // window.
        QVERIFY(window->isVisible());
        if (intent < 0) {
            QCOMPARE(consumer.handled.size(), 0);
            return;
        }
        QCOMPARE(consumer.handled.size(), 1);
        const TaskWindowRequest &r = consumer.handled.at(0);
        QCOMPARE(int(r.intent), intent);
        // An absent id is compared as an empty string, which is why the rows without a session
        // hold QString().
        QCOMPARE(r.sessionID.value_or(QString()), sessionID);
        QCOMPARE(r.sessionScope.agentName(), agent);
    }

    // The voice process's requests: the window to the front (opened when it
    // is gone), an empty new conversation, the settings once the window is
    // up, and the active window hidden.
    void voiceRequestsReachTheWindow()
    {
        Shell shell;
        AppVoiceActions actions(shell.background, shell.windows);
        std::unique_ptr<QWindow> window;
        shell.windows.openMainWindow = [&] { window = makeMainWindow(); };
        QSignalSpy settings(&platform::AppNotifications::shared(),
                            &platform::AppNotifications::vdOpenSettings);
        actions.openSettings();
        // Requested during the call, before the window has been opened.
        QCOMPARE(shell.policies, QList<ActivationPolicy> {ActivationPolicy::regular});
        // The window is created early in the wait, but the settings notification must wait for the
        // full delay.
        shell.settle(MainWindowCoordinator::openedDelayMs - 1);
        QVERIFY(window);
        QCOMPARE(settings.count(), 0);
        shell.settle(1);
        QCOMPARE(settings.count(), 1);
        QVERIFY(!settings.at(0).at(0).isValid());

        QSignalSpy sessions(&platform::AppNotifications::shared(),
                            &platform::AppNotifications::vdNewSession);
        // Posted immediately, with no settle in between.
        actions.newConversation();
        QCOMPARE(sessions.count(), 1);
        QCOMPARE(sessions.at(0).at(0).value<NewSessionPayload>(), NewSessionPayload {});

        actions.showMainWindow();
        shell.settle(MainWindowCoordinator::raisedDelayMs);
        // Counts from the start of the test, so it includes the activation made while the settings
        // were opened.
        QCOMPARE(shell.activations, 2);
        QVERIFY(window->isVisible());
        actions.hideKeyWindow(); // nothing has the focus offscreen: no effect, no crash
    }
};

int main(int argc, char **argv)
{
    // Has to exist before any QWindow is created, so it comes ahead of the tests.
    QGuiApplication app(argc, argv);
    TestTaskWindowRouting test;
    // qExec returns a nonzero value when tests fail, which becomes the exit code of the process.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_task_window_routing.moc"
