// The quick bar's desktop and window layers on two screens of the offscreen
// platform (its configuration file): screens and points turned into
// bottom-left space, the screen under a point, and the bar shown at the
// bottom centre of the screen under the pointer, in the window system's
// coordinates.

#include "app/quickpanel/QuickBarPanelWindow.h"
#include "app/quickpanel/QuickPanelController.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

class IdleEngine final : public QuickPanelEngine
{
public:
    QCoro::Task<QList<DaemonAgent>> listAgents() override { co_return {}; }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<> requestPermission(QString) override { co_return; }
};

} // namespace

class TestQuickBarScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void screensInBottomLeftSpace()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QuickBarDesktop *desktop = QuickBarDesktop::system(this);
        const QList<QuickBarScreen> screens = desktop->screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(desktop->screenCount(), 2);
        QCOMPARE(screens.at(0).name, u"main"_qs);
        QCOMPARE(screens.at(0).frame, QRectF(0, 0, 1440, 900));
        // 1080 high beside a 900-high primary: its foot is 180 below.
        QCOMPARE(screens.at(1).frame, QRectF(1440, -180, 1920, 1080));
        QCOMPARE(desktop->screenAt({2000, 500})->name, u"right"_qs);
        QCOMPARE(desktop->screenAt({1440, -180})->name, u"right"_qs);
        // The primary's right edge is not in it; far away: the primary.
        QCOMPARE(desktop->screenAt({-500, -500})->name, u"main"_qs);
        QCOMPARE(desktop->screenNamed(u"right"_qs)->frame, screens.at(1).frame);
        QVERIFY(!desktop->screenNamed(u"gone"_qs));
        QCursor::setPos(2000, 100);
        QCOMPARE(desktop->mouseLocation(), QPointF(2000, 800));
    }

    void theBarOnTheScreenUnderThePointer()
    {
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        platform::Defaults defaults(m_dir.filePath(u"defaults.ini"_qs));
        platform::GlobalShortcuts shortcuts;
        QuickBarPanelWindow *panel = nullptr;
        QuickPanelController::Environment env;
        env.defaults = &defaults;
        env.shortcuts = &shortcuts;
        env.viewModel.engine = std::make_shared<IdleEngine>();
        env.viewModel.runningApplications = [] { return QList<platform::DesktopApplication> {}; };
        env.makePanel = [&](QuickPanelViewModel &model) {
            std::unique_ptr<QuickBarPanelSurface> made =
                    QuickBarPanelWindow::create(model, &engine);
            panel = static_cast<QuickBarPanelWindow *>(made.get());
            return made;
        };
        QuickPanelController controller(env);
        QCursor::setPos(2000, 500);
        controller.show(std::nullopt, std::nullopt);
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // 680 × 80, centred on the right screen, its foot 120 above the
        // screen's foot (1080 in the window system's space).
        QCOMPARE(window->geometry(), QRect(1440 + (1920 - 680) / 2, 1080 - 120 - 80, 680, 80));
        QCOMPARE(panel->frame(), QRectF(2060, -60, 680, 80));
        // On the primary screen next time.
        controller.hide();
        QCursor::setPos(100, 100);
        controller.show(std::nullopt, std::nullopt);
        QCOMPARE(window->geometry(), QRect((1440 - 680) / 2, 900 - 120 - 80, 680, 80));
        controller.hide();
        QVERIFY(!window->isVisible());
    }
};

int main(int argc, char **argv)
{
    // Two screens side by side, the taller on the right.
    QTemporaryDir dir;
    const QString config = dir.filePath(u"screens.json"_qs);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false,
        "screens": [
        {"name": "main", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1440, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QGuiApplication app(argc, argv);
    TestQuickBarScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quick_bar_screens.moc"
