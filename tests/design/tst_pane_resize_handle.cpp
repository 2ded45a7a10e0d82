// The pane resize handle: the drag's arithmetic in screen coordinates, the
// order of the owner's calls, and the handle item with a width kept in a
// setting.

#include "design/controls/PaneResizeHandle.h"
#include "platform/Defaults.h"
#include "support/InlineQml.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Checks the drag at two levels. Most tests drive a bare tracker through press, move and release
// and compare the log of callbacks it made. The last one sends mouse events to a real handle in a
// window, with its callbacks forwarded to a width setting stored in a temporary file. In both, the
// width grows as the pointer moves left, is updated during the drag and is committed at the
// release.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace vantor::design;

namespace {

// A tracker whose owner keeps `start` and bounds to [low, high], recording
// every call.
struct Owner
{
    double start = 400;
    double low = 280;
    double high = 600;
    QStringList calls;
    PaneResizeTracker tracker;

    // The callbacks capture this, so an Owner must stay where it was built: a copy's tracker would
    // go on writing to the original's log.
    Owner(double startWidth, double lowWidth, double highWidth)
        : start(startWidth)
        , low(lowWidth)
        , high(highWidth)
    {
        tracker.dragOrigin = [this] {
            calls.append(u"dragOrigin"_qs);
            return start;
        };
        // std::clamp requires low <= high, so the data rows have to keep the limits in that order.
        tracker.clamp = [this](double w) {
            calls.append(u"clamp"_qs);
            return std::clamp(w, low, high);
        };
        tracker.update = [this](double w) { calls.append(u"update:%1"_qs.arg(w)); };
        tracker.commit = [this] { calls.append(u"commit"_qs); };
        tracker.dragChanged = [this](bool d) {
            calls.append(d ? u"dragChanged:true"_qs : u"dragChanged:false"_qs);
        };
    }
    // Drops the other calls, so widths can be compared without regard to the clamps between them.
    QStringList updates() const { return calls.filter(u"update:"_qs); }
};

} // namespace

