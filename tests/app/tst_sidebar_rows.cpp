// The sidebar's row views in a real window: the session row's accessories,
// menus and summary, the inline rename's commit and cancel paths (keys,
// buttons, focus loss and presses inside and outside the row), the click
// monitor's lifetime, the group headers' badges and menus, and the folder
// header revealing its folder through a FileManager1 object on a private
// session bus (python3-dbusmock).
#include "app/shell/AppSetup.h"
#include "app/sidebar/SessionRowSupport.h"
#include "design/accessibility/FocusKeeper.h"

#include "support/QueuedWork.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSValue>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The QML modules are linked in as static plugins. Without these references the linker can drop
// them, and the engine would then not find the types that the row files import. The macro defines
// things at file scope, so it has to stay outside any namespace.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace Qt::StringLiterals;

namespace {

// The base row: flags false, kind and project empty. Tests change it by inserting over a key,
// which replaces the value in the map. The id "row-1" also matters elsewhere: the quickSwitchSlots
// maps in the tests are keyed by it, so a slot under another id is not this row's.
QVariantMap sampleRow(const QString &title = u"Quarterly report"_s)
{
    return {{u"id"_s, u"row-1"_s},    {u"title"_s, title},           {u"isPinned"_s, false},
            {u"isFavorite"_s, false}, {u"hasUnreadResult"_s, false}, {u"hasPartialResult"_s, false},
            {u"kind"_s, QString()},   {u"projectID"_s, QString()}};
}

// Reduces a menu to its ids, in order, so that a test can compare contents and sequence in one go.
// A value that doesn't convert to a list gives an empty result, the same as an empty menu.
QStringList entryIDs(const QVariant &entries)
{
    QStringList out;
    for (const QVariant &entry : entries.toList())
        out << entry.toMap().value(u"id"_s).toString();
    return out;
}

} // namespace

