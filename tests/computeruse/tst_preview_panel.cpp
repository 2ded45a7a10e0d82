// The live preview panel: its controller following the runtime, the card's
// layout and controls, on an X server.
#include "RuntimeFakes.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "computeruse/runtime/ComputerUsePreviewPanelController.h"
#include "computeruse/runtime/PreviewPanelItems.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <limits>

// Runs the preview panel controller against a fake runtime client and checks what the panel then
// shows. In most tests a fixture queues a preview frame in the client and sends the runtime an
// engine event, the controller updates from the event loop, and the test reads the controller's
// counters or finds items in the panel's scene by name. The order matters: the answer is queued
// before the event that fetches it, and the event loop runs before anything is checked. The
// display choice, the image fit and the cursor trail are tested directly, without a runtime.
Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace vantor::cutest;
using C = ComputerUsePreviewPanelController;

namespace {

// The fixture's status lists control and preview for every test, but topology only for a test that
// passes one in.
const QString kControl = ComputerUseControlRuntime::controlCapability.toString();
const QString kTopology = ComputerUseControlRuntime::topologyCapability.toString();
const QString kPreview = ComputerUseControlRuntime::previewCapability.toString();
// Two ids that differ, because the frame id decides whether a picture is decoded again. A test
// that stays on kFrameA changes the revision or the cursor without a new decode.
const QString kFrameA = u"0123456789abcdef0123456789abcdef"_qs;
const QString kFrameB = u"fedcba9876543210fedcba9876543210"_qs;

// The defaults describe a lease working in the background, with no pointer. The timestamp is the
// same for every activity, so events built from it are told apart by their revision.
ComputerUseActivity activity(const char *lease = "lease-1",
                             const char *lane = "background_keyboard")
{
    ComputerUseActivity a;
    a.leaseId = QString::fromLatin1(lease);
    a.sessionId = u"s1"_qs;
    a.executionLane = ComputerUseExecutionLane::fromRawValue(QString::fromLatin1(lane));
    a.targetBundleId = u"org.example.files"_qs;
    a.targetAppName = u"Files"_qs;
    a.actionKind = ComputerUseActionKind::fromRawValue(u"type_text"_qs);
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

// Works on its own copy, so the caller's activity keeps its state. The topology id and generation
// match the defaults of topology() below; change them together, or the pointer refers to a
// topology the fixture does not hold.
ComputerUseActivity pointedAt(ComputerUseActivity a, quint32 display)
{
    ComputerUseActivityPointer p;
    p.displayId = display;
    p.topologyId = u"topo-1"_qs;
    p.topologyGeneration = 1;
    a.pointer = p;
    return a;
}

// The coordinator id stays the same for all events; the caller supplies a rising revision, in the
// fixture by counting up its own.
DaemonEvent engineEvent(quint64 revision, ComputerUseActivity a)
{
    return DaemonEvent {DaemonEvent::ComputerUseActivity {
            ComputerUseActivityEvent {1, u"coord-1"_qs, revision, std::move(a)}}};
}

// Encodes a real picture in one colour, so that the controller's decoder has true PNG bytes to
// work on.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ComputerUsePreviewFrame frame(quint64 revision, const QString &id = kFrameA,
                              const char *lease = "lease-1", QByteArray data = png(1600, 1000),
                              double cursor = 0.5)
{
    return ComputerUsePreviewFrame::make(
            QString::fromLatin1(lease), id, revision, u"image/png"_qs, 1600, 1000, std::move(data),
            ComputerUsePreviewCursor::make(cursor, cursor, u"arrow"_qs));
}

// The visible frame starts 40 above the bottom and is 560 high, so it reaches the top of the 600
// high display. isMain is left for topology() to set.
ComputerUseDisplay display(quint32 id, double x, bool asleep = false)
{
    ComputerUseDisplay d;
    d.displayId = id;
    d.isActive = d.isOnline = true;
    d.isAsleep = asleep;
    d.quartzBounds = {x, 0, 800, 600};
    d.appkitFrame = {x, 0, 800, 600};
    d.appkitVisibleFrame = {x, 40, 800, 560};
    d.pixelWidth = 800;
    d.pixelHeight = 600;
    return d;
}

// Takes the list by value so that isMain can be set on the copies: exactly the displays whose id
// equals main get it, and none does when main is not in the list.
ComputerUseDisplayTopology topology(QList<ComputerUseDisplay> displays, quint32 main = 1,
                                    quint64 generation = 1)
{
    ComputerUseDisplayTopology t;
    t.topologyId = u"topo-1"_qs;
    t.helperBootId = u"boot-1"_qs;
    t.generation = generation;
    t.capturedAt = u"2025-06-15T12:00:00Z"_qs;
    t.mainDisplayId = main;
    for (ComputerUseDisplay &d : displays)
        d.isMain = d.displayId == main;
    t.displays = displays;
    return t;
}

// Several short waits instead of one, since work run by the event loop can queue more work behind
// it. This waits for no condition; where the time depends on the window system, the tests use the
// QTRY macros.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(2);
}

