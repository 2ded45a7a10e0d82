// The window-shot pill's controller over a fake desktop, a fake pill window,
// a scripted engine and a manual clock: where the pill goes, the six
// attempts at finding the window, following it and hiding on the third
// miss, the client windows read into the picker's records, and the capture:
// its outcomes, one at a time, and a capture that outlives its showing.

#include "app/quickpanel/WindowShotController.h"
#include "engine/records/DaemonClientError.h"
#include "platform/StackedWindows.h"

#include <QTest>

#include <qcorotimer.h>

#include <cstring>

using namespace vantor;
using namespace vantor::app;

namespace {

// Stands in for the pill's window and keeps what the controller last set, so a test reads fields
// instead of looking at a screen. The origin counts upward from the bottom of the primary screen,
// while window frames in these tests count downward from its top.
class FakePill final : public WindowShotPillSurface
{
public:
    QString appName;
    bool hasIcon = false;
    QPointF origin;
    bool visible = false;
    // The click handler the controller handed to makePill; calling it plays a click on the pill.
    std::function<void()> onTap;

    void setContent(const QString &name, const QImage &icon) override
    {
        appName = name;
        // A null image means the application has no icon. The flag has to fall back to false as
        // well, because one pill is reused for several applications.
        hasIcon = !icon.isNull();
    }
    // The expected origins in these tests follow from the window's corner and the screen's height;
    // none of them is worked out from this size.
    QSizeF size() const override { return {190, 34}; }
    void setFrameOrigin(QPointF o) override { origin = o; }
    void orderFrontRegardless() override { visible = true; }
    void orderOut() override { visible = false; }
    std::optional<std::uint32_t> windowId() const override { return 0x900001; }
};

// Answers each capture with the next scripted outcome; a held answer waits
// until released.
class ScriptedEngine final : public QuickPanelEngine
{
public:
    enum class Outcome { image, denied, notFound, failed, down };
    // Taken from the front, one per capture. Once the list is empty a capture succeeds, so a test
    // can script just the first answer and still have the next click deliver a picture.
    QList<Outcome> outcomes;
    int captures = 0;
    int permissions = 0;
    bool permissionFails = false;
    bool hold = false;
    // Set by a held capture when it starts waiting. It refers to a local of that very call, so it
    // may be called only while that call still waits; a test that holds twice clears it in
    // between.
    std::function<void()> release;

    QCoro::Task<QList<DaemonAgent>> listAgents() override { co_return {}; }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        // Counted before the hold, so a test can tell how many requests reached the engine while
        // the first is still unanswered.
        ++captures;
        if (hold) {
            // The flag lives in the coroutine's frame and so survives each suspension. Sleeping
            // between looks hands control back to the event loop; a plain loop would block the
            // thread on which the test has to call release.
            bool released = false;
            release = [&released] { released = true; };
            while (!released)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        // Taken after the hold, so what counts is the script at the moment of release.
        const Outcome outcome = outcomes.isEmpty() ? Outcome::image : outcomes.takeFirst();
        switch (outcome) {
        case Outcome::image:
            co_return QByteArray("png");
        case Outcome::denied:
            throw DaemonClientError::screenRecordingDenied();
        case Outcome::notFound:
            throw DaemonClientError::windowNotFound(u"window_not_found"_qs);
        case Outcome::failed:
            throw DaemonClientError::captureFailed(u"capture_failed"_qs);
        case Outcome::down:
            throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"down"_qs);
        }
        co_return QByteArray();
    }
    QCoro::Task<> requestPermission(QString) override
    {
        // Counted before the throw, so a request that fails still shows up as one that was made.
        ++permissions;
        if (permissionFails)
            throw DaemonTransportError(QNetworkReply::ConnectionRefusedError, u"down"_qs);
        co_return;
    }
};

// Layer 0 is that of ordinary windows. Tests pass an id to play the bar's own window or to tell
// two windows of one process apart.
platform::StackedWindow windowOf(qint32 pid, QRect frame, std::uint32_t id = 0x400001,
                                 qint64 layer = 0)
{
    return {id, pid, layer, frame};
}