class TestPaneResizeHandle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragReportsClampedWidths_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<double>>("moves"); // screen x, pressed at 1000
        QTest::addColumn<QStringList>("updates");
        // Moving right narrows the pane: 400 - (1050 - 1000) = 350.
        QTest::newRow("50 right") << 400.0 << 280.0 << 600.0 << QList<double> {1050}
                                  << QStringList {u"update:350"_qs};
        // The moves ask for 700 and 750, and both are held at 600. The second is reported too,
        // although the width did not change.
        QTest::newRow("300 left, then more") << 400.0 << 280.0 << 600.0 << QList<double> {700, 650}
                                             << QStringList {u"update:600"_qs, u"update:600"_qs};
        // The start of 900 is bounded to 720 at the press. One pixel left asks for 721, which is
        // bounded to 720 again.
        QTest::newRow("start outside the limits")
                << 900.0 << 300.0 << 720.0 << QList<double> {999} << QStringList {u"update:720"_qs};
        // Distances count from the press: 10 and 20 left give 410 and 420, then 10 right gives
        // 390. Adding each distance to the previous width would give 430 at the second move.
        QTest::newRow("follows the pointer, not the handle")
                << 400.0 << 280.0 << 600.0 << QList<double> {990, 980, 1010}
                << QStringList {u"update:410"_qs, u"update:420"_qs, u"update:390"_qs};
    }
    void dragReportsClampedWidths()
    {
        QFETCH(double, start);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<double>, moves);
        QFETCH(QStringList, updates);
        Owner owner(start, low, high);
        owner.tracker.press(1000);
        // Nothing is reported at the press, though the start is bounded.
        QCOMPARE(owner.calls,
                 (QStringList {u"dragOrigin"_qs, u"clamp"_qs, u"dragChanged:true"_qs}));
        for (double x : moves)
            owner.tracker.move(x);
        QCOMPARE(owner.updates(), updates);
        // One clamp before each update.
        QCOMPARE(owner.calls.count(u"clamp"_qs), 1 + moves.size());
        owner.tracker.release();
        // The commit comes before the end of the drag is announced, so whoever reacts to that
        // finds the width already committed.
        QCOMPARE(owner.calls.mid(owner.calls.size() - 2),
                 (QStringList {u"commit"_qs, u"dragChanged:false"_qs}));
    }

    // A click without a move still commits, but no update is sent.
    void pressAndReleaseWithoutMovingCommits()
    {
        Owner owner(400, 280, 600);
        owner.tracker.press(10);
        owner.tracker.release();
        QCOMPARE(owner.calls,
                 (QStringList {u"dragOrigin"_qs, u"clamp"_qs, u"dragChanged:true"_qs, u"commit"_qs,
                               u"dragChanged:false"_qs}));
        // Moves after the release do nothing.
        owner.tracker.move(500);
        QCOMPARE(owner.updates(), QStringList());
    }

    // Without dragOrigin there is no width to start from, so the move reports nothing. The release
    // still reaches commit.
    void missingCallbacksAreSkipped()
    {
        Owner owner(400, 280, 600);
        owner.tracker.dragOrigin = nullptr;
        owner.tracker.press(0);
        owner.tracker.move(-20);
        QCOMPARE(owner.updates(), QStringList());
        owner.tracker.release();
        QVERIFY(owner.calls.contains(u"commit"_qs));
    }

    void handleItemWritesTheSettingOncePerDrag()
    {
        QTemporaryDir dir;
        // A file in a new temporary directory holds no stored width, so the drag starts from the
        // default of 400.
        platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
        PaneWidthSetting setting(defaults);
        setting.setKey(u"pane.width"_qs);
        setting.setProperty("defaultWidth", 400.0);
        setting.setProperty("minimum", 280.0);
        setting.setProperty("maximum", 600.0);
        int writes = 0;
        // Connected after the setting has its key and limits, so setup is not counted as a write.
        connect(&defaults, &platform::Defaults::changed, this, [&] { ++writes; });

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QQuickWindow window;
        window.resize(200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Declared after the setting, the engine and the window, so the handle is destroyed before
        // the objects it uses. The setting is passed in as an initial property, and the arrow
        // functions forward the handle's callbacks to it.
        std::unique_ptr<QQuickItem> handle(vantor::test::createInlineItem(
                engine,
                u"import QtQuick\nimport Vantor.Design\n"
                "PaneResizeHandle { x: 50; height: 100; property var owner\n"
                "  dragOrigin: () => owner.dragOrigin()\n"
                "  clamp: (w) => owner.clamp(w)\n"
                "  updateWidth: (w) => owner.update(w)\n"
                "  commit: () => owner.commit() }"_qs,
                window.contentItem(), nullptr,
                {{u"owner"_qs, QVariant::fromValue<QObject *>(&setting)}}));
        QVERIFY(handle);
        QCOMPARE(handle->width(), 12.0);
        QCOMPARE(handle->cursor().shape(), Qt::SplitHCursor);
        // The handle spans x from 50 to 62, so 56 is its middle.
        const QPoint at(56, 50);
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        QVERIFY(handle->property("isDragging").toBool());
        QTest::mouseMove(&window, at + QPoint(-30, 0));
        QTest::mouseMove(&window, at + QPoint(-60, 0));
        // The second move ends 60 left of the press, so the width is 400 + 60 = 460. It is already
        // live in the setting while nothing has been written to the defaults.
        QCOMPARE(setting.width(), 460.0);
        QCOMPARE(writes, 0);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(-60, 0));
        QVERIFY(!handle->property("isDragging").toBool());
        // Two moves and one release make a single write, which holds the final width.
        QCOMPARE(writes, 1);
        QCOMPARE(defaults.number(u"pane.width"_qs), 460.0);
        QCOMPARE(setting.width(), 460.0);
    }
};

QTEST_MAIN(TestPaneResizeHandle)
#include "tst_pane_resize_handle.moc"
