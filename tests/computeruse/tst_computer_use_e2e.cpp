// The computer-use runtime and the pointer highlighter against the stand-in
// engine, on an X server with a window manager, the pointer moved and
// clicked by xdotool.
#include "app/TaskSurfaceFixture.h"
#include "engine/RiskFixtures.h"
#include "support/ChildProcess.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "computeruse/runtime/ComputerUsePreviewPanelController.h"
#include "computeruse/statusitem/ComputerUseStatusItemController.h"
#include "design/theme/Theme.h"
#include "engine/computeruse/ComputerUseRiskConfirmationViewModel.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>

#include <QCursor>
#include <QElapsedTimer>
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
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace vantor::apptest;
using H = ComputerUsePointerHighlighter;

namespace {

QString activeWindow()
{
    return test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_ACTIVE_WINDOW"_qs});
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

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_qs);
}

// The activity the stand-in's coordinator publishes: Files, typing, in the
// background keyboard lane.
QJsonObject backgroundActivity(const QJsonObject &extra = {})
{
    QJsonObject a {{u"lease_id"_qs, u"lease-1"_qs},
                   {u"session_id"_qs, u"session-1"_qs},
                   {u"lease_state"_qs, u"active"_qs},
                   {u"action_phase"_qs, u"acting"_qs},
                   {u"action_kind"_qs, u"type_text"_qs},
                   {u"execution_lane"_qs, u"background_keyboard"_qs},
                   {u"target_bundle_id"_qs, u"org.example.files"_qs},
                   {u"target_app_name"_qs, u"Files"_qs},
                   {u"ts"_qs, u"2025-06-15T12:00:00Z"_qs}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        a.insert(it.key(), it.value());
    return a;
}

void publish(test::StubEngineProcess &stub, const QJsonObject &activity, bool announce = true)
{
    stub.controlCall("POST", u"/control/computer-use/coordinator"_qs,
                     compact({{u"activity"_qs, activity}, {u"emit"_qs, announce}}));
}

// A 1600 x 1000 picture: a window on a blue desktop.
QByteArray picture()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(QColor(46, 84, 140));
    for (int y = 120; y < 880; ++y)
        for (int x = 200; x < 1400; ++x)
            image.setPixel(x, y, y < 180 ? qRgb(220, 222, 228) : qRgb(250, 250, 252));
    for (int line = 0; line < 8; ++line)
        for (int y = 240 + line * 70; y < 256 + line * 70; ++y)
            for (int x = 260; x < 260 + 900 - line * 60; ++x)
                image.setPixel(x, y, qRgb(200, 204, 212));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void scriptFrame(test::StubEngineProcess &stub, quint64 revision, double cursorX)
{
    static const QByteArray png = picture().toBase64();
    stub.controlCall("POST", u"/control/computer-use/frame"_qs,
                     compact({{u"lease_id"_qs, u"lease-1"_qs},
                              {u"frame_id"_qs, u"0123456789abcdef0123456789abcdef"_qs},
                              {u"revision"_qs, qint64(revision)},
                              {u"png_base64"_qs, QString::fromLatin1(png)},
                              {u"width"_qs, 1600},
                              {u"height"_qs, 1000},
                              {u"cursor_x"_qs, cursorX},
                              {u"cursor_y"_qs, 0.45}}));
}

QJsonObject received(test::StubEngineProcess &stub)
{
    return QJsonDocument::fromJson(stub.controlCall("GET", u"/control/computer-use/received"_qs))
            .object();
}

int heartbeats(test::StubEngineProcess &stub)
{
    return int(received(stub).value(u"heartbeats"_qs).toArray().size());
}

QStringList controlActions(test::StubEngineProcess &stub)
{
    QStringList actions;
    for (const QJsonValue &c : received(stub).value(u"controls"_qs).toArray())
        actions << c.toObject().value(u"action"_qs).toString();
    return actions;
}

void scriptTopology(test::StubEngineProcess &stub)
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    const QJsonObject topology {{u"schema_version"_qs, 1},
                                {u"topology_id"_qs, u"topo-x"_qs},
                                {u"helper_boot_id"_qs, u"boot-x"_qs},
                                {u"generation"_qs, 1},
                                {u"captured_at"_qs, u"2025-06-15T12:00:00Z"_qs},
                                {u"main_display_id"_qs, 1},
                                {u"displays"_qs, QJsonArray {displayJson(g)}}};
    stub.controlCall("POST", u"/control/computer-use/reply"_qs,
                     compact({{u"method"_qs, u"GET"_qs},
                              {u"path"_qs, u"/local/computer-use/topology"_qs},
                              {u"body"_qs, topology},
                              {u"count"_qs, 20}}));
}