// Lays the values out as a window property's raw bytes, four per value in the host's byte order:
// two values give eight bytes, and an empty list stands for a property that is not there.
QByteArray longs(std::initializer_list<std::uint32_t> values)
{
    QByteArray bytes;
    for (std::uint32_t value : values)
        bytes.append(reinterpret_cast<const char *>(&value), 4);
    return bytes;
}

} // namespace

// The data-driven tests below pass these types through QTest columns, which store values by their
// meta type.
Q_DECLARE_METATYPE(ScriptedEngine::Outcome)
Q_DECLARE_METATYPE(std::optional<platform::StackedWindow>)
Q_DECLARE_METATYPE(std::optional<QRect>)

class TestWindowShot : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;
    std::shared_ptr<ScriptedEngine> m_engine;
    // The desktop as the controller sees it. The environment reads it anew at each look, so
    // assigning to it is how a test opens, moves or closes windows.
    QList<platform::StackedWindow> m_windows;
    // Owned by the controller, which received it from makePill; valid only as long as the
    // controller keeps that pill. Null until a pill has been made.
    FakePill *m_pill = nullptr;
    int m_pillsMade = 0;
    QList<int> m_settings;
    QList<std::pair<QByteArray, std::optional<QRectF>>> m_captured;
    // Declared last and therefore destroyed first: the environment inside it points to the clock
    // and its callbacks read the other members through this.
    std::unique_ptr<WindowShotController> m_controller;

    // Builds a fresh controller and clears what earlier tests recorded, so it has to come before a
    // test fills m_windows or scripts m_engine. The clock is not reset; tests advance it by steps
    // and never look at its absolute time.
    WindowShotController &make()
    {
        m_engine = std::make_shared<ScriptedEngine>();
        m_windows.clear();
        m_pill = nullptr;
        m_pillsMade = 0;
        m_settings.clear();
        m_captured.clear();
        WindowShotController::Environment env;
        env.clock = &m_clock;
        env.engine = m_engine;
        env.windows = [this] { return m_windows; };
        env.primaryScreen = [] { return QRect(0, 0, 1440, 900); };
        // The bar's own window id. sixAttempts gives it to a window of the target process to check
        // that it is passed over.
        env.barWindow = [] { return std::optional<std::uint32_t>(0x800001); };
        // Only Notes has an icon, so switching to Files shows whether the old icon is cleared.
        env.iconOf = [](const QString &name) {
            QImage icon(16, 16, QImage::Format_ARGB32);
            icon.fill(Qt::red);
            return name == u"Notes"_qs ? icon : QImage();
        };
        env.makePill = [this](std::function<void()> onTap) {
            // Counting the pills shows both that none is made before a window is found and that
            // switching applications reuses the one there is.
            ++m_pillsMade;
            auto pill = std::make_unique<FakePill>();
            pill->onTap = std::move(onTap);
            m_pill = pill.get();
            return std::unique_ptr<WindowShotPillSurface>(std::move(pill));
        };
        env.openSettings = [this](int pane) { m_settings.append(pane); };
        m_controller = std::make_unique<WindowShotController>(env);
        return *m_controller;
    }

    // Each showing takes its own callback, but all of them append to the same list, so a picture
    // delivered for an outdated showing would be noticed too.
    WindowShotController::OnCapture collect()
    {
        return [this](QByteArray data, std::optional<QRectF> window) {
            m_captured.append({data, window});
        };
    }

