// The quick bar on a desktop with a window manager (openbox) and orlo-stub,
// driven with real keys (xdotool): releasing Ctrl+Alt+Super+K shows the bar
// at the bottom centre of the screen under the pointer, above the others and
// with the keyboard; Escape pressed in another application's window clears
// the text, a second one closes the bar and the keyboard goes back; the bar
// lists the stand-in's agents and the five newest sessions of the chosen one;
// window captures through the engine attach "<app>.png", and the stand-in's
// scripted failures give the bar's outcomes; submitting hands the request on.
// The other application is this program started again with
// --foreign-window: a small window of another process.

#include "app/quickpanel/QuickBarPanelWindow.h"
#include "app/quickpanel/QuickPanelController.h"
#include "app/quickpanel/ScreenshotOverlay.h"
#include "app/shell/AppSetup.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"
#include "platform/TransferSession.h"
#include "support/ChildProcess.h"
#include "support/StubEngineProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

// Whether a window other than `bar` is shown over `region`: the screenshot
// overlay, ready for a drag.
bool overlayShownOver(const QRect &region, const QWindow *bar)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWindow *window) {
        return window != bar && window->isExposed() && window->geometry().contains(region);
    });
}

void pointer(const QStringList &steps)
{
    test::outputOf(u"xdotool"_qs, steps);
}

QString at(int value)
{
    return QString::number(value);
}

QString activeWindow()
{
    return test::outputOf(u"xdotool"_qs, {u"getactivewindow"_qs});
}

void key(const QString &combination)
{
    test::outputOf(u"xdotool"_qs, {u"key"_qs, u"--clearmodifiers"_qs, combination});
}

void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

class ForeignWindow final : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), QColor(0x33, 0x66, 0x99));
    }
};

