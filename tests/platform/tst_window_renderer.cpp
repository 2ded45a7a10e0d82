/*
 * Checks which renderer is chosen for a set of facts about the display, first with facts built by
 * hand and then with those of the running process. Each table row pairs facts with the renderer
 * expected, and one test body runs once per row, so a new case needs only a new row. The last test
 * reads the live environment, so its result depends on the display it runs on.
 */
#include "platform/WindowRenderer.h"

#include <QTest>

using vantor::platform::WindowRenderer;
using vantor::platform::WindowRendererFacts;

// The test table stores its cells by metatype, so addColumn and QFETCH need both types declared.
Q_DECLARE_METATYPE(WindowRendererFacts)
Q_DECLARE_METATYPE(WindowRenderer)

class TestWindowRenderer : public QObject
{
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<WindowRendererFacts>("facts");
        QTest::addColumn<WindowRenderer>("renderer");
        const auto x11 = [](bool dri, bool vendor, bool device) {
            WindowRendererFacts facts;
            facts.platform = QStringLiteral("xcb");
            facts.serverDirectRendering = dri;
            facts.serverVendorOpenGL = vendor;
            facts.graphicsDevice = device;
            return facts;
        };
        const auto wayland = [](bool device) {
            WindowRendererFacts facts;
            facts.platform = QStringLiteral("wayland");
            facts.graphicsDevice = device;
            return facts;
        };
        QTest::newRow("X11 with DRI and a device")
                << x11(true, false, true) << WindowRenderer::openGL;
        // A virtual framebuffer or a remote display: OpenGL would be the rasteriser.
        QTest::newRow("X11 without DRI") << x11(false, false, true) << WindowRenderer::software;
        QTest::newRow("X11 without a device")
                << x11(false, false, false) << WindowRenderer::software;
        // DRI offered, but no device this process can open (a container).
        QTest::newRow("X11 DRI, no device") << x11(true, false, false) << WindowRenderer::software;
        // The vendor flag is enough by itself: DRI and the device are both false here.
        QTest::newRow("X11 vendor OpenGL") << x11(false, true, false) << WindowRenderer::openGL;
        QTest::newRow("Wayland with a device") << wayland(true) << WindowRenderer::openGL;
        QTest::newRow("Wayland without") << wayland(false) << WindowRenderer::software;
        WindowRendererFacts other;
        other.platform = QStringLiteral("offscreen");
        QTest::newRow("other platform") << other << WindowRenderer::openGL;

        // Same facts as the first row, which expects OpenGL, so only the flag set next can turn
        // the result to software.
        WindowRendererFacts mesa = x11(true, false, true);
        mesa.openGLAlwaysSoftware = true;
        QTest::newRow("LIBGL_ALWAYS_SOFTWARE") << mesa << WindowRenderer::software;
        // The user's QT_QUICK_BACKEND wins either way.
        WindowRendererFacts askedSoftware = x11(true, false, true);
        askedSoftware.quickBackend = QStringLiteral("software");
        QTest::newRow("asked software") << askedSoftware << WindowRenderer::software;
        // No DRI, no vendor OpenGL, no device and software forced: only the backend asked for can
        // lead to OpenGL here.
        WindowRendererFacts askedDefault = x11(false, false, false);
        askedDefault.openGLAlwaysSoftware = true;
        askedDefault.quickBackend = QStringLiteral("rhi");
        QTest::newRow("asked the default") << askedDefault << WindowRenderer::openGL;
    }

    void choice()
    {
        QFETCH(WindowRendererFacts, facts);
        QFETCH(WindowRenderer, renderer);
        QCOMPARE(vantor::platform::windowRendererFor(facts), renderer);
        // The wording is left free, but each choice must come with some reason.
        QVERIFY(!vantor::platform::windowRendererReason(facts).isEmpty());
    }

    // This process's own facts, on the test's X server: it has no DRI.
    void factsOfAVirtualDisplay()
    {
        // Must come before the facts are read: a backend inherited from the caller's environment
        // could decide the choice instead of the display.
        qunsetenv("QT_QUICK_BACKEND");
        const WindowRendererFacts facts = vantor::platform::currentWindowRendererFacts();
        QCOMPARE(facts.platform, QStringLiteral("xcb"));
        QVERIFY(!facts.serverDirectRendering);
        QVERIFY(!facts.serverVendorOpenGL);
        QCOMPARE(vantor::platform::windowRendererFor(facts), WindowRenderer::software);
    }
};

QTEST_MAIN(TestWindowRenderer)
#include "tst_window_renderer.moc"
