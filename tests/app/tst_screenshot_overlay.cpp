// The region screenshot overlay over fake screen windows and a manual
// clock: the drag's rectangle and its minimum, Escape, the size label, the
// selection turned into the desktop's spaces and the capture tool's region,
// the pixels cut from the screen's picture, and the run's life: one at a
// time, no X server, dismissed or cancelled during a capture, a screen
// removed while it is up; and what the dim leaves undimmed.

#include "app/quickpanel/ScreenshotOverlay.h"
#include "core/QuickBarRules.h"
#include "platform/WorkerPool.h"
#include "support/HeldWorkers.h"
#include "support/QueuedWork.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

using namespace vantor;
using namespace vantor::app;

namespace {

class FakeOverlayWindow final : public OverlaySurface
{
public:
    explicit FakeOverlayWindow(int *shown)
        : m_shown(shown)
    {
    }
    void show() override { ++*m_shown; }
    void orderOut() override { --*m_shown; }

private:
    int *m_shown;
};

struct Result
{
    int calls = 0;
    std::optional<QByteArray> data;
    std::optional<QRectF> rect;
};

QImage twoColours()
{
    // 200 × 100, left half red, right half blue.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(100, 0, 100, 100, Qt::blue);
    return image;
}

} // namespace

class TestScreenshotOverlay : public QObject
{
    Q_OBJECT

    platform::ManualClock m_clock;
    bool m_available = true;
    int m_shown = 0;
    QList<std::function<void(QRectF)>> m_onSelect;
    QList<std::function<void()>> m_onCancel;
    std::unique_ptr<ScreenshotOverlay> m_overlay;

    ScreenshotOverlay &make(QList<OverlayScreen> screens)
    {
        m_onSelect.clear();
        m_onCancel.clear();
        m_shown = 0;
        ScreenshotOverlay::Environment env;
        env.clock = &m_clock;
        env.available = [this] { return m_available; };
        env.grabScreens = [screens] { return screens; };
        env.primaryHeight = [] { return 100.0; };
        env.makeWindow = [this](const OverlayScreen &, std::function<void(QRectF)> onSelect,
                                std::function<void()> onCancel) {
            m_onSelect.append(onSelect);
            m_onCancel.append(onCancel);
            return std::unique_ptr<OverlaySurface>(new FakeOverlayWindow(&m_shown));
        };
        m_overlay = std::make_unique<ScreenshotOverlay>(env);
        return *m_overlay;
    }

    static ScreenshotOverlay::Callback into(Result &result)
    {
        return [&result](std::optional<QByteArray> data, std::optional<QRectF> rect) {
            ++result.calls;
            result.data = std::move(data);
            result.rect = rect;
        };
    }

private Q_SLOTS:
    void cleanup()
    {
        m_overlay.reset();
        m_available = true;
    }