// The other application: shows one window and prints its id.
int runForeignWindow(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ForeignWindow window;
    window.setTitle(u"Foreign"_qs);
    window.setGeometry(200, 150, 500, 400);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestQuickBarDesktop : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;
    QTemporaryDir m_dir;
    QProcess m_foreign;
    QString m_foreignID;
    qint32 m_foreignPid = 0;
    QQmlEngine m_engine;
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<QuickPanelController> m_controller;
    QuickBarPanelWindow *m_panel = nullptr;
    QList<TaskWindowRequest> m_opened;
    QList<int> m_settings;

    QString barID() const { return QString::number(m_panel->window()->winId()); }

    void writeSessions()
    {
        const QString folder = m_stub.dataDir() + u"/sessions"_qs;
        QDir().mkpath(folder);
        for (int i = 0; i < 7; ++i) {
            const QString id = u"coder-%1"_qs.arg(i);
            const QString when = u"2026-12-0%1T10:00:00Z"_qs.arg(i + 1);
            writeJson(folder + u'/' + id + u".json"_qs,
                      {{u"id"_qs, id},
                       {u"title"_qs, u"Task %1"_qs.arg(i)},
                       {u"agent"_qs, u"coder"_qs},
                       {u"created_at"_qs, when},
                       {u"updated_at"_qs, when},
                       {u"msg_count"_qs, 1}});
        }
        writeJson(m_stub.dataDir() + u"/agents/coder.json"_qs,
                  {{u"name"_qs, u"coder"_qs},
                   {u"display_name"_qs, u"Coder"_qs},
                   {u"builtin"_qs, false},
                   {u"override"_qs, false},
                   {u"has_memory"_qs, false},
                   {u"has_config"_qs, false},
                   {u"command_count"_qs, 0},
                   {u"skill_count"_qs, 0}});
    }

    void showWithTheShortcut()
    {
        test::outputOf(u"xdotool"_qs, {u"windowactivate"_qs, u"--sync"_qs, m_foreignID});
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), m_foreignID, 20000);
        key(u"ctrl+alt+super+k"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), barID(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                          .contains(u"not found"_qs),
                 "no window manager");
        m_engine.addImportPath(u"qrc:/"_qs);
        QVERIFY(m_stub.startAsEngine(m_dir.filePath(u"engine"_qs)));
        writeSessions();

        m_foreign.start(QCoreApplication::applicationFilePath(), {u"--foreign-window"_qs});
        QVERIFY(m_foreign.waitForStarted());
        // A second instance of this program: slow to start on a busy or
        // instrumented machine.
        QTRY_VERIFY_WITH_TIMEOUT(m_foreign.canReadLine(), 60000);
        m_foreignID = QString::fromUtf8(m_foreign.readLine()).trimmed();
        m_foreignPid = qint32(m_foreign.processId());
        QTRY_VERIFY_WITH_TIMEOUT(
                !test::outputOf(u"xdotool"_qs,
                                {u"search"_qs, u"--pid"_qs, QString::number(m_foreignPid)})
                         .isEmpty(),
                60000);

        // Captures time out after a second here, so a slow answer is quick
        // to test.
        auto capture = std::make_shared<TransferSession>(TransferSession::Config {
                u"capture"_qs, std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)});
        auto client = std::make_shared<DaemonClient>(
                DaemonClient::withSessions(m_stub.baseUrl(), capture));
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_qs));
        QuickPanelController::Environment env;
        env.defaults = m_defaults.get();
        env.viewModel.engine = QuickPanelEngine::overClient(client);
        env.viewModel.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        env.viewModel.openSettings = [this](int pane) { m_settings.append(pane); };
        env.makePanel = [this](QuickPanelViewModel &model) {
            std::unique_ptr<QuickBarPanelSurface> made =
                    QuickBarPanelWindow::create(model, &m_engine);
            m_panel = static_cast<QuickBarPanelWindow *>(made.get());
            return made;
        };
        m_controller = std::make_unique<QuickPanelController>(env);
        m_controller->registerShortcuts();
        QVERIFY(platform::GlobalShortcuts::shared().isGrabbed(
                QuickPanelController::toggleShortcut));
        QVERIFY(!platform::GlobalShortcuts::shared().isGrabbed(
                QuickPanelController::dismissShortcut));
    }

    void cleanupTestCase()
    {
        m_controller.reset();
        m_foreign.kill();
        m_foreign.waitForFinished();
    }

    void theShortcutShowsTheBar()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        test::outputOf(u"xdotool"_qs,
                       {u"mousemove"_qs, QString::number(screen.center().x()),
                        QString::number(screen.center().y())});
        showWithTheShortcut();
        QuickPanelViewModel &model = m_controller->viewModel();
        QCOMPARE(model.foreground()->pid, std::optional<int>(m_foreignPid));
        QVERIFY(model.foreground()->appName);
        QVERIFY(platform::GlobalShortcuts::shared().isGrabbed(
                QuickPanelController::dismissShortcut));

        // Bottom centre, 120 above the foot of the screen.
        QQuickWindow *window = m_panel->window();
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 680, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->height(), 80, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry().topLeft(),
                                  QPoint(screen.x() + (screen.width() - 680) / 2,
                                         screen.y() + screen.height() - 120 - 80),
                                  20000);
        const QString state =
                test::outputOf(u"xprop"_qs, {u"-id"_qs, barID(), u"_NET_WM_STATE"_qs});
        QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_qs), qPrintable(state));
        QVERIFY(test::outputOf(u"xprop"_qs, {u"-id"_qs, barID(), u"_NET_WM_DESKTOP"_qs})
                        .contains(u"4294967295"_qs));

        // The stand-in's agents; the five newest sessions of the chosen one.
        QTRY_COMPARE_WITH_TIMEOUT(model.agents().size(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/sessions"_qs).size(), 1, 20000);
        model.selectAgent(u"coder"_qs);
        QVERIFY(model.recent().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(model.recent().size(), 5, 20000);
        QCOMPARE(model.recent().first().id, u"coder-6"_qs);
        QCOMPARE(model.recent().last().id, u"coder-2"_qs);
        QCOMPARE(m_stub.lastRequest(u"/sessions"_qs).value(u"query"_qs).toString(),
                 u"agent=coder"_qs);
        model.selectAgent(std::nullopt);

        // The other application appears among the running ones, by its
        // window's title; this process's own windows (the bar) never do.
        bool listed = false;
        for (const PickableApp &app : model.runningApps()) {
            listed = listed || (app.id == m_foreignPid && app.title == u"Foreign"_qs);
            QVERIFY(app.id != qint32(QCoreApplication::applicationPid()));
        }
        QVERIFY(listed);
    }

    void escapeInAnotherWindow()
    {
        if (!m_controller->isShown())
            showWithTheShortcut();
        m_controller->viewModel().setText(u"draft"_qs);
        test::outputOf(u"xdotool"_qs, {u"windowactivate"_qs, u"--sync"_qs, m_foreignID});
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), m_foreignID, 20000);
        key(u"Escape"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->viewModel().text(), QString(), 20000);
        QVERIFY(m_controller->isShown());
        key(u"Escape"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isShown(), 20000);
        QVERIFY(!platform::GlobalShortcuts::shared().isGrabbed(
                QuickPanelController::dismissShortcut));

        // Shown again and closed from the bar itself: the keyboard goes back
        // to the window it came from.
        showWithTheShortcut();
        key(u"Escape"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isShown(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), m_foreignID, 20000);
        // Hidden: the shortcut shows it again; a second show while shown
        // runs the sequence again and still holds one Escape grab, which
        // the hide lets go.
        key(u"ctrl+alt+super+k"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->isShown(), 20000);
        m_controller->show(u"again"_qs, std::nullopt);
        QCOMPARE(m_controller->viewModel().text(), u"again"_qs);
        key(u"ctrl+alt+super+k"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isShown(), 20000);
        QVERIFY(!platform::GlobalShortcuts::shared().isGrabbed(
                QuickPanelController::dismissShortcut));
        test::outputOf(u"xdotool"_qs, {u"windowactivate"_qs, u"--sync"_qs, m_foreignID});
        key(u"Escape"_qs);
        QTest::qWait(200);
        QVERIFY(!m_controller->isShown());
        QCOMPARE(m_controller->viewModel().text(), u"again"_qs);
    }

    void windowCaptures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("attached");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        const QByteArray notFound = R"({"error":"no such window","code":"window_not_found"})";
        QTest::newRow("image") << 0 << QByteArray() << 0 << 0 << true << QString() << 1;
        QTest::newRow("404 once") << 404 << notFound << 1 << 0 << true << QString() << 2;
        QTest::newRow("404 twice") << 404 << notFound << 2 << 0 << false
                                   << u"quickbar.error.windowUnavailable"_qs << 2;
        QTest::newRow("403") << 403 << QByteArray(R"({"error":"denied"})") << 1 << 0 << false
                             << QString() << 1;
        QTest::newRow("502") << 502 << QByteArray(R"({"error":"capture failed"})") << 1 << 0
                             << false << u"quickbar.error.screenshotFailed"_qs << 1;
        QTest::newRow("slow") << 0 << QByteArray() << 1 << 3000 << false
                              << u"quickbar.error.engineStarting"_qs << 1;
    }
    void windowCaptures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(int, delayMs);
        QFETCH(bool, attached);
        QFETCH(QString, message);
        QFETCH(int, requests);
        if (!m_controller->isShown())
            showWithTheShortcut();
        QuickPanelViewModel &model = m_controller->viewModel();
        model.prepare(std::nullopt);
        m_settings.clear();
        m_stub.reset();
        const QString route = u"/local/screenshot/window"_qs;
        if (status)
            m_stub.failNext(u"POST"_qs, route, status, body, count);
        if (delayMs)
            m_stub.delayNext(u"POST"_qs, route, delayMs);
        model.captureWindow(m_foreignPid, u"Foreign"_qs);
        QVERIFY(model.isCapturingWindow());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isCapturingWindow(), 10000);
        QCOMPARE(model.attachmentState()->count(), attached ? 1 : 0);
        if (attached)
            QCOMPARE(model.attachmentState()->pending().first().filename, u"Foreign.png"_qs);
        QCOMPARE(model.errorMessage().value_or(QString()), message);
        QCOMPARE(m_stub.requests(route).size(), requests);
        // The stand-in keeps the bodies of the requests its route answered.
        if (attached) {
            const QJsonObject sent =
                    QJsonDocument::fromJson(
                            m_stub.lastRequest(route).value(u"body"_qs).toString().toUtf8())
                            .object();
            QCOMPARE(sent.value(u"pid"_qs).toInt(), m_foreignPid);
            QCOMPARE(sent.value(u"app_name"_qs).toString(), u"Foreign"_qs);
            QVERIFY(!sent.contains(u"window_title"_qs));
        }
        if (status == 403) {
            QCOMPARE(m_settings, QList<int> {2});
            QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/permissions/request"_qs).size(), 1, 20000);
        }
        // The bar has the keyboard again after every outcome.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), barID(), 20000);
        m_stub.reset();
    }

    // A person's region shot: the bar's button, a drag on the overlay, and
    // the bar is back under the region with the keyboard; typed keys land in
    // its field and its send arrow sends the text with the picture.
    void regionShotKeepsTheBar()
    {
        if (!m_controller->isShown())
            showWithTheShortcut();
        QuickPanelViewModel &model = m_controller->viewModel();
        model.prepare(std::nullopt);
        m_opened.clear();
        QQuickWindow *window = m_panel->window();
        QTRY_COMPARE_WITH_TIMEOUT(window->height(), 80, 20000);
        const QRect bar = window->geometry();
        // The region button: after the 14-point margin, the logo and a gap.
        pointer({u"mousemove"_qs, at(bar.x() + 14 + 44 + 11 + 15), at(bar.y() + 40), u"click"_qs,
                 u"1"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(ScreenshotOverlay::shared().isRunning(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!ScreenshotOverlay::shared().isCapturing(), 10000);
        const QRect region(300, 200, 240, 160);
        // The drag goes to the overlay's window once the X server shows it.
        QTRY_VERIFY_WITH_TIMEOUT(overlayShownOver(region, window), 20000);
        pointer({u"mousemove"_qs, at(region.left()), at(region.top()), u"mousedown"_qs, u"1"_qs,
                 u"mousemove"_qs, at(region.center().x()), at(region.center().y()), u"mousemove"_qs,
                 at(region.right()), at(region.bottom()), u"mouseup"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(model.attachmentState()->count(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!ScreenshotOverlay::shared().isRunning(), 20000);
        QVERIFY(m_controller->isShown());
        // Centred 16 under the region once its slide has run.
        QTRY_VERIFY_WITH_TIMEOUT(
                std::abs(window->geometry().center().x() - region.center().x()) <= 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(window->geometry().top() - (region.bottom() + 16)) <= 1,
                                 20000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), barID(), 20000);

        test::outputOf(u"xdotool"_qs, {u"type"_qs, u"--delay"_qs, u"20"_qs, u"abc"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(model.text(), u"abc"_qs, 20000);

        // The send arrow, in the input row under the chip row.
        QTRY_VERIFY_WITH_TIMEOUT(window->height() > 80, 20000);
        const QRect grown = window->geometry();
        pointer({u"mousemove"_qs, at(grown.right() - 14 - 20), at(grown.bottom() - 40), u"click"_qs,
                 u"1"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isShown(), 20000);
        QCOMPARE(m_opened.size(), 1);
        const NewSessionInput &input = *m_opened.first().newSessionInput;
        QCOMPARE(input.payload.prompt, std::optional<QString>(u"abc"_qs));
        QCOMPARE(input.attachments.size(), 1);
        QVERIFY(input.contentBlocks);
        QCOMPARE(input.contentBlocks->size(), 2);
        m_opened.clear();
    }

    void screenshotAndSubmit()
    {
        if (!m_controller->isShown())
            showWithTheShortcut();
        QuickPanelViewModel &model = m_controller->viewModel();
        model.prepare(u"What is in this window?"_qs);
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x66, 0x99));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        model.attachmentState()->addImage(png, u"Foreign.png"_qs, u"image/png"_qs);
        // In the words the person reads.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_engine.retranslate();
        model.setErrorMessage(qtTrId("quickbar.error.windowUnavailable"));
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->window()->height() > 80 + 40, 20000);
        QTest::qWait(300);
        const QString shot = qEnvironmentVariable("VANTOR_QUICKBAR_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(m_panel->window()->grabWindow().save(shot));

        model.setErrorMessage(std::nullopt);
        model.submit();
        QTRY_VERIFY_WITH_TIMEOUT(!m_controller->isShown(), 20000);
        QCOMPARE(m_opened.size(), 1);
        const NewSessionPayload &payload = m_opened.first().newSessionInput->payload;
        QCOMPARE(payload.prompt, std::optional<QString>(u"What is in this window?"_qs));
        QCOMPARE(payload.foregroundPID, std::optional<qint32>(m_foreignPid));
        QCOMPARE(m_opened.first().newSessionInput->attachments.size(), 1);
    }
};

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--foreign-window") == 0)
            return runForeignWindow(argc, argv);
    QGuiApplication app(argc, argv);
    TestQuickBarDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quick_bar_desktop.moc"