void allCapabilities(test::StubEngineProcess &stub)
{
    setCapabilities(stub,
                    {ComputerUseControlRuntime::controlCapability.toString(),
                     ComputerUseControlRuntime::topologyCapability.toString(),
                     ComputerUseControlRuntime::riskConfirmationCapability.toString(),
                     ComputerUseControlRuntime::previewCapability.toString()});
}

QPoint screenPosition(const QWindow &window)
{
    const QString info =
            test::outputOf(u"xwininfo"_qs, {u"-id"_qs, QString::number(window.winId())});
    const QRegularExpressionMatch x =
            QRegularExpression(u"Absolute upper-left X:\\s+(-?\\d+)"_qs).match(info);
    const QRegularExpressionMatch y =
            QRegularExpression(u"Absolute upper-left Y:\\s+(-?\\d+)"_qs).match(info);
    return {x.captured(1).toInt(), y.captured(1).toInt()};
}

QQuickItem *panelItem(const ComputerUsePreviewPanelController &preview, const char *name)
{
    return preview.panel() ? preview.panel()->findChild<QQuickItem *>(QString::fromLatin1(name))
                           : nullptr;
}

void click(QQuickItem *button)
{
    QVERIFY(button && button->isEnabled());
    QMetaObject::invokeMethod(button, "clicked");
}

// The risk intent the stand-in serves for `intentID`, for Mail, expiring at
// `expires`.
QJsonObject riskIntent(const QString &intentID, const QDateTime &expires)
{
    QByteArray text = risktest::detailJson();
    text.replace("2025-06-15T12:04:00Z", utcText(expires).toLatin1());
    text.replace("2025-06-15T12:10:00.123456789Z", utcText(expires.addSecs(600)).toLatin1());
    text.replace(risktest::kIntent.toLatin1(), intentID.toLatin1());
    // Read here as a double: a generation that one holds exactly.
    text.replace("18446744073709551615", "7");
    return QJsonDocument::fromJson(text).object();
}

QJsonObject markedActivity(const QString &intentID, const QDateTime &expires)
{
    return backgroundActivity(QJsonObject {{u"target_bundle_id"_qs, u"com.example.mail"_qs},
                                           {u"target_app_name"_qs, u"Mail"_qs},
                                           {u"consequential_risk"_qs,
                                            QJsonObject {{u"schema_version"_qs, 1},
                                                         {u"required"_qs, true},
                                                         {u"kind"_qs, u"send"_qs},
                                                         {u"intent_id"_qs, intentID},
                                                         {u"expires_at"_qs, utcText(expires)}}}});
}