// The order of the members matters: the runtime is built from the client and the hooks, and the
// controller keeps a pointer to the runtime. Being declared later, the controller is destroyed
// before the runtime it points to.
struct Fixture
{
    std::shared_ptr<FakeRuntimeClient> client = std::make_shared<FakeRuntimeClient>();
    RecordingHooks hooks;
    ComputerUseControlRuntime runtime {client, hooks.hooks()};
    std::unique_ptr<C> controller;
    quint64 revision = 1;

    // Brings the runtime up to its first frame. The controller exists before the capabilities are
    // refreshed, so it goes through the start as it happens; a test still has to wait for the
    // panel to become visible.
    explicit Fixture(std::optional<ComputerUseDisplayTopology> t = std::nullopt,
                     const ComputerUseActivity &active = activity())
    {
        QStringList capabilities {kControl, kPreview};
        if (t) {
            capabilities << kTopology;
            client->defaultTopology = t;
        }
        client->defaultStatus = FakeRuntimeClient::status(capabilities);
        client->defaultSnapshot.active = active;
        // Must be queued before the refresh below, which is what leads to the first fetch. Its
        // revision 1 matches the starting value of the fixture's counter.
        client->previews.push_back(value(frame(1)));
        controller = std::make_unique<C>(&runtime);
        run(runtime.refreshCapabilities(runtime.rebind()));
        settle();
    }
    // One applied event whose preview fetch answers `next`.
    void show(const ComputerUsePreviewFrame &next, const ComputerUseActivity &a = activity())
    {
        // The two revisions are separate: the frame carries the one the caller gave it, the event
        // the next from the counter. The first show(frame(2)) therefore sends event revision 2,
        // but nothing ties them together later.
        client->previews.push_back(value(next));
        run(runtime.handleEngineEvent(engineEvent(++revision, a)));
        settle();
    }
    // Null when there is no panel yet or no item of that name, so a test waits for an item before
    // it reads its properties.
    QQuickItem *item(const char *name) const
    {
        return controller->panel()
                ? controller->panel()->findChild<QQuickItem *>(QString::fromLatin1(name))
                : nullptr;
    }
};

} // namespace

