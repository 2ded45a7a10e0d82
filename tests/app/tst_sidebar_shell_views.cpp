// The main sidebar's own views in a real window: the section rows' fills,
// icons and badges, the More row's lock, the submenu sidebar's rows and
// callbacks, the round buttons' armed destructive hover, the voice and
// meeting buttons over the shared call and meeting states, the call status
// texts and the meeting mark's clock-driven pulse.
#include "app/navigation/ShellSection.h"
#include "app/navigation/ShellSectionListModel.h"
#include "app/navigation/SidebarSupport.h"
#include "app/shell/AppSetup.h"
#include "island/store/IslandStateStore.h"
#include "meeting/control/MeetingController.h"
#include "platform/Defaults.h"
#include "voice/call/ZopController.h"
#include "voice/call/ZopUIState.h"

#include "support/QueuedWork.h"
#include "support/WarningCollector.h"
#include <QAbstractItemModelTester>
#include <QColor>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// A QML plugin linked in statically registers nothing until its plugin class is referenced. These
// imports pull the modules in, so the engine can resolve names such as Vantor.Design.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace Qt::StringLiterals;
using app::ShellSection;
using island::IslandStateStore;
using island::ZopVoiceState;
using meeting::MeetingController;
using voice::ZopCallState;
using voice::ZopUIState;

// Lets a QVariant carry the optional, which the voice column of statusText_data() and its QFETCH
// need. The macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(std::optional<ZopVoiceState>)

namespace {

// A typed empty value for the data rows: streaming a bare std::nullopt would give the row a
// std::nullopt_t, which does not match the column's type. Rows with a state wrap it in
// std::optional for the same reason.
std::optional<ZopVoiceState> noVoice = std::nullopt;

} // namespace