private Q_SLOTS:
    // Drops the controller after each test, so nothing it scheduled on the shared clock can run
    // into the next one.
    void cleanup() { m_controller.reset(); }

    // The pill sits 6 to the right of the window's left edge and 4 above its top, with y flipped
    // against a screen 900 high. For the window at (100, 200) that gives x = 100 + 6 = 106 and y =
    // 900 - 200 + 4 = 704. A window at the very top gives 904, past the screen's edge: the origin
    // is not clamped.
    void thePillAboveTheWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("inside") << QRect(100, 200, 800, 600) << QPointF(106, 704);
        QTest::newRow("at the top") << QRect(100, 0, 800, 600) << QPointF(106, 904);
    }
    void thePillAboveTheWindow()
    {
        QFETCH(QRect, window);
        QFETCH(QPointF, origin);
        WindowShotController &controller = make();
        m_windows = {windowOf(42, window)};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        QVERIFY(m_pill && m_pill->visible);
        QCOMPARE(m_pill->origin, origin);
        QCOMPARE(m_pill->appName, u"Notes"_qs);
        QVERIFY(m_pill->hasIcon);
        QVERIFY(controller.isFollowing());
    }

    void unusableHintsHide()
    {
        WindowShotController &controller = make();
        m_windows = {windowOf(42, QRect(0, 0, 500, 500))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        QVERIFY(controller.isPillVisible());
        // No hint, an empty one, one without a name and one without a process: each lacks
        // something the pill needs, so showing it must act like hiding.
        for (const std::optional<ForegroundHint> &hint :
             {std::optional<ForegroundHint>(), std::optional(ForegroundHint {}),
              std::optional(ForegroundHint {42, std::nullopt, std::nullopt}),
              std::optional(ForegroundHint {std::nullopt, u"Notes"_qs, std::nullopt})}) {
            // Brings the pill back first, so every hint is tried against a visible pill and not
            // against one the previous round already hid.
            controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
            controller.show(hint, collect());
            QVERIFY(!controller.targetPID());
            QVERIFY(!controller.isPillVisible());
            QVERIFY(!controller.isFollowing());
        }
    }

    void sixAttempts()
    {
        WindowShotController &controller = make();
        // Only windows too narrow to count, ours, and another process's.
        m_windows = {windowOf(42, QRect(0, 0, 39, 500)),
                     windowOf(42, QRect(0, 0, 500, 500), 0x800001),
                     windowOf(7, QRect(0, 0, 500, 500))};
        // Attempt 0 runs inside show(), with the rest 120 ms apart. A miss keeps the target,
        // because the window may still be on its way.
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        QCOMPARE(controller.targetPID(), std::optional<qint32>(42));
        // Attempts 1 to 4 have missed as well by 480 ms, and the fifth retry is still to come.
        m_clock.advance(4 * 120);
        QCOMPARE(controller.targetPID(), std::optional<qint32>(42));
        // Attempt 5, 0.6 s after the first: hidden.
        m_clock.advance(120);
        QVERIFY(!controller.targetPID());
        // The pill is made when a window is first found, so a search that fails throughout leaves
        // none behind.
        QCOMPARE(m_pillsMade, 0);

        // Found on a later attempt: shown.
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        // Attempts 1 and 2 miss. The window is added between them and attempt 3, behind the three
        // that are passed over, so the search has to go on past those.
        m_clock.advance(240);
        m_windows.append(windowOf(42, QRect(10, 20, 300, 200), 0x400009));
        m_clock.advance(120);
        QVERIFY(controller.isPillVisible());
        // x = 10 + 6 and y = 900 - 20 + 4 = 884, the same rule as for a window found at once.
        QCOMPARE(m_pill->origin, QPointF(16, 900 - 20 + 4));
    }

    void anotherApplicationWhileLocating()
    {
        WindowShotController &controller = make();
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        m_clock.advance(120);
        // The new target starts its own six attempts here, 120 ms into the first one's search.
        controller.show(ForegroundHint {7, u"Files"_qs, std::nullopt}, collect());
        // The first target's window appears: its retries have stopped.
        m_windows = {windowOf(42, QRect(0, 0, 500, 500))};
        m_clock.advance(240);
        QVERIFY(!controller.isPillVisible());
        QCOMPARE(controller.targetPID(), std::optional<qint32>(7));
        // By now 840 ms have passed since the second show(), beyond its last attempt at 600 ms.
        // Had a retry for the first target survived, a pill would have been made for its window.
        m_clock.advance(600);
        QVERIFY(!controller.targetPID());
        QCOMPARE(m_pillsMade, 0);
    }

    void followingAndHiding()
    {
        WindowShotController &controller = make();
        m_windows = {windowOf(42, QRect(100, 200, 800, 600))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        // Moved: the pill follows within a tick.
        m_windows = {windowOf(42, QRect(300, 100, 800, 600))};
        // One follow tick is 600 ms. The window's new corner (300, 100) puts the pill at x = 306
        // and y = 900 - 100 + 4 = 804.
        m_clock.advance(600);
        QCOMPARE(m_pill->origin, QPointF(306, 804));
        // Closed: two misses keep it, the third hides it.
        m_windows.clear();
        // Two ticks, so two misses. The grace keeps the pill from vanishing when a window is
        // absent from the list for a moment.
        m_clock.advance(1200);
        QVERIFY(controller.isPillVisible());
        QCOMPARE(controller.missCount(), 2);
        // Back in time: the count starts again.
        m_windows = {windowOf(42, QRect(300, 100, 800, 600))};
        m_clock.advance(600);
        QCOMPARE(controller.missCount(), 0);
        m_windows.clear();
        // Three ticks in a row without the window. Had the count not gone back to 0, the first of
        // them would already have been the third miss.
        m_clock.advance(1800);
        QVERIFY(!controller.isPillVisible());
        QVERIFY(!controller.targetPID());
        QVERIFY(!controller.isFollowing());

        // Another application while shown: the same pill goes over its window.
        m_windows = {windowOf(42, QRect(0, 0, 500, 500)), windowOf(7, QRect(50, 60, 400, 300))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        // Read after the pill is up again, so the comparison covers the switch between
        // applications alone and does not depend on whether hiding threw the earlier pill away.
        const int made = m_pillsMade;
        controller.show(ForegroundHint {7, u"Files"_qs, std::nullopt}, collect());
        QCOMPARE(m_pillsMade, made);
        QCOMPARE(m_pill->appName, u"Files"_qs);
        QVERIFY(!m_pill->hasIcon);
        QCOMPARE(m_pill->origin, QPointF(56, 900 - 60 + 4));
    }

    // A refusal asks for the permission once and opens settings pane 2, even when the request
    // itself fails. The other failures deliver nothing and open nothing.
    void captures_data()
    {
        QTest::addColumn<ScriptedEngine::Outcome>("outcome");
        QTest::addColumn<bool>("permissionFails");
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<QList<int>>("settings");
        using O = ScriptedEngine::Outcome;
        QTest::newRow("image") << O::image << false << 1 << 0 << QList<int>();
        QTest::newRow("denied") << O::denied << false << 0 << 1 << QList<int> {2};
        QTest::newRow("denied, request fails") << O::denied << true << 0 << 1 << QList<int> {2};
        QTest::newRow("404") << O::notFound << false << 0 << 0 << QList<int>();
        QTest::newRow("502") << O::failed << false << 0 << 0 << QList<int>();
        QTest::newRow("engine down") << O::down << false << 0 << 0 << QList<int>();
    }
    void captures()
    {
        QFETCH(ScriptedEngine::Outcome, outcome);
        QFETCH(bool, permissionFails);
        QFETCH(int, images);
        QFETCH(int, permissions);
        QFETCH(QList<int>, settings);
        WindowShotController &controller = make();
        m_windows = {windowOf(42, QRect(100, 200, 800, 600))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        // One scripted answer: the second click below finds the list empty and gets a picture.
        m_engine->outcomes = {outcome};
        m_engine->permissionFails = permissionFails;
        m_pill->onTap();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isCapturing(), 20000);
        QCOMPARE(m_captured.size(), images);
        // The picture comes with the window's frame measured from the top left, not with the
        // flipped coordinates the pill is placed by.
        if (images)
            QCOMPARE(m_captured.first().second, std::optional(QRectF(100, 200, 800, 600)));
        QCOMPARE(m_engine->permissions, permissions);
        QCOMPARE(m_settings, settings);
        // The pill stays and takes the next click.
        QVERIFY(controller.isPillVisible());
        m_pill->onTap();
        // Waits for the new picture itself, so each row ends with one more than the first click
        // delivered, whatever that click's outcome was.
        QTRY_COMPARE_WITH_TIMEOUT(m_captured.size(), images + 1, 20000);
        QCOMPARE(m_engine->captures, 2);
    }

    void oneCaptureAtATime()
    {
        WindowShotController &controller = make();
        m_windows = {windowOf(42, QRect(100, 200, 800, 600))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        // Keeps the first capture unanswered, so the second call is certain to arrive while it is
        // in flight. That call is dropped and not queued: one request goes out and one picture
        // comes back.
        m_engine->hold = true;
        controller.capture();
        controller.capture();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->release, 20000);
        QCOMPARE(m_engine->captures, 1);
        m_engine->release();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isCapturing(), 20000);
        QCOMPARE(m_captured.size(), 1);
    }

    void aCaptureOutlivingItsShowing()
    {
        WindowShotController &controller = make();
        // Both windows are listed from the start, so the second showing finds its own at once and
        // has something to capture.
        m_windows = {windowOf(42, QRect(100, 200, 800, 600)), windowOf(7, QRect(0, 0, 500, 500))};
        controller.show(ForegroundHint {42, u"Notes"_qs, std::nullopt}, collect());
        m_engine->hold = true;
        controller.capture();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->release, 20000);
        // The bar hides and shows again for another application before
        // the engine answers: the old picture goes to no one.
        controller.hide();
        controller.show(ForegroundHint {7, u"Files"_qs, std::nullopt}, collect());
        m_engine->release();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isCapturing(), 20000);
        // A capture belongs to the showing it began in. Comparing visibility alone would not do
        // here, since the pill is visible again when the answer arrives, though for another
        // application.
        QVERIFY(m_captured.isEmpty());
        // Hidden only: dropped as well.
        m_engine->release = nullptr;
        controller.capture();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->release, 20000);
        controller.hide();
        m_engine->release();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isCapturing(), 20000);
        QVERIFY(m_captured.isEmpty());
        // Hidden: no capture starts.
        controller.capture();
        QCOMPARE(m_engine->captures, 2);
    }

    void clientWindowsRead_data()
    {
        QTest::addColumn<QByteArray>("pid");
        QTest::addColumn<QByteArray>("types");
        QTest::addColumn<QByteArray>("states");
        QTest::addColumn<QByteArray>("extents");
        QTest::addColumn<std::optional<QRect>>("geometry");
        QTest::addColumn<std::optional<platform::StackedWindow>>("window");
        // Atoms: normal 1, dialog 2, desktop 3, hidden 4; 9 another type.
        const std::optional<QRect> g = QRect(100, 50, 400, 300);
        // The extents come as left, right, top, bottom and grow the geometry outward: x = 100 - 2
        // = 98, y = 50 - 20 = 30, width = 400 + 2 + 3 = 405, height = 300 + 20 + 4 = 324.
        QTest::newRow("normal with a frame")
                << longs({42}) << longs({1}) << QByteArray() << longs({2, 3, 20, 4}) << g
                << std::optional(platform::StackedWindow {7, 42, 0, QRect(98, 30, 405, 324)});
        QTest::newRow("no type") << longs({42}) << QByteArray() << QByteArray() << QByteArray() << g
                                 << std::optional(platform::StackedWindow {7, 42, 0, *g});
        QTest::newRow("dialog") << longs({42}) << longs({2}) << longs({9}) << QByteArray() << g
                                << std::optional(platform::StackedWindow {7, 42, 0, *g});
        // The first type in the list decides: 9 is neither normal nor dialog, so the window goes
        // to layer 8 although normal follows it.
        QTest::newRow("utility") << longs({42}) << longs({9, 1}) << QByteArray() << QByteArray()
                                 << g << std::optional(platform::StackedWindow {7, 42, 8, *g});
        // Hidden counts wherever it stands among the states; the unknown state before it is passed
        // over.
        QTest::newRow("hidden") << longs({42}) << longs({1}) << longs({9, 4}) << QByteArray() << g
                                << std::optional<platform::StackedWindow>();
        QTest::newRow("desktop") << longs({42}) << longs({3}) << QByteArray() << QByteArray() << g
                                 << std::optional<platform::StackedWindow>();
        QTest::newRow("no pid") << QByteArray() << longs({1}) << QByteArray() << QByteArray() << g
                                << std::optional<platform::StackedWindow>();
        QTest::newRow("pid 0") << longs({0}) << longs({1}) << QByteArray() << QByteArray() << g
                               << std::optional<platform::StackedWindow>();
        // 0x80000000 is one more than a signed 32-bit pid can hold, so the window is dropped
        // instead of getting a negative pid.
        QTest::newRow("pid too large")
                << longs({0x80000000u}) << longs({1}) << QByteArray() << QByteArray() << g
                << std::optional<platform::StackedWindow>();
        QTest::newRow("no geometry")
                << longs({42}) << longs({1}) << QByteArray() << QByteArray()
                << std::optional<QRect>() << std::optional<platform::StackedWindow>();
        // Extents beyond reason are ignored, which leaves the bare geometry; the window itself is
        // kept.
        QTest::newRow("absurd extents")
                << longs({42}) << longs({1}) << QByteArray() << longs({0xffffffffu, 0, 0, 0}) << g
                << std::optional(platform::StackedWindow {7, 42, 0, *g});
        // Two bytes are less than one four-byte value. The length is given because the text has a
        // zero byte inside, where a plain C string would end.
        QTest::newRow("a torn pid")
                << QByteArray("\x2a\x00", 2) << longs({1}) << QByteArray() << QByteArray() << g
                << std::optional<platform::StackedWindow>();
    }
    void clientWindowsRead()
    {
        QFETCH(QByteArray, pid);
        QFETCH(QByteArray, types);
        QFETCH(QByteArray, states);
        QFETCH(QByteArray, extents);
        QFETCH(std::optional<QRect>, geometry);
        QFETCH(std::optional<platform::StackedWindow>, window);
        const platform::StackedWindowProperties properties {7,      pid,     types,
                                                            states, extents, geometry};
        QCOMPARE(platform::parseStackedWindow(properties, {1, 2, 3, 4}), window);
    }

    void framesFromThePrimarysCorner()
    {
        // Run for the engine it creates and for a controller to work on; its environment is
        // replaced below.
        WindowShotController &controller = make();
        // A primary that starts at (1920, 0): bounds are measured from it.
        WindowShotController::Environment env;
        env.clock = &m_clock;
        env.engine = m_engine;
        env.windows = [this] { return m_windows; };
        env.primaryScreen = [] { return QRect(1920, 0, 1440, 900); };
        env.barWindow = [] { return std::optional<std::uint32_t>(); };
        env.iconOf = [](const QString &) { return QImage(); };
        // No pill is needed, as this test asks for the window's rectangle and never shows
        // anything.
        env.makePill = [](std::function<void()>) {
            return std::unique_ptr<WindowShotPillSurface>();
        };
        env.openSettings = [](int) {};
        controller.setEnvironment(env);
        m_windows = {windowOf(42, QRect(2020, 100, 300, 200)),
                     windowOf(42, QRect(0, 0, 900, 900), 0x400002, 8)};
        // The ordinary window wins over the larger one on another layer.
        QCOMPARE(controller.windowRect(42), std::optional(QRectF(100, 100, 300, 200)));
    }
};

// No GUI application is needed: QImage works without one and the fake pill opens no window. The
// event loop that the held captures wait on is there all the same.
QTEST_GUILESS_MAIN(TestWindowShot)
#include "tst_window_shot.moc"
