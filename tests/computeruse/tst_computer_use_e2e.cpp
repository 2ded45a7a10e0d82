// The computer-use runtime and the pointer highlighter against the stand-in
// engine, on an X server with a window manager, the pointer moved and
// clicked by xdotool.
#include "app/TaskSurfaceFixture.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)

using namespace vantor;
using namespace vantor::apptest;
using H = ComputerUsePointerHighlighter;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString activeWindow()
{
    return run(u"xprop"_qs, {u"-root"_qs, u"_NET_ACTIVE_WINDOW"_qs});
}

// A window that counts the presses it receives.
class Target : public QRasterWindow
{
public:
    int presses = 0;
    QPoint lastPress;
    // Asked at each press: whether the marker was showing.
    std::function<bool()> markerShowing;
    bool markerShowingAtPress = false;

protected:
    void paintEvent(QPaintEvent *) override { }
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        lastPress = event->globalPosition().toPoint();
        markerShowingAtPress = markerShowing && markerShowing();
    }
};

QJsonObject displayJson(const QRect &g)
{
    const QJsonObject frame {
            {u"x"_qs, 0}, {u"y"_qs, 0}, {u"width"_qs, g.width()}, {u"height"_qs, g.height()}};
    return {{u"display_id"_qs, 1},
            {u"is_main"_qs, true},
            {u"is_builtin"_qs, false},
            {u"is_active"_qs, true},
            {u"is_online"_qs, true},
            {u"is_asleep"_qs, false},
            {u"quartz_bounds"_qs, frame},
            {u"appkit_frame"_qs, frame},
            {u"appkit_visible_frame"_qs, frame},
            {u"backing_scale_factor"_qs, 1},
            {u"pixel_width"_qs, g.width()},
            {u"pixel_height"_qs, g.height()},
            {u"rotation_degrees"_qs, 0}};
}

ComputerUseActivity pointed(double x, double y, const char *ts, const char *phase = "acting",
                            const char *kind = "click")
{
    ComputerUseActivity a;
    a.leaseId = u"lease-1"_qs;
    a.sessionId = u"session-1"_qs;
    a.actionPhase = ComputerUseActionPhase::fromRawValue(QString::fromLatin1(phase));
    a.actionKind = ComputerUseActionKind::fromRawValue(QString::fromLatin1(kind));
    a.targetAppName = u"Files"_qs;
    a.timestamp = QString::fromLatin1(ts);
    ComputerUseActivityPointer p;
    p.displayId = 1;
    p.topologyId = u"topo-x"_qs;
    p.topologyGeneration = 1;
    p.x = x;
    p.y = y;
    a.pointer = p;
    return a;
}

struct Surface
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    H highlighter {H::Environment {[] { return false; }, true}};
    app::TaskSurfaceStore store;

    Surface(int port, const QString &home)
        : store(environment(port, home))
    {
    }
    app::TaskSurfaceStoreEnvironment environment(int port, const QString &home)
    {
        app::TaskSurfaceStoreEnvironment e;
        e.enginePort = port;
        e.engineHome = home;
        e.draftStorage = nullptr;
        e.chat = {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}};
        e.clock = &clock;
        e.highlighter = &highlighter;
        return e; // the pointer position: QCursor
    }
    ComputerUseControlRuntime &runtime() { return *store.computerUseRuntime(); }
};

} // namespace

