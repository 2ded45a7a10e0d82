// The computer-use status item over a scripted runtime, with a stand-in tray
// entry, on an X server: the item's looks, the control panel and its
// placement, the risk confirmation panels, and their faults.
#include "RuntimeFakes.h"
#include "design/theme/Theme.h"
#include "engine/RiskFixtures.h"
#include "support/DrawnContrast.h"

#include "computeruse/statusitem/ComputerUseStatusItemController.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is registered only if something refers to its plugin. Without
// these two lines the linker may drop them and the engine would not find the modules.
Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor;
using namespace vantor::cutest;
using Item = ComputerUseStatusItemController;

namespace {

const QString kControl = ComputerUseControlRuntime::controlCapability.toString();
const QString kRisk = ComputerUseControlRuntime::riskConfirmationCapability.toString();
const QString kPreview = ComputerUseControlRuntime::previewCapability.toString();

// Encodes a real PNG whose 16 by 10 pixels agree with the size stated beside it. The lease id is
// the one activity() uses, so the frame belongs to that activity.
ComputerUsePreviewFrame previewFrame()
{
    QImage image(16, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ComputerUsePreviewFrame::make(u"lease-1"_qs, u"0123456789abcdef0123456789abcdef"_qs, 1,
                                         u"image/png"_qs, 16, 10, png,
                                         ComputerUsePreviewCursor::make(0.5, 0.5, u"arrow"_qs));
}

// The base activity of the tests. State and lane come in as wire texts and go through
// fromRawValue(), so a data row can name them as an engine would.
ComputerUseActivity activity(const char *state = "active", const char *app = "Files",
                             const char *lane = "background_semantic")
{
    ComputerUseActivity a;
    a.leaseId = u"lease-1"_qs;
    a.sessionId = u"session-7"_qs;
    a.leaseState = ComputerUseLeaseState::fromRawValue(QString::fromLatin1(state));
    a.executionLane = ComputerUseExecutionLane::fromRawValue(QString::fromLatin1(lane));
    a.targetBundleId = u"com.example.mail"_qs;
    a.targetAppName = QString::fromLatin1(app);
    a.actionKind = ComputerUseActionKind::fromRawValue(u"click"_qs);
    a.timestamp = u"2025-06-15T12:00:00Z"_qs;
    return a;
}

// Adds a risk marker to a copy of the activity and renames the app to Mail. The default expiry is
// four minutes after the activity's own timestamp; tests of expiry pass a nearer one.
ComputerUseActivity marked(ComputerUseActivity a, const QString &intent = risktest::kIntent,
                           const QString &expires = u"2025-06-15T12:04:00Z"_qs)
{
    a.targetAppName = u"Mail"_qs;
    ConsequentialRiskMarkerV1 m;
    m.intentID = intent;
    m.expiresAt = expires;
    a.consequentialRisk = m;
    return a;
}

// The details that go with a marker from marked(): the caller passes the marker's intent id, and
// the expiry equals the default there.
ConsequentialRiskDetailV1 sendDetail(const QString &intent)
{
    ConsequentialRiskDetailV1 d;
    d.intentID = intent;
    d.requestID = u"req-1"_qs;
    d.kind = ConsequentialRiskKindV1::Send;
    d.expiresAt = u"2025-06-15T12:04:00Z"_qs;
    d.target = risktest::syntheticTarget();
    d.sendDetail = ConsequentialSendDetailV1 {u"recipient"_qs, u"Ann"_qs, u"current_composer"_qs};
    return d;
}

// Wraps an activity as the event the runtime takes from the engine. The revision is the caller's
// to raise; Fixture::handle() does so on each call.
DaemonEvent engineEvent(quint64 revision, ComputerUseActivity a)
{
    return DaemonEvent {DaemonEvent::ComputerUseActivity {
            ComputerUseActivityEvent {1, u"coord-1"_qs, revision, std::move(a)}}};
}

// Records what the controller sets instead of showing a tray icon. geometry() is an empty
// rectangle, so there is no icon position to hang the panel from, and the placement tests expect
// it at Fixture::pointer.
class FakeTray : public ComputerUseTrayItem
{
public:
    bool visible = false;
    QImage icon;
    QString toolTip;
    int iconsSet = 0;
    void setVisible(bool v) override { visible = v; }
    bool isVisible() const override { return visible; }
    void setIcon(const QImage &image) override
    {
        icon = image;
        ++iconsSet;
    }
    void setToolTip(const QString &text) override { toolTip = text; }
    QRect geometry() const override { return {}; }
    // Emits what a press on the icon would, so the tests reach the controller through the same
    // signal.
    void click() { Q_EMIT activated(); }
};

class Opener : public ComputerUseTaskOpener
{
public:
    QStringList opened;
    void openTask(const QString &sessionID) override { opened << sessionID; }
};

// Runs the event loop in six short waits, at least 12 ms in all, so that work which queues further
// work gets several turns. It is not meant for slow things such as a window coming up; those use
// the QTRY macros with a long limit.
void settle()
{
    for (int i = 0; i < 6; ++i)
        QTest::qWait(2);
}

// A controller over a real runtime whose client, clock hooks, tray, pointer and screens are the
// test's own. Members are destroyed in reverse order, so item goes before the runtime, QML engine
// and opener it points to and before the fields its callbacks read. Keep item below all of them.
struct Fixture
{
    std::shared_ptr<FakeRuntimeClient> client = std::make_shared<FakeRuntimeClient>();
    RecordingHooks hooks;
    std::unique_ptr<ComputerUseControlRuntime> runtime =
            std::make_unique<ComputerUseControlRuntime>(client, hooks.hooks());
    QQmlEngine engine;
    Opener opener;
    // Not owned: the controller holds the item, so this pointer is good only as long as item
    // lives.
    FakeTray *tray = nullptr;
    QPoint pointer {1200, 10};
    // Two screens side by side, each given as its whole rectangle and the part panels may use. The
    // first loses a strip of 30 at the top, which is why many expected positions have y = 30.
    QList<Item::ScreenArea> areas {{QRect(0, 0, 1280, 800), QRect(0, 30, 1280, 770)},
                                   {QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 768)}};
    // What the scripted icon lookup finds, by application id. An id that is not here yields a null
    // image, the answer for an application without an icon.
    QHash<QString, QImage> installed;
    int iconLookups = 0;
    std::unique_ptr<Item> item;
    // handle() raises this first, so the first event carries 2 and every later one a higher
    // number.
    quint64 revision = 1;

    // Passing std::nullopt starts with nothing to present. systemIcons leaves the icon lookup to
    // the controller itself, so the test then depends on the real desktop files.
    explicit Fixture(const std::optional<ComputerUseActivity> &active = activity(),
                     bool validation = false, bool systemIcons = false)
    {
        engine.addImportPath(u"qrc:/"_qs);
        // The default answers must be in place before the refresh at the end of this constructor
        // asks for them.
        client->defaultStatus = FakeRuntimeClient::status({kControl, kRisk, kPreview});
        client->defaultSnapshot.active = active;
        Item::Environment e;
        e.taskOpener = &opener;
        e.engine = &engine;
        // The raw pointer is taken before the move, since made is empty afterwards.
        e.makeTrayItem = [this] {
            auto made = std::make_unique<FakeTray>();
            tray = made.get();
            return std::unique_ptr<ComputerUseTrayItem>(std::move(made));
        };
        e.pointer = [this] { return pointer; };
        e.screenAreas = [this] { return areas; };
        if (!systemIcons)
            e.findApplicationIcon = [this](const QString &id) {
                ++iconLookups;
                return installed.value(id);
            };
        // The third argument is the delay of the automatic panel in seconds: 0.25 is the 250 ms
        // that integrationValidationShowsOnce() counts out on the scripted clock.
        item = std::make_unique<Item>(runtime.get(), validation, 0.25, std::move(e));
        // The controller exists before the runtime first reads its state, so the starting activity
        // reaches it as a change, the way later ones do.
        run(runtime->refreshCapabilities(runtime->rebind()));
        settle();
    }
    // Delivers one engine event with the next revision and lets the controller catch up. A test
    // that needs changes to pile up must call handleEngineEvent() itself, as the settling here
    // would separate them.
    void handle(const ComputerUseActivity &a)
    {
        run(runtime->handleEngineEvent(engineEvent(++revision, a)));
        settle();
    }
    // Null until the panel has been made for the first time. After that a hidden panel still has
    // its window, so visibility has to be asked separately.
    QQuickWindow *panelWindow() const { return item->panel() ? item->panel()->window() : nullptr; }
    // Inside the current content: a replaced one may linger until deleted.
    QQuickItem *panelItem(const char *name) const
    {
        QQuickItem *content = item->panelContent();
        return content ? content->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }
    // Null both when no confirmation is open and when its content has no such item, so a test can
    // wait for it to turn non-null.
    QQuickItem *riskItem(const char *name) const
    {
        return item->riskConfirmationPanel()
                ? item->riskConfirmationPanel()->findChild<QQuickItem *>(QString::fromLatin1(name))
                : nullptr;
    }
};

// Counts hidden windows too, so a replaced panel that was only hidden and never deleted still
// shows up in the number.
int topLevelQuickWindows()
{
    int n = 0;
    for (QWindow *w : QGuiApplication::topLevelWindows())
        if (qobject_cast<QQuickWindow *>(w))
            ++n;
    return n;
}

} // namespace