// One engine and one window serve nearly all tests; each test makes its own row in them and
// deletes it before it returns. Keyboard focus and the reduced motion setting outlive a row, so a
// test that changes them puts them back for the next one.
class TestSidebarRows : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // Destroyed with the members, before the QObject base deletes its child m_engine. Items still
    // in the window therefore go while their engine is alive.
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_other = nullptr; // another control of the window

    // Loads one file of the sidebar module and places it at the top left of the shared window, 300
    // wide. The properties are set before the component completes, so bindings and completion
    // handlers see them from the start. Returns null, with the component's errors printed, if the
    // file doesn't load.
    QQuickItem *create(const QString &file, const QVariantMap &properties = {})
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/sidebar/"_s + file));
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        item->setParentItem(m_window->contentItem());
        // The visual parent doesn't own an item, so the QObject parent is set as well. Callers
        // still hold the row in a unique_ptr: deleting it there takes it out of its parent's
        // children, so it is not deleted a second time with the window.
        item->setParent(m_window->contentItem());
        item->setPosition({10, 10});
        item->setWidth(300);
        return item;
    }

    // Finds an item by its objectName at any depth below the given one. The result is null if the
    // name isn't there, so a renamed objectName in the QML has to be followed here.
    static QQuickItem *child(QQuickItem *from, const char *name)
    {
        return from->findChild<QQuickItem *>(QLatin1StringView(name));
    }

    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press and release go to the window at a position, not to the item itself. They pass
        // through the normal delivery, so whatever lies on top at that point gets them first.
        QTest::mouseClick(m_window.get(), button, {}, test::centreOf(target));
    }

    void setReduceMotion(int value)
    {
        // VdMotion is a singleton reached only from QML, so a throwaway object writes the override
        // as it completes. The value stays on the singleton after the object is deleted.
        // Singletons belong to an engine, so this has to be the engine that the rows are made
        // with.
        QQmlComponent component(m_engine);
        component.setData("import QtQuick\nimport Vantor.Design\n"
                          "QtObject { Component.onCompleted: VdMotion.reduceMotionOverride = "
                                  + QByteArray::number(value) + " }",
                          QUrl());
        delete component.create();
    }

    // A row switched into editing the way the list does it.
    QQuickItem *editingRow()
    {
        QQuickItem *row =
                create(u"SessionListRow.qml"_s, {{u"row"_s, sampleRow()}, {u"canRename"_s, true}});
        if (!row)
            return nullptr;
        // Set on the finished row, not passed as an initial property, so the row meets it as a
        // change, as it does when an edit begins in a list already showing.
        row->setProperty("isEditing", true);
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before any QML is created: the tests compare visible texts such as "Needs
        // approval" and "Unpin", which must be the English ones whatever the machine's locale is.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_s});
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_s);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 300);
        // Lies at y 200 to 240, well below the rows at y 10, so its centre (110, 220) is outside
        // any row. A plain QQuickItem accepts no mouse buttons, so a click on it moves no focus by
        // itself; an edit that ends on such a click ends because of the press.
        m_other = new QQuickItem(m_window->contentItem());
        m_other->setPosition({10, 200});
        m_other->setSize({200, 40});
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        // Items get active focus only while their window has the keyboard. The rename tests wait
        // for hasActiveFocus and would time out in a window that was shown but not active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanupTestCase() { test::WarningCollector::uninstall(); }
    void init() { test::WarningCollector::clear(); }
    // Qt Test runs init and cleanup around each data row, not just each function. A QML warning,
    // such as a binding that reads a property of null, therefore fails the very row that caused it
    // even when its comparisons passed.
    void cleanup()
    {
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    // What the row shows beside its title, by flags, as a table.
    void accessories_data()
    {
        // "properties" are set on the row item itself, while "rowFields" are merged into the
        // session map the item shows. An empty status or trailing means that nothing is shown in
        // that place.
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QVariantMap>("rowFields");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("summary");
        // The enum is declared in QML, where C++ can't name it, so its numbers are repeated here
        // and must follow any reordering there.
        const int inProgress = 1; // SessionListRow.InProgress
        const int draft = 0;
        QTest::newRow("recent") << QVariantMap {} << QVariantMap {} << u""_s << u""_s << u""_s;
        // Awaiting approval outranks running: although the style is in progress, the pill takes
        // the spinner's place and the summary says "Needs approval" without "Running".
        QTest::newRow("awaiting in progress: pill, no spinner")
                << QVariantMap {{u"style"_s, inProgress}, {u"isAwaitingApproval"_s, true}}
                << QVariantMap {} << u"pill"_s << u""_s << u"Needs approval"_s;
        QTest::newRow("running") << QVariantMap {{u"style"_s, inProgress}} << QVariantMap {}
                                 << u"spinner"_s << u""_s << u"Running"_s;
        // A partial result outranks an unread one when both are set. It also adds words to the
        // summary, while the unread dot in the next row adds none.
        QTest::newRow("both results: the warning dot")
                << QVariantMap {}
                << QVariantMap {{u"hasPartialResult"_s, true}, {u"hasUnreadResult"_s, true}}
                << u""_s << u"partial"_s << u"Ready for review"_s;
        QTest::newRow("unread only: the success dot")
                << QVariantMap {} << QVariantMap {{u"hasUnreadResult"_s, true}} << u""_s
                << u"unread"_s << u""_s;
        // Hovering clears the trailing place even when there is no button to fill it. With
        // showsDelete, as in the next row, the more button takes the place of the dot.
        QTest::newRow("hovered hides the dot")
                << QVariantMap {{u"previewHovered"_s, true}}
                << QVariantMap {{u"hasUnreadResult"_s, true}} << u""_s << u""_s << u""_s;
        QTest::newRow("hovered with actions: the more button")
                << QVariantMap {{u"previewHovered"_s, true}, {u"showsDelete"_s, true}}
                << QVariantMap {{u"hasUnreadResult"_s, true}} << u""_s << u"more"_s << u""_s;
        // The slots map goes from row id to number, here "row-1" to 3. Revealing it takes the
        // spinner away from view, yet the summary still says "Running" after the slot, so a screen
        // reader loses nothing.
        QTest::newRow("slot revealed: no status, the badge")
                << QVariantMap {{u"style"_s, inProgress},
                                {u"quickSwitchRevealed"_s, true},
                                {u"quickSwitchSlots"_s, QVariantMap {{u"row-1"_s, 3}}}}
                << QVariantMap {} << u""_s << u""_s << u"Quick switch 3, Running"_s;
        // A row with a slot is told by it to a screen reader before the
        // badge shows; a row without one (past the ninth) names none.
        QTest::newRow("slot not revealed: named, no badge")
                << QVariantMap {{u"quickSwitchSlots"_s, QVariantMap {{u"row-1"_s, 2}}}}
                << QVariantMap {} << u""_s << u""_s << u"Quick switch 2"_s;
        // Revealing applies to the whole list, but the map holds only "row-9". This row has no
        // number to show, so it gets neither a badge nor a summary.
        QTest::newRow("another row's slot")
                << QVariantMap {{u"quickSwitchRevealed"_s, true},
                                {u"quickSwitchSlots"_s, QVariantMap {{u"row-9"_s, 1}}}}
                << QVariantMap {} << u""_s << u""_s << u""_s;
        // Fixes the order of the parts, which are joined with commas: style, project, then
        // schedule.
        QTest::newRow("draft, scheduled and a project")
                << QVariantMap {{u"style"_s, draft}, {u"projectName"_s, u"Website"_s}}
                << QVariantMap {{u"kind"_s, u"schedule"_s}} << u""_s << u""_s
                << u"Draft, Website, Scheduled"_s;
        QTest::newRow("a kind differing in case is not scheduled")
                << QVariantMap {} << QVariantMap {{u"kind"_s, u"Schedule"_s}} << u""_s << u""_s
                << u""_s;
    }
    void accessories()
    {
        QFETCH(QVariantMap, properties);
        QFETCH(QVariantMap, rowFields);
        // Starts from the full base map and lays the table's fields over it, so the row gets a
        // complete map. It goes into the properties last, under the key "row".
        QVariantMap fields = sampleRow();
        for (auto it = rowFields.cbegin(); it != rowFields.cend(); ++it)
            fields.insert(it.key(), it.value());
        properties.insert(u"row"_s, fields);
        std::unique_ptr<QQuickItem> row(create(u"SessionListRow.qml"_s, properties));
        QVERIFY(row);
        QTEST(row->property("statusKind").toString(), "status");
        QTEST(row->property("trailingKind").toString(), "trailing");
        QTEST(row->property("accessibilitySummary").toString(), "summary");
        // The badge needs both the reveal and a slot of this row's own. For "slot not revealed"
        // the first half is false, for "another row's slot" the second, and in both the badge must
        // be hidden.
        const bool slot = properties.value(u"quickSwitchRevealed"_s).toBool()
                && properties.value(u"quickSwitchSlots"_s).toMap().contains(u"row-1"_s);
        QCOMPARE(child(row.get(), "quickSwitchBadge")->isVisible(), slot);
        QCOMPARE(child(row.get(), "scheduledIcon")->isVisible(),
                 fields.value(u"kind"_s).toString() == u"schedule"_s);
        QCOMPARE(child(row.get(), "projectChip")->isVisible(),
                 properties.contains(u"projectName"_s));
    }

    // The pinned and favourite marks are solid; the badge's digits take the
    // widest digit's width, so numbers line up.
    void marksAndBadgeDigits()
    {
        QVariantMap fields = sampleRow();
        fields.insert(u"isPinned"_s, true);
        fields.insert(u"isFavorite"_s, true);
        std::unique_ptr<QQuickItem> row(
                create(u"SessionListRow.qml"_s,
                       {{u"row"_s, fields},
                        {u"quickSwitchRevealed"_s, true},
                        {u"quickSwitchSlots"_s, QVariantMap {{u"row-1"_s, 1}}}}));
        QVERIFY(row);
        for (const char *name : {"pinMark", "favoriteStar"}) {
            // Checks that the icon was found as well as that it is solid: a mark with an unknown
            // name could still report filled while drawing nothing.
            QVERIFY2(child(row.get(), name)->property("valid").toBool(), name);
            QVERIFY2(child(row.get(), name)->property("filled").toBool(), name);
        }
        QQuickItem *number = child(row.get(), "badgeNumber");
        QCOMPARE(number->property("text").toString(), u"1"_s);
        // Measured while the badge shows 1, a narrow digit in many fonts, and compared below with
        // the width for 8. The check that it is above 0 keeps two unlaid-out texts of width 0 from
        // passing as equal.
        const qreal one = number->width();
        row->setProperty("quickSwitchSlots", QVariantMap {{u"row-1"_s, 8}});
        QCOMPARE(number->property("text").toString(), u"8"_s);
        QVERIFY(one > 0);
        QCOMPARE(number->width(), one);
    }

    // The badge, the tags and the trailing accessories fade with the motion
    // tokens; with reduced motion they change at once.
    void fadesFollowReduceMotion_data()
    {
        QTest::addColumn<int>("reduce");
        QTest::newRow("motion") << 0;
        QTest::newRow("reduced") << 1;
    }
    void fadesFollowReduceMotion()
    {
        QFETCH(int, reduce);
        setReduceMotion(reduce);
        // A failing QVERIFY returns from the function at once. The guard still puts the override
        // back to -1 then, so the other tests don't inherit this row's setting through the shared
        // singleton.
        const auto restore = qScopeGuard([&] { setReduceMotion(-1); });
        QVariantMap fields = sampleRow();
        fields.insert(u"hasUnreadResult"_s, true);
        fields.insert(u"isFavorite"_s, true);
        // Chosen so that each fading part has something to show: the unread flag for the dot, the
        // favourite for the tags, the style for the spinner, and showsDelete for the button that
        // hovering brings in.
        std::unique_ptr<QQuickItem> row(create(u"SessionListRow.qml"_s,
                                               {{u"row"_s, fields},
                                                {u"showsDelete"_s, true},
                                                {u"style"_s, 1 /* SessionListRow.InProgress */}}));
        QVERIFY(row);
        QQuickItem *spinner = child(row.get(), "runningSpinner");
        QVERIFY(spinner->isVisible());
        QCOMPARE(row->property("fadeDuration").toInt(), reduce ? 0 : 140);
        QQuickItem *dot = child(row.get(), "resultDot");
        QQuickItem *more = child(row.get(), "moreMenuButton");
        QQuickItem *tags = child(row.get(), "rowTags");
        QQuickItem *badge = child(row.get(), "quickSwitchBadge");
        QVERIFY(dot->isVisible() && !more->isVisible() && tags->isVisible());
        // Two changes at once: hovering swaps the dot for the more button, and the revealed slot
        // swaps the spinner for the badge.
        row->setProperty("previewHovered", true);
        row->setProperty("quickSwitchRevealed", true);
        row->setProperty("quickSwitchSlots", QVariantMap {{u"row-1"_s, 2}});
        if (!reduce) {
            // Under way: the dot and the tags still show, the others not yet
            // at full strength.
            QVERIFY(dot->isVisible() && tags->isVisible() && spinner->isVisible());
            // No event loop turn lies between the property writes and these checks, so the fades
            // have begun but not run on. A QTRY macro here would let them finish and miss the
            // state between.
            QVERIFY(more->opacity() < 1 && badge->opacity() < 1);
        }
        // The fades take 140 ms. The macro returns as soon as the condition holds, so the long
        // limit costs time only on a failure or a very slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!dot->isVisible() && !tags->isVisible() && !spinner->isVisible(),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(more->opacity(), 1.0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(badge->opacity(), 1.0, 10000);
        // The number stays while the badge fades out.
        row->setProperty("quickSwitchRevealed", false);
        QCOMPARE(child(row.get(), "badgeNumber")->property("text").toString(), u"2"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!badge->isVisible(), 10000);
    }

    void menus()
    {
        std::unique_ptr<QQuickItem> row(create(u"SessionListRow.qml"_s, {{u"row"_s, sampleRow()}}));
        QVERIFY(row);
        const QStringList all {u"pin"_s,    u"favorite"_s, u"separator"_s,
                               u"rename"_s, u"move"_s,     u"delete"_s};
        // With no flags set, the ⋮ menu already has its three entries while the context menu is
        // empty. The steps below show what each flag adds to the context menu; once all three are
        // set, both menus hold the same list.
        QCOMPARE(entryIDs(row->property("moreMenuEntries")),
                 (QStringList {u"pin"_s, u"favorite"_s, u"delete"_s}));
        QCOMPARE(entryIDs(row->property("contextMenuEntries")), QStringList());
        row->setProperty("canRename", true);
        row->setProperty("canMoveToProject", true);
        QCOMPARE(entryIDs(row->property("contextMenuEntries")),
                 (QStringList {u"separator"_s, u"rename"_s, u"move"_s}));
        // This flag brings more than delete into the context menu: pin and favourite come with it,
        // ahead of the separator.
        row->setProperty("showsDelete", true);
        QCOMPARE(entryIDs(row->property("contextMenuEntries")), all);
        QCOMPARE(entryIDs(row->property("moreMenuEntries")), all);
        // Pinned and favourite rows offer the opposite.
        QVariantMap fields = sampleRow();
        fields.insert(u"isPinned"_s, true);
        // The whole map is replaced, since the row's bindings follow the "row" property and not
        // the keys inside a map held by the test.
        row->setProperty("row", fields);
        QCOMPARE(row->property("contextMenuEntries").toList().first().toMap().value(u"title"_s),
                 QVariant(u"Unpin"_s));

        // A click calls tap, except while editing.
        QSignalSpy taps(row.get(), SIGNAL(tap()));
        click(row.get());
        QCOMPARE(taps.count(), 1);
        row->setProperty("isEditing", true);
        // Aimed at the field, which covers the title while editing. The count must stay at 1 from
        // the click before, so the press is not also taken as choosing the row.
        click(child(row.get(), "titleField"));
        QCOMPARE(taps.count(), 1);
        row->setProperty("isEditing", false);
    }

    // The row a menu was opened for stays marked while the menu is open.
    void anOpenMenuMarksItsRow()
    {
        std::unique_ptr<QQuickItem> row(
                create(u"SessionListRow.qml"_s, {{u"row"_s, sampleRow()}, {u"canRename"_s, true}}));
        QVERIFY(row);
        QVERIFY(!row->property("isMarked").toBool());
        // The row was made with canRename because a row without flags has an empty context menu,
        // as menus() shows, and there would be nothing to open.
        click(row.get(), Qt::RightButton);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("hasMenuOpen").toBool(), 20000);
        QVERIFY(row->property("isMarked").toBool());
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!row->property("hasMenuOpen").toBool(), 20000);

        // A click on the row's ⋮ opens its menu and leaves the row's task
        // where it is: the row takes no tap, and no press that reads ahead.
        QSignalSpy taps(row.get(), SIGNAL(tap()));
        QSignalSpy presses(row.get(), SIGNAL(press()));
        row->setProperty("showsDelete", true);
        row->setProperty("previewHovered", true);
        QQuickItem *more = child(row.get(), "moreMenuButton");
        // The button fades in after the hover, so the click waits until it is fully there. A click
        // sent earlier might reach the row beneath and count as a tap.
        QTRY_COMPARE_WITH_TIMEOUT(more->opacity(), 1.0, 10000);
        click(more);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("hasMenuOpen").toBool(), 20000);
        QCOMPARE(taps.count(), 0);
        QCOMPARE(presses.count(), 0);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!row->property("hasMenuOpen").toBool(), 20000);
        row->setProperty("previewHovered", false);
    }

    void renameOpensFocusedWithTheTitleSelected()
    {
        std::unique_ptr<QQuickItem> row(editingRow());
        QVERIFY(row);
        QQuickItem *field = child(row.get(), "titleField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        QCOMPARE(field->property("selectedText").toString(), u"Quarterly report"_s);
        // The caret at the start: a long title shows its beginning; the field
        // has a frame to be seen by.
        QCOMPARE(field->property("cursorPosition").toInt(), 0);
        QQuickItem *frame = child(row.get(), "titleFieldFrame");
        QVERIFY(frame);
        // A Rectangle's border is a grouped property, an object of its own, so its width is read
        // through that object.
        QCOMPARE(frame->property("border").value<QObject *>()->property("width").toInt(), 1);
        // The title's words end before the ✓ and ✗ that lie over the frame's end: the field
        // (and the text it scrolls along) stops there; the frame runs on under them.
        QQuickItem *buttons = child(row.get(), "editButtons");
        QVERIFY(buttons);
        // Gives an item's right edge in the row's coordinates, since the frame and the field may
        // have different parents. It is compared with the buttons' own x, which holds as long as
        // their parent starts at the row's left edge.
        const auto right = [&](QQuickItem *item) {
            return item->mapToItem(row.get(), QPointF(item->width(), 0)).x();
        };
        // Laid out once the row's accessories have made way (they fade).
        QTRY_VERIFY_WITH_TIMEOUT(right(frame) > buttons->x() + buttons->width() / 2, 20000);
        QVERIFY(field->parentItem()->clip());
        // Keeps the next check meaningful: a field squeezed to almost nothing would also end
        // before the buttons.
        QVERIFY(field->width() > 100);
        QVERIFY2(right(field) <= buttons->x(),
                 qPrintable(u"%1 > %2"_s.arg(right(field)).arg(buttons->x())));
        // The count covers the whole process, so 1 means that this row's monitor is in and no
        // earlier row left one behind.
        QTRY_COMPARE_WITH_TIMEOUT(SessionRowClickMonitor::installedCount(), 1, 20000);
        // Typing replaces the selection; the text goes out unchanged.
        QSignalSpy commits(row.get(), SIGNAL(renameCommitted(QString)));
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(commits.count(), 1);
        QCOMPARE(commits[0][0].toString(), u"  "_s);
        // The signal only reports the new name. The owner of the row ends the edit by clearing
        // isEditing, and the monitor must be gone at once, hence the plain comparison after it
        // with no waiting.
        row->setProperty("isEditing", false);
        QCOMPARE(SessionRowClickMonitor::installedCount(), 0);
    }

    // Rename chosen from the keys in the row's own menu (the menu key on
    // the row, then Rename): the keyboard lands in the field with the title
    // selected, the row giving up its Tab stop without a word from Qt (the
    // menu, not the row, has the keyboard as the edit begins); Escape gives
    // the keyboard back to the row.
    void renameFromTheKeysGoesToTheField()
    {
        std::unique_ptr<QQuickItem> row(
                create(u"SessionListRow.qml"_s, {{u"row"_s, sampleRow()}, {u"canRename"_s, true}}));
        QVERIFY(row);
        // The list starts the edit in answer, and ends it.
        connect(row.get(), SIGNAL(renameBegan()), this, SLOT(beginEdit()));
        connect(row.get(), SIGNAL(renameCancelled()), this, SLOT(endEdit()));
        // Set before the first key press, because beginEdit and endEdit act on this pointer and do
        // nothing while it is null.
        m_editing = row.get();
        row->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(row->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Menu);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("hasMenuOpen").toBool(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Return); // Rename, the first row
        // Checked without waiting: renameBegan is connected directly to beginEdit, so the edit has
        // begun by the time the key press returns. Focus and the closing of the menu may take
        // longer and are polled for below.
        QVERIFY(row->property("isEditing").toBool());
        QQuickItem *field = child(row.get(), "titleField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!row->property("hasMenuOpen").toBool(), 20000);
        // Nothing left to run takes the keyboard back out of the field.
        test::runQueuedWork();
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("selectedText").toString(), u"Quarterly report"_s);
        QVERIFY(!row->activeFocusOnTab());
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QVERIFY(!row->property("isEditing").toBool());
        QVERIFY(row->hasActiveFocus());
        QVERIFY(row->activeFocusOnTab());
        // Cleared before the row is deleted, so that a signal sent while it goes away can't make
        // endEdit touch it through this pointer.
        m_editing = nullptr;
        row.reset();
        m_window->contentItem()->forceActiveFocus();
    }

    // Every way out of an edit, with the focus loss and outside press that
    // follow, as a table: the number of commits and cancels.
    void renameCommitsOnce_data()
    {
        // "how" picks the branch in renameCommitsOnce. In the rows that end the edit, commits and
        // cancels add up to 1, so a focus loss that follows a key, button or outside press must
        // not report a second time. A press inside the row ends nothing, so both are 0.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("commits");
        QTest::addColumn<int>("cancels");
        QTest::newRow("Return, then focus loss") << u"return"_s << 1 << 0;
        QTest::newRow("Escape, then focus loss") << u"escape"_s << 0 << 1;
        QTest::newRow("confirm button") << u"confirm"_s << 1 << 0;
        QTest::newRow("cancel button") << u"cancel"_s << 0 << 1;
        QTest::newRow("press outside the row") << u"outside"_s << 1 << 0;
        QTest::newRow("right press outside the row") << u"outsideRight"_s << 1 << 0;
        QTest::newRow("focus moved away") << u"focus"_s << 1 << 0;
        QTest::newRow("press inside the row's frame") << u"inside"_s << 0 << 0;
    }
    void renameCommitsOnce()
    {
        QFETCH(QString, how);
        std::unique_ptr<QQuickItem> row(editingRow());
        QVERIFY(row);
        QQuickItem *field = child(row.get(), "titleField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        // Both ways out must be in place before the test acts: the focus that can be lost and the
        // monitor that sees outside presses. Acting sooner would test a row that isn't listening
        // yet.
        QTRY_COMPARE_WITH_TIMEOUT(SessionRowClickMonitor::installedCount(), 1, 20000);
        // The signals are declared in QML and have no C++ member to point to, so spies and
        // connections name them as strings. Their signatures must match the QML exactly.
        QSignalSpy commitSpy(row.get(), SIGNAL(renameCommitted(QString)));
        QSignalSpy cancelSpy(row.get(), SIGNAL(renameCancelled()));
        // The list ends the edit in answer to either signal.
        connect(row.get(), SIGNAL(renameCommitted(QString)), this, SLOT(endEdit()));
        connect(row.get(), SIGNAL(renameCancelled()), this, SLOT(endEdit()));
        m_editing = row.get();

        if (how == u"return")
            QTest::keyClick(m_window.get(), Qt::Key_Return);
        else if (how == u"escape")
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        else if (how == u"confirm")
            click(child(row.get(), "confirmRename"));
        else if (how == u"cancel")
            click(child(row.get(), "cancelRename"));
        else if (how == u"outside")
            click(m_other);
        else if (how == u"outsideRight")
            click(m_other, Qt::RightButton);
        else if (how == u"focus")
            m_other->forceActiveFocus();
        else if (how == u"inside")
            click(child(row.get(), "titleField"));
        // The commit for an outside press is queued, not sent during the press. Without this step
        // the two outside rows would still count 0 commits at the checks below.
        test::runQueuedWork(); // the deferred outside-press commit
        QFETCH(int, commits);
        QFETCH(int, cancels);
        QCOMPARE(commitSpy.count(), commits);
        QCOMPARE(cancelSpy.count(), cancels);
        // Guards the index: in the rows that cancel or do nothing the spy is empty. The unedited
        // title is still sent as a commit, so the row leaves it to the receiver to notice that
        // nothing changed.
        if (commitSpy.count() == 1)
            QCOMPARE(commitSpy[0][0].toString(), u"Quarterly report"_s);
        m_editing = nullptr;
        // A row that goes away while editing leaves no monitor behind.
        row.reset();
        QCOMPARE(SessionRowClickMonitor::installedCount(), 0);
        m_window->contentItem()->forceActiveFocus();
    }

    void editingAgainResetsTheText()
    {
        std::unique_ptr<QQuickItem> row(editingRow());
        QVERIFY(row);
        QTRY_COMPARE_WITH_TIMEOUT(SessionRowClickMonitor::installedCount(), 1, 20000);
        // Leaves the state of an interrupted edit behind: typed text, and the flag that mutes the
        // commit on focus loss. If the flag survived into the next edit, leaving the field would
        // silently drop the new name.
        row->setProperty("editingText", u"typed"_s);
        row->setProperty("skipFocusLossCommit", true);
        row->setProperty("isEditing", false);
        row->setProperty("isEditing", true);
        QCOMPARE(row->property("editingText").toString(), u"Quarterly report"_s);
        QVERIFY(!row->property("skipFocusLossCommit").toBool());
        QTRY_COMPARE_WITH_TIMEOUT(SessionRowClickMonitor::installedCount(), 1, 20000);
        QSignalSpy commits(row.get(), SIGNAL(renameCommitted(QString)));
        row->setProperty("isEditing", false);
        row.reset();
        QCOMPARE(SessionRowClickMonitor::installedCount(), 0);
        m_window->contentItem()->forceActiveFocus();
    }

    void headerBadge_data()
    {
        QTest::addColumn<int>("awaiting");
        QTest::addColumn<int>("running");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<QString>("number");
        // Awaiting sessions outrank running ones: with 1 and 3 the dot shows, not the spinner. The
        // number counts the kind shown, here 1, and since a number appears only from 2 upwards,
        // none is shown and the 3 goes unmentioned.
        QTest::newRow("awaiting 1, running 3") << 1 << 3 << true << false << QString();
        QTest::newRow("awaiting 2") << 2 << 0 << true << false << u"2"_s;
        QTest::newRow("running 1") << 0 << 1 << false << true << QString();
        QTest::newRow("running 4") << 0 << 4 << false << true << u"4"_s;
        // A negative count is treated like 0, so neither the spinner nor a number "-2" appears.
        QTest::newRow("none") << 0 << -2 << false << false << QString();
    }
    void headerBadge()
    {
        QFETCH(int, awaiting);
        QFETCH(int, running);
        std::unique_ptr<QQuickItem> header(create(u"SessionGroupHeaderRow.qml"_s,
                                                  {{u"title"_s, u"Today"_s},
                                                   {u"awaitingCount"_s, awaiting},
                                                   {u"runningCount"_s, running}}));
        QVERIFY(header);
        QTEST(child(header.get(), "awaitingDot")->isVisible(), "dot");
        QTEST(child(header.get(), "runningSpinner")->isVisible(), "spinner");
        QFETCH(QString, number);
        QCOMPARE(child(header.get(), "badgeNumber")->isVisible(), !number.isEmpty());
        if (!number.isEmpty())
            QCOMPARE(child(header.get(), "badgeNumber")->property("text").toString(), number);
    }

    // Tab from a folder's header goes on through its buttons, which show as
    // the keyboard comes to it, also when pressed at once (a quick hand, a
    // slow machine): they are not passed by as faded out while they would
    // still be fading in.
    void headerButtonsTakeTabAtOnce()
    {
        // Has its own window because keepFocusShowing is applied to it, which the other tests'
        // window should not have. The header is declared after the window and so is deleted before
        // it.
        QQuickWindow window;
        window.resize(400, 100);
        window.show();
        design::keepFocusShowing(&window);
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/App/sidebar/SessionProjectHeaderRow.qml"_s));
        std::unique_ptr<QQuickItem> header(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                        {{u"group"_s,
                          QVariantMap {{u"id"_s, u"p1"_s},
                                       {u"title"_s, u"garden"_s},
                                       {u"fullPath"_s, u"/home/garden"_s}}}})));
        QVERIFY2(header, qPrintable(component.errorString()));
        header->setParentItem(window.contentItem());
        header->setPosition({10, 10});
        header->setWidth(300);
        header->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem *pin = child(header.get(), "pinButton");
        QVERIFY(pin);
        // Compared directly, not polled for: the point is that focus lands on the button while it
        // is still fading in. The second Tab follows straight away for the same reason.
        QCOMPARE(window.activeFocusItem(), pin);
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.activeFocusItem(), child(header.get(), "newSessionButton"));
    }

    void headerIconAndMenus()
    {
        std::unique_ptr<QQuickItem> header(
                create(u"SessionGroupHeaderRow.qml"_s,
                       {{u"icon"_s, u"clock"_s}, {u"isCollapsed"_s, true}}));
        QVERIFY(header);
        QQuickItem *icon = child(header.get(), "headerIcon");
        QCOMPARE(icon->property("name").toString(), u"clock"_s);
        header->setProperty("previewHovered", true);
        // Hovering swaps the group's own icon for a chevron that shows its state: right while
        // collapsed, down while open.
        QCOMPARE(icon->property("name").toString(), u"chevron.right"_s);
        header->setProperty("isCollapsed", false);
        QCOMPARE(icon->property("name").toString(), u"chevron.down"_s);
        QSignalSpy taps(header.get(), SIGNAL(tap()));
        click(header.get());
        QCOMPARE(taps.count(), 1);

        // A folder without a path: two entries, no divider.
        std::unique_ptr<QQuickItem> unlinked(
                create(u"SessionProjectHeaderRow.qml"_s,
                       {{u"group"_s,
                         QVariantMap {{u"id"_s, u"__vantor_unlinked_project__"_s},
                                      {u"title"_s, u"No folder"_s}}}}));
        // The group has no fullPath, so the separator and the reveal entry are left out.
        // folderHeaderRevealsItsFolder has a path and gets all four.
        QVERIFY(unlinked);
        QCOMPARE(entryIDs(unlinked->property("contextMenuEntries")),
                 (QStringList {u"pin"_s, u"newSession"_s}));

        // The no-project group: its icon, no accessories, no menu.
        std::unique_ptr<QQuickItem> none(
                create(u"ProjectEntityHeaderRow.qml"_s,
                       {{u"group"_s,
                         QVariantMap {{u"id"_s, u"__vantor_unfiled_project__"_s},
                                      {u"title"_s, u"No project"_s}}}}));
        QVERIFY(none);
        QCOMPARE(none->property("vantorIcon").toString(), u"circleSlash"_s);
        QCOMPARE(entryIDs(none->property("contextMenuEntries")), QStringList());
        QVERIFY(none->property("accessories").value<QObject *>() == nullptr);

        // A project: the folder glyph in its named colour, gray otherwise.
        const auto tint = [this](const QString &colorName) {
            // Makes a fresh header for each name. If that fails it returns an invalid colour,
            // which equals none of the expected ones, so the comparison fails instead of crashing.
            std::unique_ptr<QQuickItem> project(
                    create(u"ProjectEntityHeaderRow.qml"_s,
                           {{u"group"_s,
                             QVariantMap {{u"id"_s, u"p1"_s},
                                          {u"title"_s, u"Site"_s},
                                          {u"colorName"_s, colorName}}}}));
            return project ? project->property("vantorIconTint").value<QColor>() : QColor();
        };
        QCOMPARE(tint(u"blue"_s), QColor(0x3D82F0));
        QCOMPARE(tint(u"purple"_s), QColor(0x8B5CF0));
        // Three ways to the gray: a name with no colour of its own, a known name in the wrong
        // case, and no name at all. The lookup is exact, so "Blue" is not "blue".
        QCOMPARE(tint(u"teal"_s), QColor(0x8F8F98));
        QCOMPARE(tint(u"Blue"_s), QColor(0x8F8F98));
        QCOMPARE(tint(QString()), QColor(0x8F8F98));
    }

    void loadMoreButton()
    {
        std::unique_ptr<QQuickItem> button(
                create(u"SidebarSessionLoadMoreButton.qml"_s,
                       {{u"label"_s, u"Load more"_s}, {u"systemImage"_s, u"arrow.down"_s}}));
        QVERIFY(button);
        QSignalSpy clicks(button.get(), SIGNAL(clicked()));
        click(button.get());
        QCOMPARE(clicks.count(), 1);
        QVERIFY(child(button.get(), "loadMoreImage")->isVisible());
        // While loading, the spinner replaces the arrow but the label stays. The click further
        // down must leave the count at 1, so a second press can't ask for another page while one
        // is on its way.
        button->setProperty("isLoading", true);
        QVERIFY(child(button.get(), "loadingSpinner")->isVisible());
        QVERIFY(!child(button.get(), "loadMoreImage")->isVisible());
        QVERIFY(child(button.get(), "loadMoreLabel")->isVisible());
        click(button.get());
        QCOMPARE(clicks.count(), 1);
    }

    // "Show in file manager": ShowItems with the folder as one file URL.
    void folderHeaderRevealsItsFolder()
    {
        // The test claims the file manager's well-known name on the bus. On a desktop's own
        // session bus, that name may belong to the real file manager, which would then get the
        // call.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "the test runs on a private session bus");
        QTemporaryDir dir;
        const QString log = dir.filePath(u"calls.log"_s);
        // Declared after the directory and so destroyed before it. QProcess kills a child that is
        // still running when it is destroyed, so a check that fails early leaves no mock behind.
        QProcess mock;
        mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock.start(u"/usr/bin/python3"_s,
                   {u"-m"_s, u"dbusmock"_s, u"--logfile"_s, log, u"org.freedesktop.FileManager1"_s,
                    u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s});
        QVERIFY(mock.waitForStarted());
        // waitForStarted only tells that Python is running. The object can be called once it has
        // its name on the bus, which comes later.
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                         u"org.freedesktop.FileManager1"_s),
                                 10000);
        QDBusMessage add = QDBusMessage::createMethodCall(
                u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                u"org.freedesktop.DBus.Mock"_s, u"AddMethod"_s);
        // Declares ShowItems on the mock: "ass" is an array of strings, the URIs, followed by one
        // string, the startup id. It must be in place before the menu action runs, or the call
        // would meet an unknown method.
        add << QString() << u"ShowItems"_s << u"ass"_s << QString() << QString();
        QCOMPARE(QDBusConnection::sessionBus().call(add).type(), QDBusMessage::ReplyMessage);

        // The space and the # are deliberate: both need escaping in a URL, and a bare # would cut
        // the path off as a fragment.
        const QString folder = dir.filePath(u"my work #1"_s);
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<QQuickItem> header(create(u"SessionProjectHeaderRow.qml"_s,
                                                  {{u"group"_s,
                                                    QVariantMap {{u"id"_s, folder},
                                                                 {u"title"_s, u"my work #1"_s},
                                                                 {u"fullPath"_s, folder},
                                                                 {u"sessionCount"_s, 2}}}}));
        QVERIFY(header);
        const QVariantList entries = header->property("contextMenuEntries").toList();
        QCOMPARE(entryIDs(entries),
                 (QStringList {u"pin"_s, u"newSession"_s, u"separator"_s, u"reveal"_s}));
        QCOMPARE(entries.last().toMap().value(u"title"_s).toString(), u"Show in File Manager"_s);
        // Read as a QJSValue this time, because the action is a JavaScript function to be called.
        // Index 3 is the reveal entry, as the list compared above confirms.
        QJSValue action = header->property("contextMenuEntries")
                                  .value<QJSValue>()
                                  .property(3)
                                  .property(u"action"_s);
        QVERIFY(action.isCallable());
        action.call();

        // Fully encoded, the folder's last part becomes my%20work%20%231, and it must appear in
        // the log in exactly this form.
        const QString url = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
        QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    // The log is written by another process, so it is opened afresh on every poll.
                    // Until the file exists the open fails, which counts as not yet. The lambda is
                    // called on the spot because the macro evaluates its whole expression again
                    // each time.
                    QFile file(log);
                    return file.open(QIODevice::ReadOnly)
                            && QString::fromUtf8(file.readAll()).contains(u"ShowItems"_s);
                }(),
                20000);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString calls = QString::fromUtf8(file.readAll());
        QVERIFY2(calls.contains(url), qPrintable(calls));
        mock.terminate();
        QVERIFY(mock.waitForFinished(5000));
    }

public Q_SLOTS:
    // What the list does in answer to the row (not tests of their own).
    void endEdit()
    {
        // Qt Test runs private slots as tests, so this one is public to be left out while still
        // being reachable by the string-based connects. It does nothing once a test has cleared
        // the pointer.
        if (m_editing)
            m_editing->setProperty("isEditing", false);
    }
    void beginEdit()
    {
        if (m_editing)
            m_editing->setProperty("isEditing", true);
    }

private:
    // The row that the two slots act on. It isn't owned: the test sets it to its own row and
    // clears it before deleting that row.
    QQuickItem *m_editing = nullptr;
};

// Supplies main() with the application object that windows need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file, and it has to come after the
// class.
QTEST_MAIN(TestSidebarRows)
#include "tst_sidebar_rows.moc"
