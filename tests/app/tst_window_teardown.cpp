// The engine's windows are let go before the engine deletes them: hidden,
// with every frame their render thread reported delivered to the windows'
// QML handlers while the windows still exist.
#include "app/launch/WindowTeardown.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <memory>

class TestWindowTeardown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesReportedByTheRenderThreadReachTheHandlersFirst()
    {
        auto engine = std::make_unique<QQmlApplicationEngine>();
        // An animation keeps frames coming up to the end.
        engine->loadData(R"(
            import QtQuick
            Window {
                width: 160; height: 100; visible: true
                property int framesHeard: 0
                onFrameSwapped: framesHeard += 1
                Rectangle {
                    width: 40; height: 40; color: "teal"
                    NumberAnimation on rotation {
                        from: 0; to: 360; duration: 500; loops: Animation.Infinite
                    }
                }
            }
        )");
        QCOMPARE(engine->rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        QVERIFY(window);
        std::atomic<int> framesDrawn {0};
        connect(
                window, &QQuickWindow::frameSwapped, window, [&framesDrawn] { ++framesDrawn; },
                Qt::DirectConnection);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY_WITH_TIMEOUT(window->property("framesHeard").toInt() >= 3, 20000);

        vantor::app::releaseWindows(*engine);
        QVERIFY(!window->isVisible());
        // Every frame drawn has been heard, and no other comes.
        const int drawn = framesDrawn.load();
        QCOMPARE(window->property("framesHeard").toInt(), drawn);
        QCoreApplication::processEvents();
        QCOMPARE(framesDrawn.load(), drawn);
        QCOMPARE(window->property("framesHeard").toInt(), drawn);
        engine.reset();
    }
};

QTEST_MAIN(TestWindowTeardown)
#include "tst_window_teardown.moc"
