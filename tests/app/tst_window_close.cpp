#include "app/shell/AppSetup.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;

namespace {

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

// Closes the window from inside the running event loop and returns what
// exec() returned: 0 when closing quit the application, 2 when it was still
// running after `graceMs`.
int closeInsideEventLoop(QQuickWindow *window, int graceMs)
{
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    watchdog.start(graceMs);
    return QCoreApplication::exec();
}

} // namespace

// The whole application's quit rule: the real main window, closed inside the
// real event loop. Each case gets its own window and engine.
class TestWindowClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With a tray host the window only hides: the application keeps running
    // and the window can be shown again.
    void closingWithATrayHostKeepsRunning()
    {
        app::applyWindowClosePolicy(true);
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadMainWindow(engine);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QCOMPARE(closeInsideEventLoop(window, 1500), 2);
        QVERIFY(!window->isVisible());
        window->show();
        QVERIFY(window->isVisible());
        window->hide();
    }

    // Without a tray host nothing could bring the window back, so closing it
    // quits.
    void closingWithoutATrayHostQuits()
    {
        app::applyWindowClosePolicy(false);
        QQmlApplicationEngine engine;
        QQuickWindow *window = loadMainWindow(engine);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QCOMPARE(closeInsideEventLoop(window, 30000), 0);
    }
};

QTEST_MAIN(TestWindowClose)
#include "tst_window_close.moc"