    void theDrag_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<std::optional<QRectF>>("finished");
        QTest::newRow("down-left") << QPointF(500, 400) << QPointF(200, 100)
                                   << std::optional(QRectF(200, 100, 300, 300));
        QTest::newRow("up-right") << QPointF(200, 100) << QPointF(500, 400)
                                  << std::optional(QRectF(200, 100, 300, 300));
        QTest::newRow("too narrow")
                << QPointF(10, 10) << QPointF(13.9, 110) << std::optional<QRectF>();
        QTest::newRow("just wide enough")
                << QPointF(10, 10) << QPointF(14, 14) << std::optional(QRectF(10, 10, 4, 4));
        QTest::newRow("a click") << QPointF(10, 10) << QPointF(10, 10) << std::optional<QRectF>();
    }
    void theDrag()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(std::optional<QRectF>, finished);
        SelectionView view;
        int calls = 0;
        std::optional<QRectF> got;
        view.onFinish = [&](std::optional<QRectF> r) {
            ++calls;
            got = r;
        };
        view.mouseMoved(from);
        view.mouseDown(from);
        view.mouseDragged(to);
        QVERIFY(view.selection());
        view.mouseUp();
        QCOMPARE(calls, 1);
        QCOMPARE(got, finished);
        QVERIFY(!view.selection());
        // The pointer is still known for the hint.
        QCOMPARE(view.lastMouse, std::optional(to));
        // A release without a press finishes nothing.
        view.mouseUp();
        QCOMPARE(calls, 1);
    }

    void keysAndLabel()
    {
        SelectionView view;
        int cancels = 0;
        view.onCancel = [&] { ++cancels; };
        QVERIFY(!view.keyPressed(Qt::Key_A));
        QCOMPARE(cancels, 0);
        QVERIFY(view.keyPressed(Qt::Key_Escape));
        view.cancelOperation();
        QCOMPARE(cancels, 2);
        QCOMPARE(SelectionView::sizeLabel(QRectF(0, 0, 300.6, 200.2)), u"300 \u00d7 200"_qs);
        // The capture tool's region truncates the same way.
        QCOMPARE(ScreencaptureArgs::region(u"/x.png"_qs, QRectF(10, 20, 300.6, 200.2)).at(1),
                 u"10,20,300,200"_qs);
    }

    void selectionsOnTheDesktop_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRectF>("desktop");
        QTest::addColumn<QString>("region");
        // Primary 1080 high; the screens in the window system's space.
        QTest::newRow("left of the primary")
                << QRect(-1920, 0, 1920, 1080) << QRectF(100, 200, 300, 150)
                << QRectF(-1820, 200, 300, 150) << u"-1820,730,300,150"_qs;
        QTest::newRow("above the primary")
                << QRect(0, -1080, 1920, 1080) << QRectF(100, 100, 300, 200)
                << QRectF(100, 1180, 300, 200) << u"100,-300,300,200"_qs;
        QTest::newRow("the primary") << QRect(0, 0, 1920, 1080) << QRectF(0, 0, 1920, 1080)
                                     << QRectF(0, 0, 1920, 1080) << u"0,0,1920,1080"_qs;
    }
    void selectionsOnTheDesktop()
    {
        QFETCH(QRect, screen);
        QFETCH(QRectF, view);
        QFETCH(QRectF, desktop);
        QFETCH(QString, region);
        const QRectF onDesktop = ScreenshotOverlay::selectionOnDesktop(screen, 1080, view);
        QCOMPARE(onDesktop, desktop);
        QCOMPARE(
                ScreencaptureArgs::region(QString(), QuickBarGeometry::topLeftRect(onDesktop, 1080))
                        .at(1),
                region);
    }

    void pixelsCutFromThePicture()
    {
        // A second screen right of a 100-high primary, at half scale.
        QImage picture = twoColours();
        picture.setDevicePixelRatio(2);
        const QList<OverlayScreen> screens {{u"main"_qs, QRect(0, 0, 50, 100), QImage()},
                                            {u"right"_qs, QRect(50, 0, 100, 50), picture}};
        const std::optional<QByteArray> png =
                ScreenshotOverlay::captureRegion(QRectF(100.7, 10.2, 40.9, 20.5), screens);
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG");
        // 40 × 20 points from (100, 10), in device pixels: the blue half.
        QCOMPARE(image.size(), QSize(80, 40));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(79, 39), QColor(Qt::blue));
        // Under a point, or off every screen: nothing.
        QVERIFY(!ScreenshotOverlay::captureRegion(QRectF(60, 10, 0.9, 30), screens));
        QVERIFY(!ScreenshotOverlay::captureRegion(QRectF(900, 900, 30, 30), screens));
        // Across two screens: the part on the one it overlaps most.
        const std::optional<QByteArray> across =
                ScreenshotOverlay::captureRegion(QRectF(40, 0, 30, 10), screens);
        QVERIFY(across);
        QCOMPARE(QImage::fromData(*across, "PNG").size(), QSize(40, 20));
    }

    void aSelectionIsCaptured()
    {
        ScreenshotOverlay &overlay = make({{u"main"_qs, QRect(0, 0, 200, 100), twoColours()},
                                           {u"right"_qs, QRect(200, 0, 100, 100), QImage()}});
        Result result;
        overlay.start(into(result));
        QVERIFY(overlay.isRunning());
        // The screens are photographed once the bar is out of the way.
        QCOMPARE(overlay.windowCount(), 0);
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        QCOMPARE(overlay.windowCount(), 2);
        QCOMPARE(m_shown, 2);
        // Refused while up: the first callback stays.
        Result second;
        overlay.start(into(second));
        // Bottom-left space: (110, 40, 50, 20) is top-left (110, 40) on the
        // 100-high primary, in its blue half.
        test::HeldWorkers workers(platform::workerPool());
        m_onSelect.first()(QRectF(110, 40, 50, 20));
        QVERIFY(overlay.isCapturing());
        QCOMPARE(m_shown, 0);
        overlay.start(into(second));
        workers.release();
        QTRY_COMPARE_WITH_TIMEOUT(result.calls, 1, 20000);
        QCOMPARE(result.rect, std::optional(QRectF(110, 40, 50, 20)));
        QVERIFY(result.data);
        const QImage image = QImage::fromData(*result.data, "PNG");
        QCOMPARE(image.size(), QSize(50, 20));
        QCOMPARE(image.pixelColor(25, 10), QColor(Qt::blue));
        QCOMPARE(second.calls, 0);
        QVERIFY(!overlay.isRunning());
        QCOMPARE(overlay.windowCount(), 0);

        // Off every picture: the selection comes back without an image.
        overlay.start(into(result));
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        m_onSelect.last()(QRectF(250, 10, 20, 20));
        QTRY_COMPARE_WITH_TIMEOUT(result.calls, 2, 20000);
        QVERIFY(!result.data);
        QCOMPARE(result.rect, std::optional(QRectF(250, 10, 20, 20)));
    }

    void cancelled()
    {
        ScreenshotOverlay &overlay = make({{u"main"_qs, QRect(0, 0, 200, 100), twoColours()}});
        Result result;
        // A cancel from a window, and from outside.
        overlay.start(into(result));
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        m_onCancel.first()();
        QCOMPARE(result.calls, 1);
        QVERIFY(!result.data && !result.rect);
        QCOMPARE(m_shown, 0);
        overlay.start(into(result));
        overlay.finish(std::nullopt, std::nullopt);
        QCOMPARE(result.calls, 2);
        // Not yet photographed: nothing is shown later.
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        QCOMPARE(overlay.windowCount(), 0);

        // A screen removed while up cancels.
        overlay.start(into(result));
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        Q_EMIT qGuiApp->screenRemoved(QGuiApplication::primaryScreen());
        QCOMPARE(result.calls, 3);
        QVERIFY(!overlay.isRunning());
        QCOMPARE(m_shown, 0);

        // No X server: finished at once, nothing shown.
        m_available = false;
        overlay.start(into(result));
        QCOMPARE(result.calls, 4);
        QVERIFY(!result.data && !result.rect);
        QVERIFY(!overlay.isRunning());
    }

    void aLateCaptureFeedsNoOne()
    {
        ScreenshotOverlay &overlay = make({{u"main"_qs, QRect(0, 0, 200, 100), twoColours()}});
        Result first;
        overlay.start(into(first));
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        const std::function<void(QRectF)> select = m_onSelect.first();
        // The workers held, so the capture is still running when the
        // dismissal comes (a capture that is already done is delivered at
        // once, as it should be).
        test::HeldWorkers workers(platform::workerPool());
        select(QRectF(10, 10, 50, 50));
        // Dismissed during the capture: no callback ever.
        overlay.dismiss();
        QVERIFY(!overlay.isRunning());
        workers.release();
        // A newer selection started meanwhile gets only its own result.
        Result second;
        overlay.start(into(second));
        m_clock.advance(ScreenshotOverlay::grabDelayMs);
        // The old window's selection is stale too.
        select(QRectF(10, 10, 50, 50));
        QVERIFY(!overlay.isCapturing());
        test::runQueuedWork();
        QCOMPARE(first.calls, 0);
        QCOMPARE(second.calls, 0);
        QVERIFY(overlay.isRunning());
        m_onSelect.last()(QRectF(120, 10, 30, 30));
        QTRY_COMPARE_WITH_TIMEOUT(second.calls, 1, 20000);
        QCOMPARE(first.calls, 0);
        QCOMPARE(QImage::fromData(*second.data, "PNG").pixelColor(5, 5), QColor(Qt::blue));
    }

    void theDimLeavesTheSelection()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(200, 200, 200));
        QImage target(400, 300, QImage::Format_ARGB32_Premultiplied);
        SelectionView view;
        // View space has y upwards: (50, 50) to (250, 200) is window rows
        // 100 to 250.
        view.mouseDown({50, 50});
        view.mouseDragged({250, 200});
        {
            QPainter painter(&target);
            paintOverlay(painter, picture, target.size(), view, u"hint"_qs, target.rect());
        }
        QCOMPARE(target.pixelColor(150, 175), QColor(200, 200, 200));
        const QColor dimmed = target.pixelColor(10, 10);
        QVERIFY(dimmed.red() < 150);
        QCOMPARE(target.pixelColor(300, 175), dimmed);
        // The frame is white.
        QVERIFY(target.pixelColor(150, 100).red() > 220);

        // A small move repaints bands, not the whole screen.
        SelectionView moved = view;
        moved.mouseDragged({252, 202});
        const QRegion change = overlayChange(target.size(), view, moved, u"hint"_qs);
        QVERIFY(!change.isEmpty());
        qint64 area = 0;
        for (const QRect &rect : change)
            area += qint64(rect.width()) * rect.height();
        QVERIFY2(area < 400 * 300 / 4, qPrintable(QString::number(area)));
    }
};

QTEST_MAIN(TestScreenshotOverlay)
#include "tst_screenshot_overlay.moc"