// Each test that needs a runtime builds its own Fixture, so no revision, pin or placement carries
// over. Qt Test runs every private slot as a test, except the _data slots and special names such
// as cleanup, so a helper does not belong among them.
class TestPreviewPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the runtime still had waiting when the test's fixture went ends
    // from the event loop: it runs once more, as the application's would.
    void cleanup() { settle(); }

    void previewDisplay_data()
    {
        QTest::addColumn<QList<ComputerUseDisplay>>("displays");
        QTest::addColumn<int>("pinned");   // -1: none
        QTest::addColumn<int>("pointer");  // -1: none
        QTest::addColumn<int>("expected"); // -1: none
        // The ids are out of order on purpose, so that the lowest id cannot be confused with the
        // first in the list. Index 1 holds display 1, the main one, and index 2 holds display 2;
        // the changes below rely on these positions.
        const QList<ComputerUseDisplay> three {display(3, 1600), display(1, 0), display(2, 800)};
        QTest::newRow("pinned first") << three << 2 << 3 << 2;
        // Display 9 does not exist, so the pin is passed over and the pointer's display 3 is
        // taken.
        QTest::newRow("then the pointer's") << three << 9 << 3 << 3;
        QTest::newRow("then the main") << three << -1 << 9 << 1;
        QList<ComputerUseDisplay> mainAsleep = three;
        mainAsleep[1].isAsleep = true;
        // With display 1 asleep and neither a pin nor a pointer, 2 and 3 remain, and 2 is the
        // lower although 3 comes first in the list.
        QTest::newRow("main asleep: the lowest id") << mainAsleep << -1 << -1 << 2;
        QList<ComputerUseDisplay> pinnedAsleep = three;
        pinnedAsleep[2].isAsleep = true; // display 2
        QTest::newRow("an asleep pin: the pointer's") << pinnedAsleep << 2 << 3 << 3;
        QTest::newRow("an asleep pin: the main") << pinnedAsleep << 2 << 9 << 1;
        QList<ComputerUseDisplay> offline = three;
        offline[1].isOnline = false; // the main display
        // The pin 7 is unknown and the main display is offline, so both earlier choices fail
        // before the lowest id is reached.
        QTest::newRow("then the lowest id") << offline << 7 << -1 << 2;
        QList<ComputerUseDisplay> notFinite = three;
        notFinite[2].appkitVisibleFrame.x = std::numeric_limits<double>::infinity();
        // The pin and the pointer both name display 2, so it has to be refused twice before the
        // main display 1 is chosen.
        QTest::newRow("a frame not finite is never chosen") << notFinite << 2 << 2 << 1;
        QList<ComputerUseDisplay> flat = three;
        flat[1].appkitVisibleFrame.height = 0;
        // Display 1 is both the pin and the main display. Without height it is refused in each
        // role, which leaves 2 as the lowest usable id.
        QTest::newRow("a frame without height is never chosen") << flat << 1 << -1 << 2;
        QList<ComputerUseDisplay> badFrame {display(1, 0)};
        badFrame[0].appkitVisibleFrame.width = 0;
        QTest::newRow("none usable") << badFrame << -1 << -1 << -1;
    }
    void previewDisplay()
    {
        QFETCH(QList<ComputerUseDisplay>, displays);
        QFETCH(int, pinned);
        QFETCH(int, pointer);
        QFETCH(int, expected);
        // The table's -1 becomes an empty optional here, and the result goes back the same way
        // below, so that plain numbers serve in the rows.
        const auto id = [](int v) { return v < 0 ? std::nullopt : std::optional(quint32(v)); };
        const auto chosen = C::previewDisplay(id(pinned), id(pointer), topology(displays));
        QCOMPARE(chosen ? int(chosen->first) : -1, expected);
    }

    void imageFit_data()
    {
        QTest::addColumn<double>("cursor");
        QTest::addColumn<QPointF>("target");
        // The box is 328 by 172 and the height limits the fit: 172 / 1000 gives a scale of 0.172,
        // a width of 1600 * 0.172 = 275.2 and a left margin of (328 - 275.2) / 2 = 26.4. The
        // centre is then 26.4 + 137.6 = 164 across and 86 down, and the right edge 301.6.
        QTest::newRow("centre") << 0.5 << QPointF(164, 86);
        QTest::newRow("bottom right") << 1.0 << QPointF(301.6, 172);
        QTest::newRow("top left") << 0.0 << QPointF(26.4, 0);
    }
    void imageFit()
    {
        QFETCH(double, cursor);
        QFETCH(QPointF, target);
        // The view gets no runtime and a null image, so the fit is worked out from the frame and
        // not from a decoded picture.
        ComputerUsePreviewPanelView view(
                nullptr, frame(1, kFrameA, "lease-1", png(1600, 1000), cursor), QImage(), QUrl());
        const QRectF rect = view.imageRectIn(328, 172);
        QCOMPARE(rect, QRectF(26.4, 0, 275.2, 172));
        const QPointF at = view.cursorTargetIn(328, 172);
        // The tolerance is absolute, because the top left target has a y of 0, where a relative
        // one would leave no room for rounding.
        QVERIFY2(std::abs(at.x() - target.x()) < 1e-9 && std::abs(at.y() - target.y()) < 1e-9,
                 qPrintable(u"%1, %2"_qs.arg(at.x()).arg(at.y())));
        // Two empty cases that do not depend on the row: no displays give no choice, and a box
        // without width gives an empty rectangle instead of a division gone wrong.
        QCOMPARE(C::previewDisplay(std::nullopt, std::nullopt, topology({})), std::nullopt);
        QCOMPARE(ComputerUsePreviewPanelView::imageRect(1600, 1000, 0, 172), QRectF());
    }

    // A new revision swaps the view without decoding; a new frame id decodes.
    void decodesOncePerPicture()
    {
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        QCOMPARE(f.controller->imageDecodeCount(), 1);
        QCOMPARE(f.controller->rootViewUpdateCount(), 1);
        QCOMPARE(f.controller->hostViewCount(), 1);

        // Only the revision and the cursor differ from the first frame. The root view is replaced,
        // to move the cursor, while the decoded image and the host view are kept.
        f.show(frame(2, kFrameA, "lease-1", png(1600, 1000), 0.25));
        QCOMPARE(f.controller->displayedImage()->size(), QSize(1600, 1000));
        QCOMPARE(f.controller->previewRevision(), quint64(2));
        QCOMPARE(f.controller->imageDecodeCount(), 1);
        QCOMPARE(f.controller->rootViewUpdateCount(), 2);
        QCOMPARE(f.controller->hostViewCount(), 1);

        // The same frame again: nothing rebuilt (the loop stores no equal
        // revision, so the controller sees no change at all).
        const int updates = f.controller->updateCount();
        // Called directly, the update is counted but finds the same frame, so the decode and view
        // counters must stand still.
        f.controller->update();
        QCOMPARE(f.controller->updateCount(), updates + 1);
        QCOMPARE(f.controller->imageDecodeCount(), 1);
        QCOMPARE(f.controller->rootViewUpdateCount(), 2);

        f.show(frame(3, kFrameB));
        QCOMPARE(f.controller->imageDecodeCount(), 2);
        QCOMPARE(f.controller->rootViewUpdateCount(), 3);
        // The host view is counted by picture, not by revision: three frames have been shown by
        // now, but only two frame ids.
        QCOMPARE(f.controller->hostViewCount(), 2);
        QCOMPARE(f.controller->displayedFrameID(), kFrameB);
    }

    void undecodableImage()
    {
        QByteArray broken = png(1600, 1000);
        const qsizetype idat = broken.indexOf("IDAT");
        QVERIFY(idat > 0);
        // Overwrites up to 36 bytes just after the chunk's four letter type. The length and the
        // header before it stay as they were, so the data still looks like a PNG until its pixels
        // are unpacked.
        for (qsizetype i = idat + 4; i < idat + 40 && i < broken.size(); ++i)
            broken[i] = char(0x5a);
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        const int views = f.controller->rootViewUpdateCount();
        f.show(frame(2, kFrameB, "lease-1", broken));
        // The failed attempt counts as a decode, yet no view is built from it. The panel hides and
        // forgets its frame id, so the old picture never stands in for the new frame.
        QCOMPARE(f.controller->imageDecodeCount(), 2);
        QCOMPARE(f.controller->rootViewUpdateCount(), views);
        QVERIFY(!f.controller->panel()->isVisible());
        QVERIFY(!f.controller->displayedFrameID());
    }

    // Hidden by the user: out of sight with its pin; shown again in place.
    void dismissalKeepsThePlacement()
    {
        // The main display is 1 but the pointer is on 2, so a pin on 2 can only have come from the
        // pointer.
        Fixture f(topology({display(1, 0), display(2, 800)}), pointedAt(activity(), 2));
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        QCOMPARE(f.controller->pinnedDisplayID(), quint32(2));
        // The expected corner below works out to x = 1254 and, measured upwards from the bottom, y
        // = 306 for the panel's top edge; qtPoint turns that into window coordinates. The X screen
        // has to be wide enough for 1254 + 328 = 1582, since a panel past the edge would be moved
        // back in.
        const QPoint corner = f.controller->panel()->position();
        // 18 in from the bottom right of display 2's visible frame.
        const QPointF expected =
                ComputerUseScreenSpace::qtPoint({800 + 800 - 328 - 18, 40 + 18 + 248});
        QCOMPARE(corner, expected.toPoint());

        // The view only tells the runtime which lease was dismissed; the controller hides the
        // panel in a later update, hence the wait.
        f.controller->view()->hide();
        QCOMPARE(f.runtime.previewDismissedLeaseID(), u"lease-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->panel()->isVisible(), 20000);
        QCOMPARE(f.controller->pinnedDisplayID(), quint32(2));

        // Shown again while the pointer is elsewhere: the same display.
        f.runtime.restorePreview();
        // The pointer is now on display 1, so an unchanged position shows that the pin on 2 comes
        // before it.
        f.show(frame(2), pointedAt(activity(), 1));
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel()->isVisible(), 20000);
        QCOMPARE(f.controller->panel()->position(), corner);

        // Another lease: placed afresh by its pointer.
        f.client->previews.push_back(value(frame(1, kFrameA, "lease-2")));
        // The frame revision starts again at 1 with the new lease, while the event revision goes
        // on rising.
        run(f.runtime.handleEngineEvent(
                engineEvent(++f.revision, pointedAt(activity("lease-2"), 1))));
        settle();
        QCOMPARE(f.controller->displayedLeaseID(), u"lease-2"_qs);
        QCOMPARE(f.controller->pinnedDisplayID(), quint32(1));
    }

    // Moved by the person, by its header or as the desktop moves any window
    // (Alt and a drag: the window system reports a move the controller did
    // not ask for), the panel stays where they put it, kept on the screen:
    // while its lease lasts, after the connection's snapshot was dropped (a
    // confirmation that ran out) and for the next lease.
    void movedByThePersonStays_data()
    {
        QTest::addColumn<bool>("byHeader");
        QTest::newRow("its header dragged") << true;
        QTest::newRow("moved by the desktop") << false;
    }
    void movedByThePersonStays()
    {
        QFETCH(bool, byHeader);
        Fixture f(topology({display(1, 0)}));
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        QQuickWindow *panel = f.controller->panel();
        const QPoint corner = panel->position();
        // Its own updates leave it in its corner, unmoved by the person.
        f.show(frame(2));
        // The controller's own placement also moves the window, and must not be taken for a move
        // by the person, or the panel would stop following its displays.
        QVERIFY(!f.controller->placedByPerson());
        QCOMPARE(panel->position(), corner);

        // 300 to the left, 200 up.
        if (byHeader) {
            QQuickItem *handle = f.item("previewMoveHandle");
            QVERIFY(handle);
            // Events in the panel's own coordinates, from a pointer that
            // moves on the screen while the panel follows it.
            const QPoint grip = handle->mapToScene(QPointF(160, 12)).toPoint();
            // The start is kept in screen coordinates. Each event below subtracts the panel's
            // position at that moment, because the panel moves under the pointer: at step 5, with
            // the panel already 240 left and 160 up, the local point is the grip less (60, 40).
            const QPoint start = corner + grip;
            QTest::mousePress(panel, Qt::LeftButton, {}, grip);
            for (int step = 1; step <= 5; ++step)
                QTest::mouseMove(panel, start - QPoint(60, 40) * step - panel->position());
            QTest::mouseRelease(panel, Qt::LeftButton, {},
                                start - QPoint(300, 200) - panel->position());
        } else {
            // The controller did not ask for this position, so to it the change looks like one
            // made by the window system.
            panel->setPosition(corner - QPoint(300, 200));
        }
        QTRY_COMPARE_WITH_TIMEOUT(panel->position(), corner - QPoint(300, 200), 20000);
        // A further frame makes the controller update again; the panel has to stay here and not
        // return to its corner.
        const QPoint moved = panel->position();
        f.show(frame(3));
        QVERIFY(f.controller->placedByPerson());
        QCOMPARE(panel->position(), moved);

        // Put off every screen: brought back onto one, not to the corner.
        panel->setPosition(QPoint(-5000, -5000));
        // The position outside the screen is corrected by the update this frame causes, not by the
        // move itself.
        f.show(frame(4));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(QRect(panel->position(), panel->size())));
        QVERIFY(panel->position() != corner);

        const QPoint kept = panel->position();

        // The snapshot dropped, as at an expiry: hidden, then back in place.
        f.runtime.dropConnectionSnapshot(f.runtime.bindingGeneration());
        settle();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 20000);
        f.show(frame(5));
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 20000);
        QCOMPARE(panel->position(), kept);

        // The next lease, the next run: where the person put it.
        f.client->previews.push_back(value(frame(1, kFrameA, "lease-2")));
        // Unlike a pin taken from the pointer, which is chosen afresh for a new lease, the
        // person's placement outlives the lease.
        run(f.runtime.handleEngineEvent(engineEvent(++f.revision, activity("lease-2"))));
        settle();
        QCOMPARE(f.controller->displayedLeaseID(), u"lease-2"_qs);
        QVERIFY(f.controller->placedByPerson());
        QCOMPARE(panel->position(), kept);
    }

    // The engine's display is wider than the screen the window system has:
    // the panel stays whole on that screen instead of hanging off its edge.
    void keptOnTheScreen()
    {
        ComputerUseDisplay wide = display(1, 0);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // At this width the usual corner, width - 328 - 18, lies 254 beyond the screen's own
        // width, so the panel must be pushed back. It ends flush with the right edge, without the
        // margin of 18.
        const double width = screen.width() + 600;
        wide.quartzBounds = {0, 0, width, 600};
        wide.appkitFrame = {0, 0, width, 600};
        wide.appkitVisibleFrame = {0, 40, width, 560};
        Fixture f(topology({wide}));
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        const QRect placed(f.controller->panel()->position(), f.controller->panel()->size());
        QVERIFY2(screen.contains(placed),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(placed.x())
                                    .arg(placed.y())
                                    .arg(placed.width())
                                    .arg(placed.height())));
        QCOMPARE(placed.right(), screen.right());
    }

    void withoutATopologyThePrimaryScreen()
    {
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::right() and bottom() give the last pixel inside, hence the + 1: in an area from 0
        // to 1279 the panel's left edge is 1280 - 328 - 18 = 934.
        QCOMPARE(f.controller->panel()->position(),
                 QPoint(area.right() + 1 - 328 - 18, area.bottom() + 1 - 248 - 18));
        QVERIFY(!f.controller->pinnedDisplayID());
    }

    // A burst of input changes costs one update.
    void oneUpdatePerBurst()
    {
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        // Lets updates left over from the start finish first, or they would be counted with the
        // burst.
        settle();
        const int updates = f.controller->updateCount();
        // The loop makes 400 changes without returning to the event loop, so the count stands
        // still until settle() and then rises by one. The last round, i = 199, leaves lease-1
        // dismissed.
        for (int i = 0; i < 200; ++i) {
            f.runtime.setPreviewDismissedLeaseID(i % 2 ? u"lease-1"_qs : QString());
            f.runtime.screenParametersDidChange();
        }
        QCOMPARE(f.controller->updateCount(), updates);
        settle();
        QCOMPARE(f.controller->updateCount(), updates + 1);
    }

    // The pointer's trail: its copies come in as the glide goes on and then
    // move with every frame, each changed where it is; a new glide starts
    // with none, never a reset.
    void cursorTrailMovesInPlace()
    {
        ComputerUseCursorGlide glide;
        ComputerUseCursorTrailModel &trail = *glide.trail();
        // Watches the model's signals during the whole test and reports a failure when they do not
        // fit its rows.
        const QAbstractItemModelTester tester(
                &trail, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto opacities = [&trail] {
            QList<double> list;
            for (int row = 0; row < trail.rowCount(); ++row)
                list.append(
                        trail.index(row).data(ComputerUseCursorTrailModel::OpacityRole).toDouble());
            return list;
        };
        // The first target places the pointer: no trail.
        glide.setTarget({0, 0});
        QCOMPARE(trail.rowCount(), 0);
        // The second target starts a glide from the first, but its progress is still zero, so
        // there are no copies yet.
        glide.setTarget({1000, 0});
        QCOMPARE(trail.rowCount(), 0);
        QSignalSpy resets(&trail, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&trail, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&trail, &QAbstractItemModel::dataChanged);
        glide.setProgress(0.1);
        QCOMPARE(opacities(), QList<double> {0.34});
        glide.setProgress(0.5);
        // The copies are ordered from the faintest to the strongest. At 0.1 there was only the
        // strongest, 0.34; by 0.5 two weaker ones have joined it, which makes three insertions in
        // all.
        QCOMPARE(opacities(), (QList<double> {0.12, 0.22, 0.34}));
        QCOMPARE(inserted.size(), 3);
        const QList<ComputerUseCursorMotion::TrailSample> expected =
                glide.motion().trailSamples(0.5);
        QCOMPARE(trail.index(2).data(ComputerUseCursorTrailModel::CenterRole).toPointF(),
                 expected.at(2).point);
        // A frame moves every copy, in place.
        changed.clear();
        glide.setProgress(0.6);
        // One change for each of the three copies and no new insertion: the rows stay and only
        // their values move.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(trail.rows(), glide.motion().trailSamples(0.6));
        glide.setTarget({0, 500});
        // The old copies are taken out as rows. A reset would also empty the model, but would make
        // a view rebuild its items.
        QCOMPARE(trail.rowCount(), 0);
        QCOMPARE(resets.size(), 0);
    }

    void card()
    {
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(f.item("previewAppName"), 20000);
        QCOMPARE(f.item("previewAppName")->property("text").toString(), u"Files"_qs);
        // The badge shows because the default activity works in the background_keyboard lane.
        QVERIFY(f.item("previewBackgroundBadge")->isVisible());
        QCOMPARE(f.item("previewStatus")->property("text").toString(), u"Type text"_qs);
        QQuickItem *pause = f.item("previewPauseButton");
        QQuickItem *takeOver = f.item("previewTakeOverButton");
        QQuickItem *stop = f.item("previewStopButton");
        QVERIFY(pause->isEnabled() && takeOver->isEnabled() && stop->isEnabled());
        QCOMPARE(pause->property("accessibleName").toString(), u"Pause"_qs);

        // A pause in flight: only Stop is left.
        auto gate = std::make_shared<platform::AsyncGate>();
        f.client->controls.push_back(
                held(ComputerUseControlResponse {true, true, u"lease-1"_qs, 9,
                                                 ComputerUseLeaseState::Case::Paused},
                     gate));
        // Emits the button's signal directly, so this part depends neither on a pointer position
        // nor on the keyboard focus. The gate holds the answer back long enough to look at the
        // state in between.
        QMetaObject::invokeMethod(pause, "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(f.runtime.isControlInFlight(), 20000);
        QVERIFY(!pause->isEnabled() && !takeOver->isEnabled() && stop->isEnabled());
        QCOMPARE(f.client->controlRequests.first().action, ComputerUseControlAction::Pause);
        // While the engine answers, the status line says what was asked.
        QTRY_COMPARE_WITH_TIMEOUT(f.item("previewStatus")->property("text").toString(),
                                  u"Pausing…"_qs, 20000);
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!f.runtime.isControlInFlight(), 20000);
        QVERIFY(pause->isEnabled());
        // Each icon button names itself when the pointer rests on it.
        for (QQuickItem *button : {pause, takeOver, stop})
            QCOMPARE(button->property("accessibleName").toString().isEmpty(), false);

        // Paused: the first button resumes, on the picture already shown (a
        // paused engine sends no new one) and on a later one.
        ComputerUseActivity paused = activity();
        paused.leaseState = ComputerUseLeaseState::Case::Paused;
        // No preview is queued for this event, so the button and the status line must change from
        // the activity alone.
        run(f.runtime.handleEngineEvent(engineEvent(++f.revision, paused)));
        QTRY_COMPARE_WITH_TIMEOUT(
                f.item("previewPauseButton")->property("accessibleName").toString(), u"Resume"_qs,
                20000);
        QTRY_COMPARE_WITH_TIMEOUT(f.item("previewStatus")->property("text").toString(),
                                  u"Paused"_qs, 20000);
        f.show(frame(2), paused);
        QTRY_COMPARE_WITH_TIMEOUT(
                f.item("previewPauseButton")->property("accessibleName").toString(), u"Resume"_qs,
                20000);

        // No app name, foreground with fallback: "Unknown app", no badge.
        ComputerUseActivity foreground = activity("lease-1", "foreground");
        foreground.foregroundFallback = true;
        // The missing name and the foreground lane are tested together; the panel stays up, and
        // only its text and badge change.
        foreground.targetAppName = QString();
        run(f.runtime.handleEngineEvent(engineEvent(++f.revision, foreground)));
        settle();
        QVERIFY(f.controller->panel()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(f.item("previewAppName")->property("text").toString(),
                                  u"Unknown app"_qs, 20000);
        QVERIFY(!f.item("previewBackgroundBadge")->isVisible());
    }

    // Shown, the panel leaves the keyboard where it was; given the keyboard,
    // Tab walks its four buttons in order and round, each named for a screen
    // reader and drawn with the focus ring, and Return and Enter press
    // the one that has it.
    void keyboardWalksTheControls()
    {
        QAccessible::setActive(true);
        // QVERIFY and QCOMPARE return from the test when they fail, so a guard is needed to switch
        // accessibility off on every way out.
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        Fixture f;
        QTRY_VERIFY_WITH_TIMEOUT(f.controller->panel() && f.controller->panel()->isVisible(),
                                 20000);
        QQuickWindow *panel = f.controller->panel();
        QTRY_VERIFY_WITH_TIMEOUT(f.item("previewStopButton"), 20000);
        QVERIFY(!panel->isActive());
        // The panel does not take the keyboard when it appears, but it has to be able to: with
        // this flag set, requestActivate() could not give it the focus.
        QVERIFY(!(panel->flags() & Qt::WindowDoesNotAcceptFocus));
        panel->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isActive(), 20000);

        // The first button comes again at the end, so the fifth Tab proves that the focus goes
        // round. This also leaves the focus on Hide for the steps after the loop.
        const QList<std::pair<const char *, QString>> order = {
                {"previewHideButton", u"Hide Computer Use preview"_qs},
                {"previewPauseButton", u"Pause"_qs},
                {"previewTakeOverButton", u"Take Over"_qs},
                {"previewStopButton", u"Stop"_qs},
                {"previewHideButton", u"Hide Computer Use preview"_qs},
        };
        for (const auto &[name, accessibleName] : order) {
            QTest::keyClick(panel, Qt::Key_Tab);
            QQuickItem *button = f.item(name);
            QTRY_COMPARE_WITH_TIMEOUT(panel->activeFocusItem(), button, 20000);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), accessibleName);
            QVERIFY(face->actionInterface()
                    && face->actionInterface()->actionNames().contains(
                            QAccessibleActionInterface::pressAction()));
            QQuickItem *ring = nullptr;
            for (QQuickItem *child : button->childItems()) {
                // Compares only the start of the class name, because the QML engine adds a suffix
                // of its own to the names of types defined in QML.
                if (QByteArray(child->metaObject()->className()).startsWith("VdFocusRing"))
                    ring = child;
            }
            QVERIFY2(ring && ring->isVisible(), name);
        }

        // On Take Over: Return asks for it; the controls then wait for it,
        // and Tab passes them by.
        QTest::keyClick(panel, Qt::Key_Tab, Qt::ShiftModifier);
        // The loop ended on Hide, so going back twice leads over Stop to Take Over.
        QTest::keyClick(panel, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(panel->activeFocusItem(), f.item("previewTakeOverButton"));
        auto gate = std::make_shared<platform::AsyncGate>();
        f.client->controls.push_back(
                held(ComputerUseControlResponse {true, true, u"lease-1"_qs, 9,
                                                 ComputerUseLeaseState::Case::Active},
                     gate));
        QTest::keyClick(panel, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f.runtime.isControlInFlight(), 20000);
        QCOMPARE(f.client->controlRequests.size(), 1);
        QCOMPARE(f.client->controlRequests.first().action, ComputerUseControlAction::TakeOver);
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!f.runtime.isControlInFlight(), 20000);

        // Enter on Stop.
        QTest::keyClick(panel, Qt::Key_Tab);
        // With the first request answered, one Tab from Take Over reaches Stop.
        QCOMPARE(panel->activeFocusItem(), f.item("previewStopButton"));
        f.client->controls.push_back(value(ComputerUseControlResponse {
                true, true, u"lease-1"_qs, 10, ComputerUseLeaseState::Case::Active}));
        QTest::keyClick(panel, Qt::Key_Enter);
        QTRY_COMPARE_WITH_TIMEOUT(f.client->controlRequests.size(), 2, 20000);
        QCOMPARE(f.client->controlRequests.last().action, ComputerUseControlAction::Stop);
        // Stop has an in-flight flag of its own, apart from the one for the other controls.
        // Waiting for it lets the request end before the fixture is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!f.runtime.isStopInFlight(), 20000);
    }
};

// Supplies main() with the application object and its event loop. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPreviewPanel)
#include "tst_preview_panel.moc"