// Each test builds its own Fixture, so runtime, tray and panels start afresh. The theme's
// appearance is shared by the whole process, and the test that changes it puts it back.
class TestComputerUseStatusItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the runtime still had waiting when the test's fixture went ends
    // from the event loop: it runs once more, as the application's would.
    void cleanup() { settle(); }

    // Follows one lease from nothing, through the icon and the open panel, to its end, where all
    // three signs of it must go together.
    void appearsAndGoes()
    {
        Fixture f(std::nullopt);
        QVERIFY(!f.tray->visible);
        QVERIFY(!f.item->hasPresentation());
        f.handle(activity());
        QVERIFY(f.tray->visible);
        // The four things that make two looks different: application id, name, mode and state. The
        // lane background_semantic appears under its spoken name, Background.
        QCOMPARE(f.item->statusIndicatorIdentity(),
                 std::optional(u"com.example.mail|Files|Background|active"_qs));
        // The icon is 22 by 22 in logical units; at a device pixel ratio of 2 the image is 44 by
        // 44.
        QCOMPARE(f.tray->icon.size(), QSize(22, 22) * f.tray->icon.devicePixelRatio());
        QCOMPARE(f.item->accessibilityLabel(), u"Vantor is controlling Files · Background"_qs);
        QCOMPARE(f.tray->toolTip, f.item->accessibilityLabel());
        QVERIFY(!f.item->appearsDisabled());

        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelWindow() && f.panelWindow()->isVisible(), 20000);
        QVERIFY(f.item->isHighlighted());
        // Titled, though it shows no title bar: a screen reader and the
        // desktop name the window by it.
        QCOMPARE(f.panelWindow()->title(), u"Computer Use"_qs);

        // The lease ends: no item, no panel, no highlight.
        f.runtime->activityStore().reset();
        settle();
        QVERIFY(!f.item->hasPresentation());
        QVERIFY(!f.tray->visible);
        // The panel is hidden and not destroyed, so its window can still be asked.
        QVERIFY(!f.panelWindow()->isVisible());
        QVERIFY(!f.item->isHighlighted());
    }

    // Compares the icon before and after the connection drops while the activity itself stays
    // presented.
    void degradedLooks()
    {
        Fixture f;
        // Kept as a copy, since the tray's icon is replaced when the connection drops.
        const QImage active = f.tray->icon;
        f.runtime->dropConnectionSnapshot(f.runtime->bindingGeneration());
        settle();
        QVERIFY(f.item->currentPresentation()->isDegraded);
        QVERIFY(f.item->appearsDisabled());
        QCOMPARE(f.tray->toolTip, u"Computer Use connection interrupted"_qs);
        // The label keeps the mode after the fault while the tooltip leaves it out. While
        // connected the two are the same text, as appearsAndGoes() checks.
        QCOMPARE(f.item->accessibilityLabel(),
                 u"Computer Use connection interrupted · Background"_qs);
        QVERIFY(f.tray->icon != active);
        // Dimmed: the tile's centre is fainter.
        const QPoint centre(4, 11);
        // The point is in logical units and is scaled for each image: (4, 11) is pixel (8, 22) at
        // a ratio of 2.
        QVERIFY(qAlpha(f.tray->icon.pixel(centre * f.tray->icon.devicePixelRatio()))
                < qAlpha(active.pixel(centre * active.devicePixelRatio())));
    }

    // Fifty changes within a second among three looks: each look drawn once.
    void indicatorDrawnOncePerLook()
    {
        Fixture f;
        // Files was drawn when the fixture settled, and that look counts as the first of the
        // three.
        QCOMPARE(f.item->indicatorDrawCount(), 1);
        const char *apps[] = {"Files", "Notes", "Mail"};
        for (int i = 0; i < 50; ++i) {
            ComputerUseActivity a = activity("active", apps[i % 3]);
            // A new action id makes each event a real change without altering what the icon shows.
            a.actionId = QString::number(i);
            // Sent directly and not through handle(), whose settling would give every change a
            // refresh of its own and leave nothing to coalesce.
            run(f.runtime->handleEngineEvent(engineEvent(++f.revision, a)));
            // The event loop runs ten times, at i = 0, 5, 10 and so on. The first three turns find
            // Files, Mail and Notes (0, 5 and 10 modulo 3 are 0, 2 and 1), so each look really
            // comes up on the way.
            if (i % 5 == 0)
                QCoreApplication::processEvents();
        }
        settle();
        // Files from the start plus one drawing each for Mail and Notes. Each of them comes back
        // many times, and a return must not draw again.
        QCOMPARE(f.item->indicatorDrawCount(), 3);
        // Coalescing may skip states in between but not the last one: event 49 is what remains.
        QCOMPARE(f.item->currentPresentation()->activity.actionId, std::optional(u"49"_qs));
        // Bursts are coalesced: far fewer refreshes than changes.
        QVERIFY2(f.item->refreshCount() < 50, qPrintable(QString::number(f.item->refreshCount())));
    }

    // Found icons are kept; the placeholder is not, so a later start of the
    // application shows its own icon.
    void appIconCache()
    {
        Fixture f;
        // The count is taken as a base because showing the activity may already have looked for an
        // icon.
        const int lookups = f.iconLookups;
        // Nothing is installed yet, so this is the placeholder: never null, and got after one
        // lookup.
        QImage first = f.item->appIcon(u"com.example.mail"_qs, u"Mail"_qs);
        QVERIFY(!first.isNull());
        QCOMPARE(f.iconLookups, lookups + 1);
        QImage own(32, 32, QImage::Format_ARGB32);
        own.fill(Qt::red);
        f.installed.insert(u"com.example.mail"_qs, own);
        // The lookup has to happen again here, or the placeholder would stay for good once shown.
        // The next call is answered from what was kept, so the two calls add one lookup together.
        QCOMPARE(f.item->appIcon(u"com.example.mail"_qs, u"Mail"_qs), own);
        QCOMPARE(f.item->appIcon(u"com.example.mail"_qs, u"Mail"_qs), own);
        QCOMPARE(f.iconLookups, lookups + 2);
        // No bundle id: the placeholder, nothing asked.
        QVERIFY(!f.item->appIcon(std::nullopt, u"Unknown"_qs).isNull());
        QCOMPARE(f.iconLookups, lookups + 2);
    }

    // Without a running window, the icon its desktop entry names.
    void iconFromTheDesktopEntry()
    {
        // XDG_DATA_HOME has to name a writable folder before the test runs. Unset, the path would
        // be /applications at the root.
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + u"/applications"_qs;
        QVERIFY(QDir().mkpath(folder));
        QImage own(48, 48, QImage::Format_ARGB32);
        own.fill(Qt::blue);
        const QString iconPath = folder + u"/mail.png"_qs;
        QVERIFY(own.save(iconPath));
        // The file's base name is the application id asked for below; that is how the entry is
        // found, not by its Name.
        QFile entry(folder + u"/org.example.notes.desktop"_qs);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=true\nIcon="
                    + iconPath.toUtf8() + "\n");
        // Closed before the lookup, so that the text is on disk and not in the file's buffer.
        entry.close();
        // The last argument leaves out the scripted lookup, so the controller searches the desktop
        // entries itself.
        Fixture f(activity(), false, true);
        const QImage icon = f.item->appIcon(u"org.example.notes"_qs, u"Notes"_qs);
        // One pixel in the middle is enough and does not depend on the size the icon is returned
        // in.
        QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(Qt::blue));
    }

    void panelOrigin_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("origin");
        const QRect v(0, 30, 1280, 770);
        // The right edge of the anchor is 1000 + 20 = 1020, less the width 320 gives 700. Its
        // lower edge plus the gap is 5 + 20 + 4 = 29, which is raised to the area's top at 30.
        QTest::newRow("under, right edges aligned")
                << QRect(1000, 5, 20, 20) << QSize(320, 240) << QPoint(700, 30);
        // 41 - 320 is -279 and is held at the left edge, 0. The height needs no correction: 40 + 1
        // + 4 = 45.
        QTest::newRow("left edge") << QRect(40, 40, 1, 1) << QSize(320, 240) << QPoint(0, 45);
        // 1401 - 320 = 1081 would reach past the area, so x becomes 1280 - 320 = 960.
        QTest::newRow("right edge") << QRect(1400, 40, 1, 1) << QSize(320, 240) << QPoint(960, 45);
        // 790 + 1 + 4 = 795 leaves no room for 240, so the panel moves up to 800 - 240 = 560 and
        // may then cover its anchor. x is 601 - 320 = 281.
        QTest::newRow("bottom edge")
                << QRect(600, 790, 1, 1) << QSize(320, 240) << QPoint(281, 560);
        // When nothing fits, the two directions differ: x keeps the right edge inside, 1280 - 1400
        // = -120, while y keeps the top at 30 and lets the bottom run over.
        QTest::newRow("larger than the area")
                << QRect(600, 100, 1, 1) << QSize(1400, 900) << QPoint(-120, 30);
    }
    void panelOrigin()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, size);
        QTEST(Item::panelOrigin(anchor, QRect(0, 30, 1280, 770), size), "origin");
    }

    // The panel opened while a risk window shows (which stays above it) goes
    // beside that window, not under it.
    void clearOfTheRiskWindow_data()
    {
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QRect>("risk");
        QTest::addColumn<QPoint>("placed");
        const QRect screen(0, 30, 1400, 870);
        // Covers x from 460 to 940 and y from 250 to 570. The panel being placed is 320 by 280 in
        // every row.
        const QRect centred(460, 250, 480, 320);
        QTest::newRow("nothing in the way")
                << screen << QPoint(540, 330) << QRect() << QPoint(540, 330);
        // The panel would end at x = 340, short of 460, so it is not moved.
        QTest::newRow("not in the way") << screen << QPoint(20, 40) << centred << QPoint(20, 40);
        // The risk window ends at 940; with a gap of 4 the panel starts at 944 and ends at 1264,
        // inside 1400. Only x changes.
        QTest::newRow("right of it") << screen << QPoint(540, 330) << centred << QPoint(944, 330);
        // On the right it would start at 1384 and end at 1704, beyond 1400, so it goes left: 900 -
        // 4 - 320 = 576.
        QTest::newRow("left of it, at the right edge")
                << screen << QPoint(1000, 330) << QRect(900, 250, 480, 320) << QPoint(576, 330);
        // Right would end at 694 + 320 = 1014, past 900, and left would start at 210 - 324 = -114.
        // Below starts at 200 + 320 + 4 = 524 and ends at 804, which fits in 1000.
        QTest::newRow("below it, no room beside") << QRect(0, 0, 900, 1000) << QPoint(290, 300)
                                                  << QRect(210, 200, 480, 320) << QPoint(290, 524);
        // 900 x 500: no room anywhere; the right side, kept on the screen,
        // is covered least.
        QTest::newRow("small screen") << QRect(0, 0, 900, 500) << QPoint(290, 110)
                                      << QRect(210, 90, 480, 320) << QPoint(580, 110);
    }
    void clearOfTheRiskWindow()
    {
        QFETCH(QRect, visible);
        QFETCH(QPoint, origin);
        QFETCH(QRect, risk);
        // The chosen place is given as an origin only; the size is the same before and after, so
        // the panel is moved and never shrunk.
        QTEST(Item::clearOf(origin, QSize(320, 280), risk, visible), "placed");
    }

    void clickShowsAndHidesThePanel()
    {
        Fixture f;
        // The anchor is one pixel at this point, so the panel's right edge is at 1201 and its left
        // at 881. The top would be 12 + 1 + 4 = 17, which lies in the strip above the usable area
        // and becomes 30.
        f.pointer = {1200, 12};
        f.tray->click();
        QQuickWindow *w = f.panelWindow();
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 20000);
        // The width is fixed while the height only has a lower bound, because the content decides
        // how tall the panel gets.
        QCOMPARE(w->width(), 320);
        QVERIFY(w->height() >= 240);
        // Right edges aligned with the 1 x 1 anchor at the pointer, 4 below.
        QCOMPARE(w->position(), QPoint(1201 - 320, 30));
        QVERIFY(f.item->isHighlighted());
        f.tray->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!f.item->isHighlighted());
        // Reused, not made again.
        f.tray->click();
        // The same pointer shows that closing only hides the window, so its content need not load
        // a second time.
        QCOMPARE(f.panelWindow(), w);
        QVERIFY(w->isVisible());
        // Escape closes it as the second click does.
        QTRY_VERIFY_WITH_TIMEOUT(w->isActive(), 20000);
        // Needs the window to be active, which the wait before it makes sure of; otherwise the key
        // would prove nothing about the panel.
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 20000);
        QVERIFY(!f.item->isHighlighted());
        // One click must be enough here. If Escape hid the window without the controller noting
        // it, this click would count as the closing one and the panel would stay away.
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 20000);
    }

    void controlRules_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("degraded");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("firstEnabled");
        QTest::addColumn<bool>("takeOverShown");
        QTest::addColumn<bool>("takeOverEnabled");
        QTest::addColumn<bool>("stopEnabled");
        // The normal case, in which every control can be used. The other rows each take something
        // away from it.
        QTest::newRow("active") << u"active"_qs << false << u"Pause"_qs << true << true << true
                                << true;
        // Pause turns into Resume, and Take Over is hidden rather than disabled; Stop is still
        // offered.
        QTest::newRow("paused") << u"paused"_qs << false << u"Resume"_qs << true << false << false
                                << true;
        // While approval is pending there is nothing to pause or take over, but the request can
        // still be stopped.
        QTest::newRow("requesting approval") << u"requesting_approval"_qs << false << u"Pause"_qs
                                             << false << true << false << true;
        // The only row without a usable Stop, since stopping is already under way.
        QTest::newRow("stopping") << u"stopping"_qs << false << u"Pause"_qs << false << true
                                  << false << false;
        // Without a connection Pause and Take Over are disabled, but Stop must remain available.
        QTest::newRow("degraded") << u"active"_qs << true << u"Pause"_qs << false << true << false
                                  << true;
    }
    void controlRules()
    {
        QFETCH(QString, state);
        QFETCH(bool, degraded);
        // activity() copies the text into a value of its own, so the temporary byte array need
        // only live until this call returns.
        Fixture f(activity(state.toLatin1().constData()));
        if (degraded) {
            f.runtime->dropConnectionSnapshot(f.runtime->bindingGeneration());
            settle();
        }
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.pause-resume"), 20000);
        QQuickItem *first = f.panelItem("vantor.computer-use.pause-resume");
        QQuickItem *takeOver = f.panelItem("vantor.computer-use.take-over");
        QQuickItem *stop = f.panelItem("vantor.computer-use.stop");
        QTEST(first->property("text").toString(), "first");
        // isEnabled() on an item is the effective state: it is false as well when an item around
        // the button is disabled.
        QTEST(first->isEnabled(), "firstEnabled");
        QTEST(takeOver->isVisible(), "takeOverShown");
        QTEST(takeOver->isEnabled(), "takeOverEnabled");
        QTEST(stop->isEnabled(), "stopEnabled");
        QVERIFY(f.panelItem("vantor.computer-use.open-task")->isVisible());
        // Nothing was dismissed in these rows; showPreview() covers the case in which the button
        // appears.
        QVERIFY(!f.panelItem("vantor.computer-use.show-preview")->isVisible());
        // The primary buttons end at the content's right edge, on their own
        // row when both groups do not fit on one.
        QQuickItem *primary = f.panelItem("primaryButtons");
        QQuickItem *secondary = f.panelItem("secondaryButtons");
        QCOMPARE(primary->x() + primary->width(), primary->parentItem()->width());
        // The sum includes the gap of 8: groups of 120 and 150 need 278. The next check goes both
        // ways, so it fails if the row wraps too early as well as too late.
        const bool oneRow = secondary->implicitWidth() + 8 + primary->implicitWidth()
                <= primary->parentItem()->width();
        QCOMPARE(primary->y() > secondary->y(), !oneRow);
        // The amount of red stands in for the warning colour: above 200 only when degraded, below
        // in all the other states.
        QCOMPARE(f.panelItem("stateTile")->property("color").value<QColor>().red() > 200, degraded);
    }

    // A pause in flight disables Pause and Take Over; Stop stays usable and
    // supersedes it; the error text shows in the panel.
    void commandsInFlight()
    {
        // Holds both answers back so that the panel can be examined while the commands are still
        // waiting.
        Fixture f;
        auto gate = std::make_shared<platform::AsyncGate>();
        // One held answer for the pause and one for the stop. They share the gate, so a single
        // open() releases both.
        for (int i = 0; i < 2; ++i)
            f.client->controls.push_back(
                    Reply<ComputerUseControlResponse> {0, std::nullopt, nullptr, gate});
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.pause-resume"), 20000);
        QVERIFY(!f.panelItem("controlWorking")->isVisible());
        // Calls the button's signal directly, which would work on a disabled button too. That is
        // why the enabled states are checked separately.
        QMetaObject::invokeMethod(f.panelItem("vantor.computer-use.pause-resume"), "clicked");
        settle();
        QVERIFY(f.runtime->isControlInFlight());
        // The panel says it is waiting for the engine.
        QVERIFY(f.panelItem("controlWorking")->isVisible());
        QVERIFY(!f.panelItem("vantor.computer-use.pause-resume")->isEnabled());
        QVERIFY(!f.panelItem("vantor.computer-use.take-over")->isEnabled());
        QVERIFY(f.panelItem("vantor.computer-use.stop")->isEnabled());
        QMetaObject::invokeMethod(f.panelItem("vantor.computer-use.stop"), "clicked");
        settle();
        QVERIFY(f.runtime->isStopInFlight());
        QVERIFY(!f.panelItem("vantor.computer-use.stop")->isEnabled());
        // The stop went out while the pause was still unanswered, and neither was sent twice.
        QCOMPARE(f.client->controlRequests.size(), 2);
        QCOMPARE(f.client->controlRequests.last().action, ComputerUseControlAction::Stop);
        // The held answers come after all: the fake's calls end.
        gate->open();
        settle();
        // Both commands have ended, so no leftover of the superseded pause keeps the controls
        // locked.
        QVERIFY(!f.runtime->isControlInFlight());
    }

    // A preview the user hid: Show Preview brings it back.
    void showPreview()
    {
        // Starts without an activity so that the frame is already queued when the activity that
        // asks for it arrives.
        Fixture f(std::nullopt);
        f.client->previews.push_back(value(previewFrame()));
        f.handle(activity("active", "Files", "background_keyboard"));
        QTRY_VERIFY_WITH_TIMEOUT(f.runtime->previewFrame(), 20000);
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.show-preview"), 20000);
        // The frame is on show and nobody has dismissed it, so there is nothing to bring back.
        QVERIFY(!f.panelItem("vantor.computer-use.show-preview")->isVisible());
        // Dismissal is kept by lease id, and it takes effect because lease-1 is the id of the
        // current activity.
        f.runtime->setPreviewDismissedLeaseID(u"lease-1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.show-preview")->isVisible(),
                                 20000);
        QMetaObject::invokeMethod(f.panelItem("vantor.computer-use.show-preview"), "clicked");
        settle();
        // previewFrame() says that a frame exists, visiblePreviewFrame() that it is also not
        // dismissed. The second is what the button has to restore.
        QVERIFY(f.runtime->visiblePreviewFrame());
        QTRY_VERIFY_WITH_TIMEOUT(!f.panelItem("vantor.computer-use.show-preview")->isVisible(),
                                 20000);
    }

    // From the Window menu there is no icon to hang the panel from: it opens
    // centred on the first screen, not under the pointer at the menu.
    void panelFromTheMenuIsCentred()
    {
        Fixture f;
        // Near the top left corner, where a panel under the pointer would be held at x = 0, far
        // from the centred x = 480. The two placements cannot be confused.
        f.pointer = {12, 8};
        f.item->togglePanelFromMenu();
        QQuickWindow *w = f.panelWindow();
        QTRY_VERIFY_WITH_TIMEOUT(w && w->isVisible(), 20000);
        const QRect frame(w->position(), w->size());
        // One pixel is allowed for the halving of odd and even widths.
        QVERIFY(qAbs(frame.center().x() - QRect(0, 30, 1280, 770).center().x()) <= 1);
        f.item->togglePanelFromMenu();
        QVERIFY(!w->isVisible());
        // The tray's click still opens it under the pointer.
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 20000);
        // Opened from the tray it is at x = 0 again; had the window kept its centred place from
        // the menu, x would be 480.
        QVERIFY(w->x() < 400);
    }

    // Open Task is a button as the others are, also from the keyboard: Tab
    // reaches it with its ring, Space or Return presses it; a screen reader
    // reads a button named "Open Task". It opens the task and hides the
    // panel.
    void openTaskHidesThePanel_data()
    {
        QTest::addColumn<int>("key");
        // Zero is no key: this row calls the button's signal instead of pressing anything.
        QTest::newRow("clicked") << 0;
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void openTaskHidesThePanel()
    {
        QFETCH(int, key);
        Fixture f;
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.open-task"), 20000);
        QQuickItem *openTask = f.panelItem("vantor.computer-use.open-task");
        // Drawn as Pause is, a bordered button, not as words.
        QCOMPARE(openTask->property("variant").toInt(),
                 f.panelItem("vantor.computer-use.pause-resume")->property("variant").toInt());
        // focusPolicy is a set of flags, so the Tab bit is tested and other ways to get focus may
        // be set beside it.
        QVERIFY(openTask->property("focusPolicy").toInt() & Qt::TabFocus);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(openTask);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), u"Open Task"_qs);
        if (key == 0) {
            QMetaObject::invokeMethod(openTask, "clicked");
        } else {
            QQuickWindow *w = f.panelWindow();
            // Key events go to the active window, so focus can only be tested once this one has
            // been activated.
            w->requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(w));
            // Tab goes through the panel's buttons in their order.
            for (int i = 0; i < 8 && !openTask->hasActiveFocus(); ++i)
                QTest::keyClick(w, Qt::Key_Tab);
            // The loop stops after eight presses at most, so a button that Tab cannot reach fails
            // here instead of looping for ever.
            QVERIFY(openTask->hasActiveFocus());
            // Having focus is not enough: visualFocus is true only when it came from the keyboard,
            // and it is what the ring follows.
            QVERIFY(openTask->property("visualFocus").toBool());
            QTest::keyClick(w, Qt::Key(key));
        }
        settle();
        // session-7 is the session of the fixture's activity. Comparing the whole list also shows
        // that the task was opened once, not twice.
        QCOMPARE(f.opener.opened, QStringList {u"session-7"_qs});
        QVERIFY(!f.panelWindow()->isVisible());
    }

    // The panel's texts read as drawn, in both appearances, with each of
    // its buttons under the pointer.
    void panelReadsInBothAppearances_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }
    void panelReadsInBothAppearances()
    {
        QFETCH(int, appearance);
        // Set before the fixture loads the panel, so the first drawing already has the colours
        // under test.
        design::Theme::shared().setAppearanceOverride(appearance);
        // A failed QVERIFY returns from the function at once. The guard still runs then, and the
        // tests that follow do not inherit this appearance.
        const auto back = qScopeGuard([] { design::Theme::shared().setAppearanceOverride(-1); });
        Fixture f;
        f.tray->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.panelItem("vantor.computer-use.open-task"), 20000);
        QQuickWindow *w = f.panelWindow();
        // Kept in a variable so that motion stays reduced until the test ends; animations would
        // otherwise change the pixels while they are measured.
        const auto still = test::motionReducedIn(f.engine);
        // Contrast is read from what has been drawn, so a frame taken halfway through a change
        // would give colours that no one gets to read.
        QVERIFY(test::waitUntilDrawnSteady(w));
        QStringList faults = test::drawnContrastFaults(w);
        for (const char *name :
             {"vantor.computer-use.open-task", "vantor.computer-use.pause-resume",
              "vantor.computer-use.take-over", "vantor.computer-use.stop"}) {
            QQuickItem *button = f.panelItem(name);
            // The centre is converted to scene coordinates because the mouse position is relative
            // to the window, not to the button.
            QTest::mouseMove(w,
                             button->mapToScene(QPointF(button->width() / 2, button->height() / 2))
                                     .toPoint());
            QVERIFY(test::waitUntilDrawnSteady(w));
            // Without this the loop could measure the resting look four times over and pass
            // without having seen any hover.
            QVERIFY(button->property("hovered").toBool());
            for (const QString &fault : test::drawnContrastFaults(w))
                faults.append(QString::fromLatin1(name) + u" hovered: "_qs + fault);
        }
        faults.removeDuplicates();
        // Faults are collected and reported together, so one run shows all the texts that are hard
        // to read.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void riskPanels()
    {
        // The marker is in the first snapshot the runtime reads, so the panel must open without
        // any event.
        Fixture f(marked(activity()));
        QQuickWindow *first = f.item->riskConfirmationPanel();
        QVERIFY(first);
        QTRY_VERIFY_WITH_TIMEOUT(first->isVisible(), 20000);
        QCOMPARE(first->width(), 480);
        QVERIFY(first->height() >= 320);
        // Centred across the first screen.
        QCOMPARE(first->x() + first->width() / 2, 640);
        QVERIFY(first->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(first->flags() & Qt::WindowCloseButtonHint);
        QTRY_COMPARE_WITH_TIMEOUT(f.riskItem("loadingText") != nullptr, true, 20000);
        QCOMPARE(f.item->riskPanelCount(), 1);

        // Replaced while open: a new panel, the old window gone.
        const int windows = topLevelQuickWindows();
        // Turns null by itself when the window is deleted, which tells deletion from mere hiding.
        QPointer<QQuickWindow> old(first);
        f.handle(marked(activity(), u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs));
        QCOMPARE(f.item->riskPanelCount(), 2);
        // Another intent id means another question, so the window is not reused: an answer must
        // not land on something the person was not reading.
        QVERIFY(f.item->riskConfirmationPanel() != first);
        QTRY_VERIFY_WITH_TIMEOUT(!old, 20000);
        // One window came and one went. A higher count would mean that the old one is still alive
        // somewhere.
        QCOMPARE(topLevelQuickWindows(), windows);

        // The runtime drops it: no panel.
        f.handle(activity());
        QVERIFY(!f.item->riskConfirmationPanel());
    }

    // Refusing is always safe: Escape and the close box deny, whether the
    // details were verified or not; while the refusal is on its way they do
    // nothing more, and the accepted refusal takes the window away.
    void riskPanelRefusals_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("escape");
        QTest::newRow("unverified, close box") << false << false;
        QTest::newRow("unverified, Escape") << false << true;
        QTest::newRow("verified, close box") << true << false;
        QTest::newRow("verified, Escape") << true << true;
    }
    void riskPanelRefusals()
    {
        QFETCH(bool, verified);
        QFETCH(bool, escape);
        Fixture f(std::nullopt);
        // Without queued details the load fails and the sheet ends as "failed". Allow is then off,
        // but Deny stays on.
        if (verified)
            f.client->intents.push_back(value(sendDetail(risktest::kIntent)));
        // Keeps the refusal unanswered, so that the time between sending and acceptance can be
        // looked at.
        auto gate = std::make_shared<platform::AsyncGate>();
        ConsequentialRiskDecisionResponseV1 denied;
        denied.intentID = risktest::kIntent;
        // Queued before the marked activity arrives, so the answer is ready however soon a
        // decision is sent.
        f.client->decisions.push_back(
                Reply<ConsequentialRiskDecisionResponseV1> {0, denied, nullptr, gate});
        f.handle(marked(activity()));
        // The controller deletes the window when the refusal is accepted, and the last check waits
        // for this pointer to turn null.
        QPointer<QQuickWindow> window = f.item->riskConfirmationPanel();
        QVERIFY(window);
        ComputerUseRiskConfirmationSheet *sheet = f.item->riskConfirmationSheet();
        QTRY_COMPARE_WITH_TIMEOUT(sheet->status(), verified ? u"ready"_qs : u"failed"_qs, 20000);
        QVERIFY(sheet->canDeny());
        QCOMPARE(sheet->canAllow(), verified);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.data()));
        const auto refuse = [&] {
            if (escape)
                QTest::keyClick(window.data(), Qt::Key_Escape);
            else
                window->close();
            settle();
        };
        refuse();
        QCOMPARE(sheet->status(), u"submitting"_qs);
        // Neither close() nor Escape takes the window away at once; it has to remain until the
        // engine has accepted the refusal.
        QVERIFY(window->isVisible());
        refuse();
        // Two refusals were attempted and one Deny was posted, so the second was dropped while the
        // first was being submitted.
        QCOMPARE(f.client->postedDecisions,
                 QList<ConsequentialRiskDecisionRequestV1::Decision> {
                         ConsequentialRiskDecisionRequestV1::Decision::Deny});
        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!f.item->riskConfirmationPanel(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    }

    // Unanswered at its expiry: the runtime withdraws the confirmation, and
    // the window stays to say that the action was not performed, until the
    // person closes it; a new confirmation takes its place.
    void riskPanelTellsOfTheExpiry()
    {
        Fixture f(std::nullopt);
        // Expires five seconds after the activity's timestamp; the clock is then moved by 6000 ms,
        // one second past it.
        f.handle(marked(activity(), risktest::kIntent, u"2025-06-15T12:00:05Z"_qs));
        QPointer<QQuickWindow> window = f.item->riskConfirmationPanel();
        QVERIFY(window);
        ComputerUseRiskConfirmationSheet *sheet = f.item->riskConfirmationSheet();
        // No details were queued, so the load fails. The expiry must replace even this status.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->status(), u"failed"_qs, 20000);
        f.hooks.advance(6000);
        settle();
        QVERIFY(!f.runtime->riskConfirmationViewModel());
        // The runtime has no confirmation any more, so an ordinary refresh is the moment at which
        // the window could wrongly be taken down.
        f.item->refresh();
        QCOMPARE(f.item->riskConfirmationPanel(), window.data());
        QCOMPARE(sheet->status(), u"expired"_qs);
        QVERIFY(sheet->dismissible() && !sheet->canDeny() && !sheet->canAllow());
        QVERIFY(window->isVisible());
        // Expiry is not a refusal: nothing is sent to the engine in the person's name.
        QVERIFY(f.client->postedDecisions.isEmpty());
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.data()));
        // The same key that denied before now only closes the window, as the still empty list of
        // decisions confirms below.
        QTest::keyClick(window.data(), Qt::Key_Escape);
        settle();
        QVERIFY(!f.item->riskConfirmationPanel());
        QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
        QVERIFY(f.client->postedDecisions.isEmpty());

        // Another that expires while its window is up is replaced by a newer one.
        // The engine's state is read afresh after each expiry.
        f.client->defaultSnapshot.active =
                marked(activity(), u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs, u"2025-06-15T12:00:10Z"_qs);
        f.handle(*f.client->defaultSnapshot.active);
        QPointer<QQuickWindow> second = f.item->riskConfirmationPanel();
        QVERIFY(second);
        // The clock has now moved 11 seconds in all, past this marker's expiry at ten.
        f.hooks.advance(5000);
        settle();
        QCOMPARE(f.item->riskConfirmationPanel(), second.data());
        f.client->defaultSnapshot.active =
                marked(activity(), u"cri_BBBBBBBBBBBBBBBBBBBBBA"_qs, u"2025-06-15T12:00:40Z"_qs);
        // The new marker expires at 40 seconds, well ahead of the clock, so its sheet must not
        // start out expired.
        f.handle(*f.client->defaultSnapshot.active);
        QVERIFY(f.item->riskConfirmationPanel() != second.data());
        QTRY_VERIFY_WITH_TIMEOUT(!second, 20000);
        QCOMPARE(f.item->riskConfirmationSheet()->status() != u"expired"_qs, true);
    }

    // A decision waits unseen only while its window, once on the screen, is
    // out of sight (minimised here) and a refusal can still be sent; the
    // window comes back when asked. Decided or expired, nothing waits.
    void decisionWaitsWhileItsWindowIsOutOfSight()
    {
        Fixture f;
        ComputerUseDecisionWaiting &waiting = *f.item->decisionWaiting();
        // Connected before the confirmation arrives, so that no change is missed in the count at
        // the end.
        QSignalSpy changed(&waiting, &ComputerUseDecisionWaiting::changed);
        f.handle(marked(activity()));
        QPointer<QQuickWindow> window = f.item->riskConfirmationPanel();
        QVERIFY(window);
        // The window must really have been on the screen first; one that was not shown yet does
        // not count as out of sight.
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        settle();
        QVERIFY(!waiting.unseen());

        window->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(waiting.unseen(), 20000);
        QCOMPARE(waiting.intentID(), risktest::kIntent);
        QCOMPARE(waiting.sessionID(), u"session-7"_qs);
        QCOMPARE(waiting.appName(), u"Mail"_qs);

        // Has to restore the window as well as show it: a minimised window may still report itself
        // visible, hence the two checks that follow.
        waiting.bringBack();
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.unseen(), 20000);
        QVERIFY(window->isVisible());
        QVERIFY(!(window->windowStates() & Qt::WindowMinimized));

        // Out of sight again, then expired: nothing is left to decide.
        window->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(waiting.unseen(), 20000);
        // Called on the sheet directly, so the test needs no clock and the runtime still holds its
        // confirmation.
        f.item->riskConfirmationSheet()->markExpired();
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.unseen(), 20000);
        QVERIFY(waiting.intentID().isEmpty());
        // Unseen went on, off, on and off again, which makes four changes; more are allowed, since
        // other details may be announced too.
        QVERIFY(changed.size() >= 4);
        // Nothing would bring the minimised window back: it goes, as its
        // Close would have it.
        QTRY_VERIFY_WITH_TIMEOUT(!f.item->riskConfirmationPanel(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    }

    // A panel opens while no activity is presented too.
    void riskPanelWithoutAnItem()
    {
        Fixture f(marked(activity()));
        QVERIFY(f.item->riskConfirmationPanel());
        // Set on the fake directly, behind the controller's back, to show that the confirmation
        // does not depend on the tray icon being visible.
        f.tray->visible = false;
        f.item->refresh();
        QVERIFY(f.item->riskConfirmationPanel()->isVisible());
    }

    // The runtime gone, or its binding torn down, while confirm runs:
    // nothing happens.
    void runtimeGoneDuringConfirm_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("deleted") << true;
        QTest::newRow("torn down") << false;
    }
    void runtimeGoneDuringConfirm()
    {
        QFETCH(bool, deleted);
        Fixture f(marked(activity()));
        ComputerUseRiskConfirmationSheet *sheet = f.item->riskConfirmationSheet();
        QVERIFY(sheet);
        // The first confirmation has no details and cannot be allowed, so confirm() would not get
        // far with it. A second one, with details, replaces it.
        QTRY_COMPARE_WITH_TIMEOUT(sheet->status(), u"failed"_qs, 20000);
        // A confirmation whose details load.
        f.client->intents.push_back(value(sendDetail(u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs)));
        f.handle(marked(activity(), u"cri_AAAAAAAAAAAAAAAAAAAAAA"_qs));
        // Fetched again because the replacement came with a new sheet; the earlier pointer must
        // not be used after this.
        sheet = f.item->riskConfirmationSheet();
        QVERIFY(sheet);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->status(), u"ready"_qs, 20000);
        QVERIFY(sheet->canAllow());
        auto gate = std::make_shared<platform::AsyncGate>();
        // Held at the gate, so confirm() is still waiting for its answer when the runtime goes.
        f.client->decisions.push_back(
                Reply<ConsequentialRiskDecisionResponseV1> {0, std::nullopt, nullptr, gate});
        sheet->confirm();
        settle();
        // Deleting ends the runtime object itself, while tearing down leaves it alive without its
        // binding. The waiting confirm() has to survive both.
        if (deleted)
            f.runtime.reset();
        else
            f.runtime->tearDown();
        settle();
        // The answer arrives only now, after whoever asked for it has gone, and must find nothing
        // left to act on.
        gate->open();
        settle();
        // And a press after it is gone does nothing either.
        if (f.item->riskConfirmationSheet())
            f.item->riskConfirmationSheet()->deny();
        settle();
        f.item->refresh();
        QVERIFY(!f.item->riskConfirmationPanel());
        // With the runtime deleted nothing can be presented at all. Torn down, the one decision is
        // the confirm from before; the later deny added none.
        if (deleted)
            QVERIFY(!f.item->hasPresentation());
        else
            QCOMPARE(f.client->postedDecisions.size(), 1);
    }

    void screenRemoved()
    {
        Fixture f;
        // On the second screen, which spans x from 1280 to 2303, so the panel opens there at 2001
        // - 320 = 1681.
        f.pointer = {2000, 5};
        f.tray->click();
        QQuickWindow *w = f.panelWindow();
        QTRY_VERIFY_WITH_TIMEOUT(w && w->isVisible(), 20000);
        QCOMPARE(w->x(), 2001 - 320);
        // The second screen goes: the panel comes onto the first.
        f.areas.removeLast();
        // Called by hand, since no real screen goes away. The controller reads the areas again
        // through its callback and finds the shortened list.
        f.item->screensChanged();
        QVERIFY(QRect(0, 30, 1280, 770).contains(QRect(w->position(), w->size())));
        // On a remaining screen already: it stays.
        const QPoint kept = w->position();
        f.item->screensChanged();
        // screensChanged() can come without any need to move, so a panel that is still in view
        // must not jump.
        QCOMPARE(w->position(), kept);
    }

    // Integration validation: shown once by itself, centred, after the delay.
    void integrationValidationShowsOnce()
    {
        // The second argument turns the validation mode on; without it the panel waits for a
        // click.
        Fixture f(activity(), true);
        QVERIFY(!f.panelWindow());
        f.hooks.advance(249);
        settle();
        QVERIFY(!f.panelWindow());
        // 249 + 1 reaches the delay of 250 ms exactly, so the panel must appear at the limit and
        // not one step later.
        f.hooks.advance(1);
        settle();
        QVERIFY(f.panelWindow() && f.panelWindow()->isVisible());
        QVERIFY(f.item->didAutomaticallyShowControlPanel());
        // In this mode the title carries the application's name too, unlike the plain "Computer
        // Use" of a panel opened by hand.
        QCOMPARE(f.panelWindow()->title(), u"Vantor Computer Use"_qs);
        const QRect frame(f.panelWindow()->position(), f.panelWindow()->size());
        QCOMPARE(frame.center().x(), QRect(0, 30, 1280, 770).center().x());
        // Closes the panel. A new state and four times the delay then follow, and neither may
        // bring it up a second time.
        f.item->togglePanel();
        f.handle(activity("paused"));
        f.hooks.advance(1000);
        settle();
        QVERIFY(!f.panelWindow()->isVisible());
    }
};

// Creates an application with a GUI, as these tests show real windows, move the pointer and press
// keys in them.
QTEST_MAIN(TestComputerUseStatusItem)
#include "tst_computer_use_status_item.moc"