// One engine, one window and one island store serve the whole run. init() puts the shared call and
// meeting states back before each test row, the test creates its items with create(), and
// cleanup() deletes them and fails the row if a warning was collected. State a test changes in a
// shared object must therefore be reset in init() or cleanup(), or it leaks into the next row.
class TestSidebarShellViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // The motion and theme singletons as the QML engine sees them. They are borrowed from the
    // engine and not deleted here.
    QObject *m_motion = nullptr;
    QObject *m_theme = nullptr;
    // Destroyed with the members, before the QObject base deletes its children, so the window and
    // its items are gone before the engine that made them.
    std::unique_ptr<QQuickWindow> m_window;
    // The island store the sidebar is handed, over settings of its own.
    QTemporaryDir m_dir;
    // Declared after m_dir and before m_island on purpose. Members are destroyed in reverse, so
    // the store goes before the settings it was built on, and the settings before the directory
    // that holds their file.
    std::unique_ptr<platform::Defaults> m_defaults;
    std::unique_ptr<IslandStateStore> m_island;
    // What create() made for the running test. cleanup() deletes these and empties the list, so
    // nothing is deleted twice.
    QList<QQuickItem *> m_items;

    // Loads a navigation QML file from the resources and places it in the window. Properties are
    // handed over as initial ones, so bindings already see them when the item is completed.
    // Returns null after logging the component's errors if the file does not load or its root is
    // not an item, which is why tests check the result first.
    QQuickItem *create(const QString &file, const QVariantMap &properties = {},
                       QSizeF size = {280, 0})
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/navigation/"_s + file));
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        // The parent item puts it into the window's scene, where it is drawn and gets input. The
        // QObject parent is separate and settles ownership.
        item->setParentItem(m_window->contentItem());
        item->setParent(m_window->contentItem());
        // Items of one test all land on the same spot and may overlap. leave() relies on this
        // corner and on the sizes used staying clear of its own point.
        item->setPosition({10, 10});
        item->setWidth(size.width());
        // A height of 0 stands for the item's implicit height. A width of 0 has no such meaning
        // and is applied as it is, which newTaskButtonSettlesWhenNarrow() uses.
        if (size.height() > 0)
            item->setHeight(size.height());
        else
            item->setHeight(item->implicitHeight());
        m_items << item;
        return item;
    }

    // Searches the QObject children recursively by objectName and gives null if there is no match.
    // Rows a list creates are not found this way; items() is for those.
    static QQuickItem *child(QObject *from, const char *name)
    {
        return from->findChild<QQuickItem *>(QLatin1StringView(name));
    }
    // Items by name through the visual tree (a list's rows are not QObject
    // children of the list).
    static QList<QQuickItem *> items(QQuickItem *from, const QString &name)
    {
        // Walks depth first and also looks inside a match. The starting item itself is not tested,
        // only what lies below it.
        QList<QQuickItem *> found;
        for (QQuickItem *item : from->childItems()) {
            if (item->objectName() == name)
                found << item;
            found << items(item, name);
        }
        return found;
    }
    // Works in scene coordinates, which are the window's own, so the point can go straight into
    // the synthetic mouse events.
    QPoint centre(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    // Sends the press and release to the window at a position, not to the item. Whatever accepts
    // input there gets them, so a disabled button is really tried and has to ignore the click by
    // itself.
    void click(QQuickItem *target)
    {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(target));
    }
    void hover(QQuickItem *target) { QTest::mouseMove(m_window.get(), centre(target)); }
    // Inside the 600 by 400 window, so the move is still delivered, but beside the items: the
    // widest starts at x 10 with a width of 280 and ends at 290.
    void leave() { QTest::mouseMove(m_window.get(), QPoint(590, 390)); }
    // qtTrId returns the id itself when no translation is found, so a comparison against this
    // alone does not prove that a text is translated.
    static QString text(const char *id) { return qtTrId(id); }
    QColor color(const char *token) const { return m_theme->property(token).value<QColor>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before any QML is created, since texts are looked up as bindings are
        // evaluated. The English literals expected in the tests depend on it.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_s});
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_s);
        QQmlComponent handles(m_engine);
        // QML singletons are reached here by assigning them to properties of a throwaway object.
        // They are the same instances the sidebar items use, as both come from one engine, so an
        // override set on m_motion takes effect in the items.
        handles.setData("import QtQuick\nimport Vantor.Design\n"
                        "QtObject { property var motion: VdMotion; property var theme: Theme }",
                        QUrl());
        QObject *object = handles.create();
        QVERIFY2(object, qPrintable(handles.errorString()));
        object->setParent(this);
        m_motion = object->property("motion").value<QObject *>();
        m_theme = object->property("theme").value<QObject *>();
        QVERIFY(m_motion && m_theme);
        m_defaults = std::make_unique<platform::Defaults>(m_dir.filePath(u"defaults.ini"_s));
        m_island = std::make_unique<IslandStateStore>(*m_defaults);
        // The support object is handed a plain pointer while m_island keeps ownership, so
        // cleanupTestCase() takes it back before the store is destroyed.
        app::SidebarSupport::shared().setIslandStore(m_island.get());
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(600, 400);
        m_window->show();
        // Hover, clicks and frame-driven clocks need a window that is really shown. Without this
        // wait the first tests could send events before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase()
    {
        app::SidebarSupport::shared().setIslandStore(nullptr);
        test::WarningCollector::uninstall();
    }
    void init()
    {
        // Runs before each data row, not just once for each function, so a row is only charged
        // with warnings that came after this point.
        test::WarningCollector::clear();
        // Changes land at once unless a test turns motion back on.
        m_motion->setProperty("reduceMotionOverride", 1);
        // The call state is shared by the whole process. Left alone, a phase or muted microphone
        // from one row would decide the label and icon seen in the next.
        auto &ui = ZopUIState::shared();
        ui.setPhase(ZopCallState::idle);
        ui.setEnabled(true);
        ui.setMicOff(false);
        ui.setBoundAgent(std::nullopt);
        m_island->setZopVoice(std::nullopt, 0.0);
        MeetingController::shared().setPendingStart(false);
        MeetingController::shared().setPhase(MeetingController::Phase::idle);
        // Capture counts as available by default. meetingButton() installs its own answer, and
        // cleanup() replaces either with an empty function.
        app::SidebarSupport::shared().setMeetingCaptureProbe([] { return true; });
        // The pointer stays where the last test put it, and new items appear on the same spot.
        // Without this they could start out hovered.
        leave();
    }
    void cleanup()
    {
        // The items go before the warnings are checked, so a binding that complains while its item
        // is torn down fails the test as well.
        qDeleteAll(m_items);
        m_items.clear();
        app::SidebarSupport::shared().setMeetingCaptureProbe({});
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void callTitle()
    {
        QCOMPARE(voice::voiceCallCTATitle(std::nullopt), u"Talk to Default Agent"_s);
        QCOMPARE(voice::voiceCallCTATitle(u"Writer"_s), u"Talk to Writer"_s);
        // A name is filled in as it is, markup and all.
        QCOMPARE(voice::voiceCallCTATitle(u"<b>%1</b>"_s), u"Talk to <b>%1</b>"_s);
        voice::ZopAgentItem writer;
        // Id and name are lower case while the display name is not, so the final comparison shows
        // which of them the title takes.
        writer.id = writer.name = u"writer"_s;
        writer.displayName = u"Writer"_s;
        ZopUIState::shared().setBoundAgent(writer);
        QCOMPARE(app::SidebarSupport::shared().callTitle(), u"Talk to Writer"_s);
    }

    // The rows fix an order of precedence. The phase decides first, so starting with the
    // microphone off still reads "Connecting…". Within a call the muted microphone comes next, and
    // only then the voice state.
    void statusText_data()
    {
        QTest::addColumn<ZopCallState>("phase");
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<std::optional<ZopVoiceState>>("voice");
        QTest::addColumn<QString>("text");
        QTest::newRow("starting") << ZopCallState::starting << true << noVoice << u"Connecting…"_s;
        QTest::newRow("mic off wins over the voice")
                << ZopCallState::onCall << true << std::optional(ZopVoiceState::speaking)
                << u"On call · Mic off"_s;
        QTest::newRow("listening")
                << ZopCallState::onCall << false << std::optional(ZopVoiceState::listening)
                << u"On call · Listening"_s;
        QTest::newRow("speaking") << ZopCallState::onCall << false
                                  << std::optional(ZopVoiceState::speaking)
                                  << u"On call · Responding"_s;
        QTest::newRow("thinking") << ZopCallState::onCall << false
                                  << std::optional(ZopVoiceState::thinking)
                                  << u"On call · Thinking"_s;
        // A call with no voice state yet reads the same as one that is thinking, so there is no
        // blank text in between.
        QTest::newRow("no voice state")
                << ZopCallState::onCall << false << noVoice << u"On call · Thinking"_s;
        QTest::newRow("stopping") << ZopCallState::stopping << false << noVoice << u"Ending…"_s;
        QTest::newRow("idle") << ZopCallState::idle << false << noVoice << u"Voice call active"_s;
    }
    // The indicator names the call's state, and follows the shared states.
    void statusText()
    {
        QFETCH(ZopCallState, phase);
        QFETCH(bool, micOff);
        QFETCH(std::optional<ZopVoiceState>, voice);
        QFETCH(QString, text);
        // The plain function is checked first, so a failure here points at the wording and one
        // further down at the indicator's bindings.
        QCOMPARE(app::callStatusText(phase, micOff, voice), text);

        // Created while the shared state is still idle and changed only afterwards. The text must
        // therefore follow change signals; reading the state once at creation would not pass.
        QQuickItem *indicator = create(u"SidebarCallStatusIndicator.qml"_s, {}, {28, 28});
        QVERIFY(indicator);
        ZopUIState::shared().setPhase(phase);
        ZopUIState::shared().setMicOff(micOff);
        m_island->setZopVoice(voice, 0.5);
        QCOMPARE(indicator->property("statusText").toString(), text);
    }

    // The mark: blue without, amber with the mic-off badge with a muted
    // microphone; without a voice state the sprite stands still thinking.
    void callMark()
    {
        ZopUIState::shared().setPhase(ZopCallState::onCall);
        QQuickItem *mark = create(u"SidebarCallActivityMark.qml"_s, {}, {28, 28});
        QVERIFY(mark);
        QQuickItem *sprite = child(mark, "callMarkSprite");
        QQuickItem *badge = child(mark, "callMarkMicOff");
        QQuickItem *disc = child(mark, "callMarkDisc");
        // With no voice state the sprite gets state 1 and does not animate. Speaking, set further
        // down, gives state 2 and starts the animation.
        QCOMPARE(sprite->property("state").toInt(), 1);
        QCOMPARE(sprite->property("animated").toBool(), false);
        QVERIFY(!badge->isVisible());
        // Remembered from the mark itself, so the test only asks that muting changes the colour
        // and does not tie the disc to a theme token.
        const QColor blue = disc->property("color").value<QColor>();

        ZopUIState::shared().setMicOff(true);
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->width(), 9.0);
        // At the lower right corner, 2 right and 1 down.
        QCOMPARE(badge->x(), 28.0 - 9 + 2);
        // With a mark of 28 and a badge of 9, x is 21 and y is 20. The badge thus ends at 30 and
        // 29, just outside the mark.
        QCOMPARE(badge->y(), 28.0 - 9 + 1);
        QVERIFY(disc->property("color").value<QColor>() != blue);
        QCOMPARE(sprite->property("micOff").toBool(), true);

        // The microphone is still off here, so this also shows that muting does not stop the
        // sprite from following the voice state and its level.
        m_island->setZopVoice(ZopVoiceState::speaking, 0.7);
        QCOMPARE(sprite->property("state").toInt(), 2);
        QCOMPARE(sprite->property("animated").toBool(), true);
        QCOMPARE(sprite->property("level").toDouble(), 0.7);
    }

    // An empty expected text means the badge is hidden. Zero and negative counts both fall under
    // this, and their text is empty too, not "0" or "-4".
    void navRowBadge_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0.0 << u""_s;
        QTest::newRow("negative") << -4.0 << u""_s;
        QTest::newRow("one") << 1.0 << u"1"_s;
        // Large counts must come out as plain digits, with no cap, no group separators and no
        // exponent form.
        QTest::newRow("thousand in full") << 1000.0 << u"1000"_s;
        QTest::newRow("large in full") << 1234567.0 << u"1234567"_s;
    }
    void navRowBadge()
    {
        QFETCH(double, count);
        QFETCH(QString, shown);
        // Narrower than the default width, so the title and a seven-digit badge have to share 160.
        QQuickItem *row = create(
                u"NavRow.qml"_s,
                {{u"section"_s, int(ShellSection::dashboard)}, {u"badgeCount"_s, count}}, {160, 0});
        QVERIFY(row);
        QQuickItem *badge = child(row, "navRowBadge");
        QQuickItem *text = child(row, "navRowBadgeText");
        QCOMPARE(badge->isVisible(), !shown.isEmpty());
        QCOMPARE(text->property("text").toString(), shown);
        // Never truncated: the capsule holds the whole number.
        if (!shown.isEmpty())
            QVERIFY(badge->width() >= text->implicitWidth());
        QCOMPARE(child(row, "navRowTitle")->property("text").toString(),
                 app::shellsection::title(ShellSection::dashboard));
    }

    // At most one layer shows at a time. Selection wins over hover, and accent only changes the
    // colour of the selection, not which layer is visible.
    void navRowFill_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("layer"); // the visible layer, or none
        QTest::newRow("rest") << false << false << false << u""_s;
        QTest::newRow("hovered") << false << false << true << u"navRowHover"_s;
        QTest::newRow("hovered, accent but unselected: neutral hover")
                << false << true << true << u"navRowHover"_s;
        QTest::newRow("selected keeps its fill when hovered")
                << true << false << true << u"navRowSelection"_s;
        QTest::newRow("selected accent") << true << true << false << u"navRowSelection"_s;
    }
    void navRowFill()
    {
        QFETCH(bool, selected);
        QFETCH(bool, accent);
        QFETCH(bool, hovered);
        QFETCH(QString, layer);
        QQuickItem *row = create(u"NavRow.qml"_s,
                                 {{u"section"_s, int(ShellSection::agents)},
                                  {u"isSelected"_s, selected},
                                  {u"accentSelection"_s, accent}});
        QVERIFY(row);
        if (hovered)
            hover(row);
        // Hover reaches the item through the event loop, so the state is polled. The 20000 ms is a
        // limit for slow machines, not a delay; rows without hover pass at once.
        QTRY_COMPARE_WITH_TIMEOUT(row->property("isHovered").toBool(), hovered, 20000);
        QQuickItem *hoverLayer = child(row, "navRowHover");
        QQuickItem *selectionLayer = child(row, "navRowSelection");
        // Opacity can be compared straight away because init() turned reduced motion on. With
        // motion it could still be on its way to 1 or 0.
        QCOMPARE(hoverLayer->opacity(), layer == u"navRowHover"_s ? 1.0 : 0.0);
        QCOMPARE(selectionLayer->opacity(), layer == u"navRowSelection"_s ? 1.0 : 0.0);
        // The selection colour is checked in every row, also where its layer has opacity 0, so the
        // layer has to carry the right colour before it is shown.
        QColor expected = accent ? color("vdAccent") : color("vdTextPrimary");
        // The factor scales the token's own alpha and does not replace it. An opaque accent ends
        // at 0.14, while a text colour with alpha 0.5 would end at 0.06.
        expected.setAlphaF(expected.alphaF() * (accent ? 0.14f : 0.12f));
        QCOMPARE(selectionLayer->property("color").value<QColor>(), expected);
        // The icon is accent-coloured whenever the row is selected.
        QCOMPARE(child(row, "navRowIcon")->property("color").value<QColor>(),
                 selected ? color("vdAccent") : color("vdTextSecondary"));
    }

    // Unlocked: a click asks to toggle, no tooltip. Locked: it looks
    // expanded, clicks do nothing and the tooltip explains why.
    void moreRow()
    {
        QQuickItem *row = create(u"SidebarMoreRow.qml"_s);
        QVERIFY(row);
        // The signal is declared in QML and has no C++ member to point to, hence the string form.
        QSignalSpy toggles(row, SIGNAL(toggle()));
        QQuickItem *chevron = child(row, "moreRowChevron");
        QCOMPARE(chevron->rotation(), 0.0);
        QCOMPARE(row->property("toolTipText").toString(), QString());
        click(row);
        QCOMPARE(toggles.count(), 1);

        row->setProperty("isExpanded", true);
        row->setProperty("isLocked", true);
        QCOMPARE(chevron->rotation(), 90.0);
        click(row);
        // Calls the row's press function directly, past the pointer handling, so the lock has to
        // hold on this path too. The toggle count stays at 1 from the unlocked click.
        QMetaObject::invokeMethod(row, "press");
        QCOMPARE(toggles.count(), 1);
        QCOMPARE(row->property("toolTipText").toString(), text("Sidebar.More.LockedHelp"));
        // A missing translation would make both sides of the comparison above equal to the id.
        // This check makes that case fail.
        QVERIFY(text("Sidebar.More.LockedHelp") != u"Sidebar.More.LockedHelp"_s);
    }

    // Rows in list order, one selected at most, no badges; taps report the
    // row's section, also for the selected one; the back row reports back.
    void submenu()
    {
        app::ShellSectionListModel sections;
        // Stays connected to the model for the whole test and reports a breach of the model rules
        // as a failure, so it covers both filling the list and emptying it.
        const QAbstractItemModelTester tester(
                &sections, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Numbers outside the sections are left out.
        sections.setValues({int(ShellSection::settingsGeneral), -1,
                            int(ShellSection::settingsVoice),
                            int(ShellSection::settingsPermissions), 999});
        // Of the five numbers, -1 and 999 are dropped and the other three keep their order. The
        // row counts further down come from this.
        QCOMPARE(sections.values(),
                 (QList<int> {int(ShellSection::settingsGeneral), int(ShellSection::settingsVoice),
                              int(ShellSection::settingsPermissions)}));
        QQuickItem *sidebar = create(u"SubmenuSidebar.qml"_s,
                                     {{u"title"_s, u"Settings"_s},
                                      {u"sections"_s, QVariant::fromValue<QObject *>(&sections)},
                                      {u"selectedSection"_s, int(ShellSection::settingsVoice)},
                                      {u"accentSelection"_s, true}},
                                     {260, 360});
        QVERIFY(sidebar);
        QSignalSpy selects(sidebar, SIGNAL(select(int)));
        QSignalSpy backs(sidebar, SIGNAL(back()));
        QCOMPARE(child(sidebar, "submenuTitle")->property("text").toString(), text("Settings"));
        // The list may create its rows in a later frame, so the count is polled. A row keeps its
        // selection layer even when the layer is transparent, which makes counting layers the same
        // as counting rows.
        QTRY_COMPARE_WITH_TIMEOUT(items(sidebar, u"navRowSelection"_s).size(), 3, 20000);
        auto rows = items(sidebar, u"navRowSelection"_s);
        QList<bool> selected;
        // The layer's parent item is the row itself, and that is where isSelected and section are
        // read.
        for (QQuickItem *layer : rows)
            selected << (layer->parentItem()->property("isSelected").toBool());
        QCOMPARE(selected.count(true), 1);
        for (QQuickItem *badge : items(sidebar, u"navRowBadge"_s))
            QVERIFY(!badge->isVisible());
        // Tap each row, the selected one included.
        QList<int> tapped;
        // Sections are noted in the order they are clicked and compared with the reports by
        // position, so the test does not depend on the order in which the visual tree returns the
        // rows.
        for (QQuickItem *layer : rows) {
            click(layer->parentItem());
            tapped << layer->parentItem()->property("section").toInt();
        }
        QCOMPARE(selects.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(selects.at(i).at(0).toInt(), tapped.at(i));
        click(child(sidebar, "submenuBack"));
        QCOMPARE(backs.count(), 1);

        // A selection outside the list selects nothing; an empty list keeps
        // the back row working.
        sidebar->setProperty("selectedSection", int(ShellSection::agents));
        // The agents section is a valid one, just not in this list, so the match has to be made
        // against the rows and must not fall back to the first.
        for (QQuickItem *layer : items(sidebar, u"navRowSelection"_s))
            QVERIFY(!layer->parentItem()->property("isSelected").toBool());
        sections.setValues({});
        // Removed rows may linger until the list has updated itself, so their disappearance is
        // awaited before the back row is clicked again.
        QTRY_COMPARE_WITH_TIMEOUT(items(sidebar, u"navRowSelection"_s).size(), 0, 20000);
        click(child(sidebar, "submenuBack"));
        QCOMPARE(backs.count(), 2);
    }

    // The armed destructive hover: armed on entering with an icon, disarmed
    // by an icon change, re-armed only by leaving and entering again; never
    // shown while disabled.
    void quickActionHover()
    {
        QQuickItem *button =
                create(u"SidebarQuickActionButton.qml"_s, {{u"label"_s, u"Start"_s}}, {32, 32});
        QVERIFY(button);
        QSignalSpy clicks(button, SIGNAL(clicked()));
        auto shows = [&] { return button->property("showsDestructiveHover").toBool(); };
        hover(button);
        QTRY_VERIFY_WITH_TIMEOUT(button->property("isHovered").toBool(), 20000);
        // Entering without a destructive icon shows the ordinary hover but arms nothing, so the
        // icon that arrives later finds the button unarmed.
        QVERIFY(!button->property("destructiveHoverArmed").toBool());
        QVERIFY(button->property("isHoverActive").toBool());
        click(button);
        QCOMPARE(clicks.count(), 1);

        // The click turned it into a stop button under the resting pointer.
        button->setProperty("destructiveHoverIcon", u"phone.down.fill"_s);
        // The pointer has not moved since the click. Turning red now would offer the stop action
        // to someone who has only just pressed start.
        QVERIFY(!shows());
        leave();
        // The leave has to be seen before the pointer returns, or the move back would not count as
        // a new entry and nothing would be armed.
        QTRY_VERIFY_WITH_TIMEOUT(!button->property("isHovered").toBool(), 20000);
        hover(button);
        QTRY_VERIFY_WITH_TIMEOUT(shows(), 20000);
        // The two faces replace each other fully: the destructive icon is at 1 while the usual
        // content is at 0.
        QCOMPARE(child(button, "quickActionDestructiveIcon")->opacity(), 1.0);
        QCOMPARE(child(button, "quickActionContent")->opacity(), 0.0);
        QColor ring = color("vdDestructive");
        ring.setAlphaF(ring.alphaF() * 0.34f);
        // The border is a grouped property of the rectangle, an object of its own, so its colour
        // takes a second property read.
        QCOMPARE(child(button, "quickActionDisc")
                         ->property("border")
                         .value<QObject *>()
                         ->property("color")
                         .value<QColor>(),
                 ring);

        // Another icon disarms; the same icon again does not.
        button->setProperty("destructiveHoverIcon", u"phone.down.fill"_s);
        // Writing an equal value emits no change signal, so the button stays armed. Only a real
        // change, as to the stop icon next, disarms it.
        QVERIFY(shows());
        button->setProperty("destructiveHoverIcon", u"stop.fill"_s);
        QVERIFY(!shows());
        leave();
        hover(button);
        QTRY_VERIFY_WITH_TIMEOUT(shows(), 20000);

        // Disabled: no hover look, no destructive face, clicks do nothing.
        button->setProperty("isEnabled", false);
        // The pointer is still inside and the hover was armed a moment ago, so being disabled has
        // to override both.
        QVERIFY(!shows());
        QVERIFY(!button->property("isHoverActive").toBool());
        click(button);
        QCOMPARE(clicks.count(), 1);
        // Dimming is a property separate from being enabled: the button above was disabled without
        // it. The fade to 0.42 belongs to this flag.
        button->setProperty("isDimmed", true);
        QCOMPARE(child(button, "quickActionFace")->opacity(), 0.42);
    }

    // The new-task button shows its hint only under the pointer, and eases
    // even with reduced motion.
    void newTaskButton()
    {
        QQuickItem *button = create(u"NewTaskButton.qml"_s);
        QVERIFY(button);
        QSignalSpy clicks(button, SIGNAL(clicked()));
        QQuickItem *hint = child(button, "newTaskHint");
        QCOMPARE(hint->property("text").toString(), u"Ctrl+N"_s);
        QCOMPARE(hint->opacity(), 0.0);
        QCOMPARE(child(button, "newTaskTitle")->property("text").toString(), text("New Task"));
        hover(button);
        // Waits only until the fade has begun, so that the next check can catch it between 0 and
        // 1. A hint that jumped to full opacity, as other changes do under reduced motion, would
        // fail there.
        QTRY_VERIFY_WITH_TIMEOUT(hint->opacity() > 0.0, 20000);
        QVERIFY(hint->opacity() < 1.0); // still easing
        QTRY_COMPARE_WITH_TIMEOUT(hint->opacity(), 1.0, 20000);
        click(button);
        QCOMPARE(clicks.count(), 1);
    }

    // However narrow the sidebar makes it, the button settles: its title's
    // width never goes below nothing, and the window is not polished again
    // and again.
    void newTaskButtonSettlesWhenNarrow_data()
    {
        // The widths run from nothing, through less than the hint and less than the title, to the
        // normal sidebar width, so each stage of squeezing the title is met.
        QTest::addColumn<qreal>("width");
        QTest::newRow("none") << qreal(0);
        QTest::newRow("narrower than its hint") << qreal(40);
        QTest::newRow("narrower than its title") << qreal(90);
        QTest::newRow("wide") << qreal(280);
    }
    void newTaskButtonSettlesWhenNarrow()
    {
        QFETCH(qreal, width);
        // Qt warns when an item keeps asking to be polished in a loop. This turns a warning
        // containing that word into a failure of the running test.
        QTest::failOnWarning(QRegularExpression(u"polish"_s));
        QQuickItem *button = create(u"NewTaskButton.qml"_s, {}, {width, 0});
        QVERIFY(button);
        QQuickItem *title = child(button, "newTaskTitle");
        // A polish loop only shows while frames are made, so several are requested, with about 100
        // ms in all for the event loop to run them.
        for (int frame = 0; frame < 5; ++frame) {
            m_window->update();
            QTest::qWait(20);
        }
        QVERIFY(title->width() >= 0);
        QVERIFY(title->width() <= title->implicitWidth());
        // Once the frames are through, running the remaining queued work must not move either
        // width. A layout still feeding back into itself would shift one of them.
        const qreal settled = title->width();
        const qreal implicit = button->implicitWidth();
        test::runQueuedWork();
        QCOMPARE(title->width(), settled);
        QCOMPARE(button->implicitWidth(), implicit);
    }

    // An empty icon means there is nothing destructive to hover, and an empty call means that a
    // click must not reach the controller.
    void voiceButton_data()
    {
        QTest::addColumn<ZopCallState>("phase");
        QTest::addColumn<bool>("voiceEnabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("showsMark");
        QTest::addColumn<QString>("call"); // recorded by a click, or none
        QTest::newRow("idle") << ZopCallState::idle << true << u"Talk to Default Agent"_s << true
                              << false << u""_s << false << u"requestStartCall"_s;
        // Only an idle button is blocked by switching voice off. The row on call with voice off
        // stays enabled, so a running call can still be ended.
        QTest::newRow("idle, voice off: dimmed and disabled")
                << ZopCallState::idle << false << u"Talk to Default Agent"_s << false << true
                << u""_s << false << u""_s;
        QTest::newRow("starting") << ZopCallState::starting << true << u"End call"_s << true
                                  << false << u"phone.down.fill"_s << true << u"requestEndCall"_s;
        QTest::newRow("on call, voice since switched off")
                << ZopCallState::onCall << false << u"End call"_s << true << false
                << u"phone.down.fill"_s << true << u"requestEndCall"_s;
        // Disabled but not dimmed: the call is already ending, so a click has nothing left to do,
        // while the mark stays fully visible.
        QTest::newRow("stopping") << ZopCallState::stopping << true << u"Ending…"_s << false
                                  << false << u""_s << true << u""_s;
    }
    void voiceButton()
    {
        QFETCH(ZopCallState, phase);
        QFETCH(bool, voiceEnabled);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(bool, dimmed);
        QFETCH(QString, icon);
        QFETCH(bool, showsMark);
        QFETCH(QString, call);
        // State is set before the row exists, so this covers the first evaluation of the bindings.
        // voiceButtonAfterClick() covers a change under a living row.
        ZopUIState::shared().setPhase(phase);
        ZopUIState::shared().setEnabled(voiceEnabled);
        QQuickItem *row = create(u"SidebarPrimaryActionRow.qml"_s);
        QVERIFY(row);
        QQuickItem *button = child(row, "voiceCallButton");
        QCOMPARE(button->property("label").toString(), label);
        QCOMPARE(button->property("isEnabled").toBool(), enabled);
        QCOMPARE(button->property("isDimmed").toBool(), dimmed);
        QCOMPARE(child(button, "quickActionFace")->opacity(), dimmed ? 0.42 : 1.0);
        QCOMPARE(button->property("destructiveHoverIcon").toString(), icon);
        QCOMPARE(child(row, "voiceCallMark")->isVisible(), showsMark);
        QQuickItem *phone = child(row, "voiceIdleIcon");
        // Phone icon and call mark exclude each other, so exactly one of them fills the button in
        // each phase.
        QCOMPARE(phone->isVisible(), !showsMark);
        if (!showsMark && !voiceEnabled)
            QCOMPARE(phone->property("color").value<QColor>(), color("vdTextSecondary"));

        // The controller is shared and its record grows over the whole run. Remembering the size
        // and taking what follows leaves only the calls this click caused.
        const auto before = voice::ZopController::shared().recordedCalls().size();
        click(button);
        const QStringList calls = voice::ZopController::shared().recordedCalls().mid(before);
        QCOMPARE(calls, call.isEmpty() ? QStringList {} : QStringList {call});
    }

    // A click while idle starts a call; the button then says "End call" with
    // the live mark, but shows its red face only after the pointer re-entered.
    void voiceButtonAfterClick()
    {
        QQuickItem *row = create(u"SidebarPrimaryActionRow.qml"_s);
        QVERIFY(row);
        QQuickItem *button = child(row, "voiceCallButton");
        hover(button);
        QTRY_VERIFY_WITH_TIMEOUT(button->property("isHovered").toBool(), 20000);
        click(button);
        // The phase does not have to change for this to pass; the click only has to record the
        // request. The test then plays the answering side itself.
        QCOMPARE(voice::ZopController::shared().recordedCalls().constLast(), u"requestStartCall"_s);
        // The voice controller's answer arrives through the shared state.
        ZopUIState::shared().setPhase(ZopCallState::starting);
        QCOMPARE(button->property("label").toString(), u"End call"_s);
        QVERIFY(child(row, "voiceCallMark")->isVisible());
        // The pointer has rested on the button since before the click, so the hover was never
        // armed for the new icon.
        QVERIFY(!button->property("showsDestructiveHover").toBool());
        leave();
        QTRY_VERIFY_WITH_TIMEOUT(!button->property("isHovered").toBool(), 20000);
        hover(button);
        QTRY_VERIFY_WITH_TIMEOUT(button->property("showsDestructiveHover").toBool(), 20000);
        QCOMPARE(child(button, "quickActionDestructiveIcon")->property("name").toString(),
                 u"phone.down.fill"_s);
    }

    // Phase sets the content, the icon and the call, while missing capture overrides the label.
    // Recording without capture is therefore labelled unavailable and dimmed, yet enabled, so that
    // the recording can be stopped.
    void meetingButton_data()
    {
        using Phase = MeetingController::Phase;
        QTest::addColumn<bool>("capture");
        QTest::addColumn<MeetingController::Phase>("phase");
        QTest::addColumn<QString>("labelKey");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("call");
        QTest::newRow("idle") << true << Phase::idle << u"meeting.menubar.start"_s << true << u""_s
                              << u"meetingIdleIcon"_s << u"startManualMeetingRecording"_s;
        QTest::newRow("done") << true << Phase::done << u"meeting.menubar.start"_s << true << u""_s
                              << u"meetingIdleIcon"_s << u"startManualMeetingRecording"_s;
        QTest::newRow("error") << true << Phase::error << u"meeting.menubar.start"_s << true
                               << u""_s << u"meetingIdleIcon"_s << u"startManualMeetingRecording"_s;
        QTest::newRow("recording")
                << true << Phase::recording << u"meeting.menubar.stop"_s << true << u"stop.fill"_s
                << u"meetingRecordingMark"_s << u"requestMeetingStop"_s;
        // Sealing and finalizing look alike from outside: a spinner, the same label and a button
        // that ignores clicks.
        QTest::newRow("sealing") << true << Phase::sealing << u"meeting.menubar.finalizing"_s
                                 << false << u""_s << u"meetingFinishingSpinner"_s << u""_s;
        QTest::newRow("finalizing") << true << Phase::finalizing << u"meeting.menubar.finalizing"_s
                                    << false << u""_s << u"meetingFinishingSpinner"_s << u""_s;
        QTest::newRow("no capture, idle")
                << false << Phase::idle << u"meeting.menubar.unavailable.capture"_s << false
                << u""_s << u"meetingIdleIcon"_s << u""_s;
        QTest::newRow("no capture, yet recording: can stop")
                << false << Phase::recording << u"meeting.menubar.unavailable.capture"_s << true
                << u"stop.fill"_s << u"meetingRecordingMark"_s << u"requestMeetingStop"_s;
    }
    void meetingButton()
    {
        QFETCH(bool, capture);
        QFETCH(MeetingController::Phase, phase);
        QFETCH(QString, labelKey);
        QFETCH(bool, enabled);
        QFETCH(QString, icon);
        QFETCH(QString, content);
        QFETCH(QString, call);
        // The answer is captured by value, so the probe does not depend on this function's local
        // variable while it stays installed until cleanup().
        app::SidebarSupport::shared().setMeetingCaptureProbe([capture] { return capture; });
        MeetingController::shared().setPhase(phase, u"failed"_s);
        QQuickItem *row = create(u"SidebarPrimaryActionRow.qml"_s);
        QVERIFY(row);
        QQuickItem *button = child(row, "meetingButton");
        // The byte array from toLatin1() lives until the end of the whole expression, long enough
        // for qtTrId to read the pointer into it.
        QCOMPARE(button->property("label").toString(), qtTrId(labelKey.toLatin1().constData()));
        QCOMPARE(button->property("isEnabled").toBool(), enabled);
        // Dimming depends on capture alone, not on whether the button is enabled. With capture
        // available a disabled button, as while finalizing, keeps its full opacity.
        QCOMPARE(button->property("isDimmed").toBool(), !capture);
        QCOMPARE(button->property("destructiveHoverIcon").toString(), icon);
        for (const char *name :
             {"meetingIdleIcon", "meetingRecordingMark", "meetingFinishingSpinner"})
            QCOMPARE(child(row, name)->isVisible(), content == QLatin1StringView(name));
        if (content == u"meetingIdleIcon"_s)
            QCOMPARE(child(row, "meetingIdleIcon")->property("color").value<QColor>(),
                     capture ? color("vdBrandAccent") : color("vdTextSecondary"));

        const auto before = MeetingController::shared().recordedCalls().size();
        click(button);
        // A start also connects the job pipeline the first time.
        const QStringList calls = MeetingController::shared().recordedCalls().mid(before);
        // Only the first call is compared, as a start may add more behind it. value(0) gives an
        // empty string on an empty list, so the disabled rows pass without reading out of range.
        QCOMPARE(calls.value(0), call);
        QCOMPARE(calls.isEmpty(), call.isEmpty());
    }

    // A stop while the start is still pending cancels the start instead.
    void meetingStopCancelsPendingStart()
    {
        MeetingController::shared().setPhase(MeetingController::Phase::recording);
        MeetingController::shared().setPendingStart(true);
        QQuickItem *row = create(u"SidebarPrimaryActionRow.qml"_s);
        QVERIFY(row);
        const auto before = MeetingController::shared().recordedCalls().size();
        click(child(row, "meetingButton"));
        // The order counts: the stop request is recorded first and the cancelling follows from it.
        // The full list is compared, so an extra call would fail.
        QCOMPARE(MeetingController::shared().recordedCalls().mid(before),
                 (QStringList {u"requestMeetingStop"_s, u"cancelPendingStart"_s}));
        QVERIFY(!MeetingController::shared().hasPendingStart());
    }

    // Reduced motion: two fixed rings. Otherwise the phases follow the wall
    // clock, so marks made at different times pulse in step.
    void meetingMarkPulse()
    {
        QQuickItem *still = create(u"SidebarMeetingRecordingActivityMark.qml"_s, {}, {28, 28});
        QVERIFY(still);
        // The fixed phases lie half a cycle apart, the same distance the moving rings keep, so the
        // still picture is one moment of the pulse.
        QCOMPARE(still->property("phaseA").toDouble(), 0.45);
        QCOMPARE(still->property("phaseB").toDouble(), 0.95);
        QVERIFY(!still->findChild<QObject *>(u"meetingPulse"_s)->property("running").toBool());
        QQuickItem *ring = child(still, "meetingRingA");
        // A ring grows from 0.58 to 1 over its phase and fades from 0.48 to 0. At phase 0.45 the
        // scale is 0.769 and the opacity 0.264.
        QCOMPARE(ring->scale(), 0.58 + 0.42 * 0.45);
        QVERIFY(qAbs(ring->opacity() - (1 - 0.45) * 0.48) < 1e-9);
        const double before = still->property("clock").toDouble();
        QTest::qWait(60);
        // The clock itself must stand still, not just the rings, so a mark under reduced motion
        // does not keep asking for frames.
        QCOMPARE(still->property("clock").toDouble(), before);

        // Turns motion on for the marks created from here on. init() sets the override back to 1
        // before the next test.
        m_motion->setProperty("reduceMotionOverride", 0);
        QQuickItem *first = create(u"SidebarMeetingRecordingActivityMark.qml"_s, {}, {28, 28});
        // The pause separates the two starting times. Pulses counted from creation would be 0.3 s
        // apart, about a fifth of the 1.45 s cycle, and the checks against the wall clock would
        // fail.
        QTest::qWait(300);
        QQuickItem *second = create(u"SidebarMeetingRecordingActivityMark.qml"_s, {}, {28, 28});
        QVERIFY(first->findChild<QObject *>(u"meetingPulse"_s)->property("running").toBool());
        QTest::qWait(100);
        // Must use the same unit and offset as the mark's clock: seconds, with the same constant
        // taken off the system time.
        const auto seconds = [] {
            return QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
        };
        for (QQuickItem *mark : {first, second}) {
            // The clock reads the wall clock at each frame: the next frame's
            // reading lies between the times before and after it, however
            // late a busy machine draws it.
            QSignalSpy frames(mark, SIGNAL(clockChanged()));
            // Read after the spy is connected and before waiting, so the frame that ends the wait
            // falls between the two readings.
            const double from = seconds();
            QVERIFY(frames.wait(20000));
            const double to = seconds();
            const double clock = mark->property("clock").toDouble();
            // System time is read in whole milliseconds here, so a margin of 2 ms at both ends
            // absorbs the rounding.
            QVERIFY2(clock >= from - 0.002 && clock <= to + 0.002,
                     qPrintable(QStringLiteral("%1 not in %2..%3")
                                        .arg(clock, 0, 'f', 3)
                                        .arg(from, 0, 'f', 3)
                                        .arg(to, 0, 'f', 3)));
            const double a = mark->property("phaseA").toDouble();
            // The phase is the fractional part of the clock over a cycle of 1.45 s. A clock of 3.0
            // gives 2.069 cycles and so a phase of 0.069.
            QVERIFY(qAbs(a - (clock / 1.45 - std::floor(clock / 1.45))) < 1e-9);
            const double b = mark->property("phaseB").toDouble();
            // The second ring runs half a cycle ahead and wraps at 1: a phase of 0.7 becomes 1.2
            // and then 0.2.
            QVERIFY(qAbs(b - (a + 0.5 - std::floor(a + 0.5))) < 1e-9);
        }
        // In step: the same clock reading gives the same phases.
        const double t = first->property("clock").toDouble();
        // Hands both marks one reading. No events are processed between this and the comparison,
        // so no frame can move either clock on.
        second->setProperty("clock", t);
        const double da = std::fmod(std::abs(first->property("phaseA").toDouble()
                                             - second->property("phaseA").toDouble()),
                                    1.0);
        // Phases 0 and 1 are the same point of the cycle. Rounding may leave one mark just below 1
        // and the other at 0, so a difference close to 1 counts as equal too.
        QVERIFY(da < 1e-9 || qAbs(da - 1) < 1e-9);
    }
};

// Supplies main() with the application object that the window and the translations need. The class
// is declared in this source with Q_OBJECT, so its generated moc code has to be included after it.
QTEST_MAIN(TestSidebarShellViews)
#include "tst_sidebar_shell_views.moc"