class TestComputerUseE2E : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;
    QTemporaryDir m_home;
    QProcess m_wm;
    Target m_target;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs an X server");
        for (const char *tool : {"openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("openbox, xdotool and xprop are needed");
        m_wm.start(u"openbox"_qs, {u"--sm-disable"_qs});
        QVERIFY(m_wm.waitForStarted(5000));
        // Managing windows: the check window is set early in its start-up,
        // the client list once it manages windows.
        QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                                         .contains(u"window id"_qs),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(run(u"xprop"_qs, {u"-root"_qs, u"_NET_CLIENT_LIST_STACKING"_qs})
                                         .contains(u"window id"_qs),
                                 10000);
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());

        // The window the agent works in, active and under the pointer.
        m_target.setGeometry(100, 100, 700, 600);
        m_target.show();
        m_target.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&m_target));
        QTRY_VERIFY_WITH_TIMEOUT(m_target.isActive(), 5000);
    }
    void init()
    {
        m_stub->reset();
        resetStatus(*m_stub);
        m_stub->controlCall("DELETE", u"/control/computer-use"_qs);
    }
    void cleanupTestCase()
    {
        m_stub.reset();
        m_wm.terminate();
        m_wm.waitForFinished(3000);
    }

    // Without the control capability: a computer_use click flashes the
    // marker where the pointer is. It takes neither focus nor clicks.
    void legacyFlashAtThePointer()
    {
        setCapabilities(*m_stub, {});
        Surface s(m_stub->port(), m_home.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(s.store.bind(*client));
        QTRY_VERIFY(s.runtime().allowsLegacyRawToolStatus());

        const QPoint pointer = m_target.geometry().topLeft() + QPoint(250, 200);
        run(u"xdotool"_qs,
            {u"mousemove"_qs, QString::number(pointer.x()), QString::number(pointer.y())});
        QTRY_COMPARE(QCursor::pos(), pointer);
        const QString active = activeWindow();
        // The window takes clicks here before any highlight.
        run(u"xdotool"_qs, {u"click"_qs, u"1"_qs});
        QTRY_COMPARE(m_target.presses, 1);
        m_target.presses = 0;

        // The click goes out the moment the marker shows, from another
        // process, while this one keeps running its event loop.
        m_target.markerShowing = [&s] {
            return s.highlighter.highlightPanel() && s.highlighter.highlightPanel()->isVisible();
        };
        QObject::connect(&s.highlighter, &H::highlightShown, &s.highlighter, [] {
            QProcess::startDetached(u"xdotool"_qs, {u"click"_qs, u"1"_qs});
        });
        emitEvents(*m_stub,
                   {computerToolStatus(u"running"_qs, u"t1"_qs),
                    computerToolStatus(u"completed"_qs, u"t1"_qs)});
        QTRY_COMPARE(s.highlighter.shown().size(), 1);
        QCOMPARE(s.highlighter.shown().first().at, pointer);
        QQuickWindow *panel = s.highlighter.highlightPanel();
        QVERIFY(panel);
        QCOMPARE(panel->geometry().center() + QPoint(1, 1), pointer);
        QVERIFY(!s.highlighter.statusPanel());

        // The click on the marker reached the window beneath it.
        QTRY_COMPARE(m_target.presses, 1);
        QVERIFY(m_target.markerShowingAtPress);
        QCOMPARE(m_target.lastPress, pointer);
        QCOMPARE(activeWindow(), active);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 3000);
        QCOMPARE(activeWindow(), active);
    }

    // With every capability: the binding reads the status, the activity
    // snapshot and the topology; an authoritative highlight lands at its
    // projected point and glides to the next; a screen change invalidates.
    void authoritativeHighlights()
    {
        setCapabilities(*m_stub,
                        {ComputerUseControlRuntime::controlCapability.toString(),
                         ComputerUseControlRuntime::topologyCapability.toString(),
                         ComputerUseControlRuntime::riskConfirmationCapability.toString(),
                         ComputerUseControlRuntime::previewCapability.toString()});
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        const QJsonObject topology {{u"schema_version"_qs, 1},
                                    {u"topology_id"_qs, u"topo-x"_qs},
                                    {u"helper_boot_id"_qs, u"boot-x"_qs},
                                    {u"generation"_qs, 1},
                                    {u"captured_at"_qs, u"2025-06-15T12:00:00Z"_qs},
                                    {u"main_display_id"_qs, 1},
                                    {u"displays"_qs, QJsonArray {displayJson(g)}}};
        m_stub->controlCall(
                "POST", u"/control/computer-use/reply"_qs,
                QJsonDocument(QJsonObject {{u"method"_qs, u"GET"_qs},
                                           {u"path"_qs, u"/local/computer-use/topology"_qs},
                                           {u"body"_qs, topology},
                                           {u"count"_qs, 20}})
                        .toJson(QJsonDocument::Compact));

        Surface s(m_stub->port(), m_home.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(s.store.bind(*client));
        ComputerUseControlRuntime &runtime = s.runtime();
        QTRY_VERIFY_WITH_TIMEOUT(runtime.topologyState().currentTopology().has_value(), 10000);
        QVERIFY(!runtime.allowsLegacyRawToolStatus());
        QVERIFY(runtime.hasCurrentConnectionSnapshot());
        const ComputerUseActivityPresentation presented = runtime.activityStore().presentation();
        QCOMPARE(presented.kind, ComputerUseActivityPresentation::Case::active);
        QCOMPARE(presented.activity->leaseId, u"lease-1"_qs);
        QCOMPARE(runtime.topologyState().currentTopology()->topologyId, u"topo-x"_qs);
        QCOMPARE(runtime.topologyState().currentTopology()->displays.first().quartzBounds.width,
                 double(g.width()));

        // Quartz points are the root space's here: the marker lands on them.
        QSignalSpy moved(&s.highlighter, &H::markerMoved);
        runtime.hooks().highlightAuthoritative(pointed(400, 300, "t1"), runtime.topologyState());
        QQuickWindow *panel = s.highlighter.highlightPanel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->geometry().center() + QPoint(1, 1), g.topLeft() + QPoint(400, 300));
        QQuickWindow *status = s.highlighter.statusPanel();
        QVERIFY(status && status->isVisible());
        QCOMPARE(status->property("text").toString(), u"Click \u00B7 Files"_qs);
        QCOMPARE(status->geometry().topLeft(), g.topLeft() + QPoint(400 + 28, 300 - 18 - 30));

        moved.clear();
        runtime.hooks().highlightAuthoritative(pointed(900, 650, "t2", "moving", "move"),
                                               runtime.topologyState());
        QTRY_COMPARE_WITH_TIMEOUT(moved.count(), 1 + 14, 3000);
        QCOMPARE(moved.first().first().toPoint() + QPoint(1, 1), g.topLeft() + QPoint(400, 300));
        QCOMPARE(moved.last().first().toPoint() + QPoint(1, 1), g.topLeft() + QPoint(900, 650));
        // The glide bows off the straight line on the way.
        const QPoint middle = moved.at(7).first().toPoint() + QPoint(1, 1) - g.topLeft();
        const double along = (middle.x() - 400) * 350.0 - (middle.y() - 300) * 500.0;
        QVERIFY2(std::abs(along) > 1000, qPrintable(QString::number(along)));

        // A screen change: the topology is no longer trusted, nothing lands.
        runtime.screenParametersDidChange();
        QVERIFY(runtime.topologyState().isInvalidated());
        QVERIFY(!panel->isVisible());
        const int shown = int(s.highlighter.shown().size());
        runtime.hooks().highlightAuthoritative(pointed(500, 500, "t3"), runtime.topologyState());
        QCOMPARE(s.highlighter.shown().size(), shown);
    }
};

QTEST_MAIN(TestComputerUseE2E)
#include "tst_computer_use_e2e.moc"