struct Surface
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    H highlighter {H::Environment {[] { return false; }, true}};
    QStringList activated;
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
        e.activateComputerUseTarget = [this](const QString &id) { activated << id; };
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
        for (const char *tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("openbox, xdotool and xprop are needed");
        m_wm.start(u"openbox"_qs, {u"--sm-disable"_qs});
        QVERIFY(m_wm.waitForStarted(5000));
        // Managing windows: the check window is set early in its start-up,
        // the client list once it manages windows.
        QTRY_VERIFY_WITH_TIMEOUT(
                test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                        .contains(u"window id"_qs),
                10000);
        QTRY_VERIFY_WITH_TIMEOUT(
                test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_CLIENT_LIST_STACKING"_qs})
                        .contains(u"window id"_qs),
                10000);
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());

        // The window the agent works in, active and under the pointer.
        m_target.setGeometry(100, 100, 700, 600);
        m_target.show();
        m_target.requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&m_target));
        QTRY_VERIFY_WITH_TIMEOUT(m_target.isActive(), 20000);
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
        QTRY_VERIFY_WITH_TIMEOUT(s.runtime().allowsLegacyRawToolStatus(), 20000);

        const QPoint pointer = m_target.geometry().topLeft() + QPoint(250, 200);
        test::outputOf(
                u"xdotool"_qs,
                {u"mousemove"_qs, QString::number(pointer.x()), QString::number(pointer.y())});
        QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), pointer, 20000);
        const QString active = activeWindow();
        // The window takes clicks here before any highlight.
        test::outputOf(u"xdotool"_qs, {u"click"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(m_target.presses, 1, 20000);
        m_target.presses = 0;

        // The click goes out the moment the marker shows, from another
        // process, while this one keeps running its event loop.
        m_target.markerShowing = [&s] {
            return s.highlighter.highlightPanel() && s.highlighter.highlightPanel()->isVisible();
        };
        QObject::connect(&s.highlighter, &H::highlightShown, &s.highlighter, [] {
            QProcess::startDetached(u"xdotool"_qs, {u"click"_qs, u"1"_qs});
        });
        // A click whose process started too late for the marker's short
        // hold (a loaded machine) lands after it; the flash is tried again.
        bool caught = false;
        for (int attempt = 1; attempt <= 3 && !caught; ++attempt) {
            const QString tool = u"t"_qs + QString::number(attempt);
            m_target.presses = 0;
            m_target.markerShowingAtPress = false;
            emitEvents(*m_stub,
                       {computerToolStatus(u"running"_qs, tool),
                        computerToolStatus(u"completed"_qs, tool)});
            QTRY_COMPARE_WITH_TIMEOUT(s.highlighter.shown().size(), attempt, 20000);
            QCOMPARE(s.highlighter.shown().last().at, pointer);
            QQuickWindow *panel = s.highlighter.highlightPanel();
            QVERIFY(panel);
            QCOMPARE(panel->geometry().center() + QPoint(1, 1), pointer);
            QVERIFY(!s.highlighter.statusPanel());

            // The click on the marker reached the window beneath it.
            QTRY_COMPARE_WITH_TIMEOUT(m_target.presses, 1, 20000);
            QCOMPARE(m_target.lastPress, pointer);
            QCOMPARE(activeWindow(), active);
            QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 10000);
            QCOMPARE(activeWindow(), active);
            caught = m_target.markerShowingAtPress;
        }
        QVERIFY(caught);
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
        // An agent at work in the foreground when the binding reads the
        // snapshot.
        publish(*m_stub,
                QJsonObject {{u"lease_id"_qs, u"lease-1"_qs},
                             {u"session_id"_qs, u"session-1"_qs},
                             {u"lease_state"_qs, u"active"_qs},
                             {u"action_phase"_qs, u"acting"_qs},
                             {u"action_kind"_qs, u"click"_qs},
                             {u"ts"_qs, u"2025-06-15T12:00:00.250Z"_qs}},
                false);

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
        QTRY_COMPARE_WITH_TIMEOUT(moved.count(), 1 + 14, 10000);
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

    // The coordinator's lease in a background lane: heartbeats at once and
    // every five seconds, the preview panel in the bottom-right corner with
    // the picture and the pointer, a new revision without a new decode,
    // hiding and showing, the controls, and a heartbeat failure.
    void livePreviewAndControls()
    {
        allCapabilities(*m_stub);
        scriptTopology(*m_stub);
        publish(*m_stub, backgroundActivity(), false);
        scriptFrame(*m_stub, 1, 0.3);

        // Started before anything can send the first beat.
        QElapsedTimer sinceFirstBeat;
        sinceFirstBeat.start();
        Surface s(m_stub->port(), m_home.path());
        ComputerUseStatusItemController item(&s.runtime(), false, 0.25);
        ComputerUsePreviewPanelController &preview = *item.previewController();
        auto client = connectedClient(*m_stub);
        QVERIFY(s.store.bind(*client));
        ComputerUseControlRuntime &runtime = s.runtime();
        QTRY_VERIFY_WITH_TIMEOUT(preview.panel() && preview.panel()->isVisible(), 10000);
        QCOMPARE(heartbeats(*m_stub), 1);
        QCOMPARE(preview.imageDecodeCount(), 1);

        // 18 points in from the bottom right of the display's visible frame.
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        QTRY_VERIFY_WITH_TIMEOUT(runtime.topologyState().currentTopology(), 20000);
        // Where the X server has it: a reparenting window manager leaves Qt
        // with the position inside its frame.
        QTRY_COMPARE_WITH_TIMEOUT(
                screenPosition(*preview.panel()),
                ComputerUseScreenSpace::qtPoint({double(g.width()) - 328 - 18, 18.0 + 248})
                        .toPoint(),
                20000);
        QCOMPARE(preview.pinnedDisplayID(), quint32(1));
        QTRY_COMPARE_WITH_TIMEOUT(panelItem(preview, "previewAppName")->property("text").toString(),
                                  u"Files"_qs, 20000);
        QVERIFY(panelItem(preview, "previewBackgroundBadge")->isVisible());
        QCOMPARE(panelItem(preview, "previewStatus")->property("text").toString(), u"Type text"_qs);
        QQuickItem *glyph = panelItem(preview, "previewPointerGlyph");
        QVERIFY(glyph && glyph->isVisible());
        const QPointF first = glyph->position();
        QTest::qWait(400);
        // Pictures of the panel, light and dark, when asked for.
        if (const QString shot = qEnvironmentVariable("VANTOR_PREVIEW_SHOT"); !shot.isEmpty()) {
            preview.panel()->grabWindow().save(shot);
            design::Theme::shared().setAppearanceOverride(1);
            QTest::qWait(300);
            preview.panel()->grabWindow().save(QString(shot).replace(u".png"_qs, u"-dark.png"_qs));
            design::Theme::shared().setAppearanceOverride(-1);
        }

        // One beat every five seconds, no sooner: the second comes five
        // seconds after the first was sent, so at least that long after the
        // timer started, however long a busy machine took over the checks in
        // between (less the 5 % a coarse timer may fire early).
        QTRY_COMPARE_WITH_TIMEOUT(heartbeats(*m_stub), 2, 20000);
        QVERIFY2(sinceFirstBeat.elapsed() >= 4700,
                 qPrintable(QString::number(sinceFirstBeat.elapsed())));

        // A new revision of the same picture: the pointer moves, nothing is
        // decoded again.
        const int views = preview.rootViewUpdateCount();
        scriptFrame(*m_stub, 2, 0.7);
        publish(*m_stub, backgroundActivity());
        QTRY_COMPARE_WITH_TIMEOUT(preview.previewRevision(), std::optional<quint64>(2), 20000);
        QCOMPARE(preview.imageDecodeCount(), 1);
        QCOMPARE(preview.rootViewUpdateCount(), views + 1);
        QTRY_VERIFY_WITH_TIMEOUT(panelItem(preview, "previewPointerGlyph")->x() > first.x() + 100,
                                 20000);

        // Hidden, then shown again through the status item's "Show Preview".
        click(panelItem(preview, "previewHideButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!preview.panel()->isVisible(), 20000);
        runtime.restorePreview();
        QTRY_VERIFY_WITH_TIMEOUT(preview.panel()->isVisible(), 20000);

        // Pause, Take Over and Stop reach the engine; the take-over brings
        // the application forward.
        const auto leaseState = [&runtime] {
            const std::optional<ComputerUseActivity> &active =
                    runtime.activityStore().state().active();
            return active ? active->leaseState.rawValue() : QString();
        };
        click(panelItem(preview, "previewPauseButton"));
        QTRY_COMPARE_WITH_TIMEOUT(controlActions(*m_stub), QStringList {u"pause"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.isControlInFlight(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(leaseState(), u"paused"_qs, 20000);
        click(panelItem(preview, "previewTakeOverButton"));
        QTRY_COMPARE_WITH_TIMEOUT(controlActions(*m_stub),
                                  (QStringList {u"pause"_qs, u"take_over"_qs}), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(s.activated, QStringList {u"org.example.files"_qs}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.isControlInFlight(), 20000);
        click(panelItem(preview, "previewStopButton"));
        QTRY_COMPARE_WITH_TIMEOUT(controlActions(*m_stub).size(), 3, 20000);
        QCOMPARE(controlActions(*m_stub).last(), u"stop"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.isControlInFlight(), 20000);
        QCOMPARE(runtime.controlErrorMessageText(), QString());
        // The engine tells each command's new lease state, as the stand-in
        // does: the stopping lease does no more lease work until the agent
        // works again.
        QTRY_COMPARE_WITH_TIMEOUT(leaseState(), u"stopping"_qs, 20000);
        publish(*m_stub, backgroundActivity());
        QTRY_VERIFY_WITH_TIMEOUT(preview.panel()->isVisible(), 20000);

        // A failing heartbeat: degraded, the preview gone; the next event
        // reads the engine's state again.
        m_stub->controlCall("POST", u"/control/computer-use/reply"_qs,
                            compact({{u"method"_qs, u"POST"_qs},
                                     {u"path"_qs, u"/local/computer-use/heartbeat"_qs},
                                     {u"status"_qs, 500},
                                     {u"body"_qs, QJsonObject {{u"error"_qs, u"down"_qs}}}}));
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.hasCurrentConnectionSnapshot(), 20000);
        QCOMPARE(runtime.activityStore().presentation().kind,
                 ComputerUseActivityPresentation::Case::degraded);
        QVERIFY(!runtime.previewFrame());
        QTRY_VERIFY_WITH_TIMEOUT(!preview.panel()->isVisible(), 20000);
        const qsizetype snapshots = m_stub->requests(u"/local/computer-use/activity"_qs).size();
        publish(*m_stub, backgroundActivity());
        QTRY_VERIFY_WITH_TIMEOUT(runtime.hasCurrentConnectionSnapshot(), 20000);
        QCOMPARE(m_stub->requests(u"/local/computer-use/activity"_qs).size(), snapshots + 1);
    }

    // A marker makes one confirmation; allowing it posts the decision and
    // clears it. A marker left unanswered ends the snapshot at its expiry.
    void riskMarkers()
    {
        allCapabilities(*m_stub);
        publish(*m_stub, backgroundActivity(), false);
        const QString allowed = u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs;
        const QDateTime soon = QDateTime::currentDateTimeUtc().addSecs(120);
        m_stub->controlCall("POST", u"/control/computer-use/risk-intent"_qs,
                            compact({{u"intent"_qs, riskIntent(allowed, soon)}}));
        m_stub->controlCall("POST", u"/control/computer-use/grant-expiry"_qs,
                            compact({{u"grant_expires_at"_qs,
                                      utcText(QDateTime::currentDateTimeUtc().addSecs(8))}}));

        Surface s(m_stub->port(), m_home.path());
        auto client = connectedClient(*m_stub);
        QVERIFY(s.store.bind(*client));
        ComputerUseControlRuntime &runtime = s.runtime();
        QTRY_VERIFY_WITH_TIMEOUT(runtime.hasCurrentConnectionSnapshot(), 10000);

        publish(*m_stub, markedActivity(allowed, soon));
        QTRY_VERIFY_WITH_TIMEOUT(runtime.riskConfirmationViewModel(), 20000);
        QPointer<ComputerUseRiskConfirmationViewModel> model = runtime.riskConfirmationViewModel();
        publish(*m_stub, markedActivity(allowed, soon));
        QTest::qWait(300);
        QCOMPARE(runtime.riskConfirmationViewModel(), model.data());
        QCoro::waitFor(model->load());
        QCOMPARE(model->status(), ComputerUseRiskConfirmationStatus::ready);
        QCoro::waitFor(runtime.allowRisk());
        QVERIFY(!runtime.riskConfirmationViewModel());
        const QJsonObject decision = m_stub->lastRequest(u"/local/computer-use/risk-intents/"_qs
                                                         + allowed + u"/decision"_qs);
        QVERIFY(decision.value(u"body"_qs).toString().contains(u"\"allow\""_qs));

        // Unanswered: gone at its expiry with the snapshot.
        const QString ignored = u"cri_BBBBBBBBBBBBBBBBBBBBBA"_qs;
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(3);
        publish(*m_stub, markedActivity(ignored, expiry));
        QTRY_VERIFY_WITH_TIMEOUT(runtime.riskConfirmationViewModel(), 20000);
        QVERIFY(runtime.hasCurrentConnectionSnapshot());
        QTRY_VERIFY_WITH_TIMEOUT(!runtime.hasCurrentConnectionSnapshot(), 20000);
        // Not before its expiry, which the marker carries in whole seconds
        // (less what a coarse timer may fire early).
        QVERIFY(QDateTime::currentMSecsSinceEpoch() >= expiry.toSecsSinceEpoch() * 1000 - 200);
        QVERIFY(!runtime.riskConfirmationViewModel());
    }
};

QTEST_MAIN(TestComputerUseE2E)
#include "tst_computer_use_e2e.moc"
