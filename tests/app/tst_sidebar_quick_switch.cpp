// Quick switch: which visible rows get the numbers 1 to 9 in each
// organisation, the slot map, the activator, and the Ctrl+digit shortcuts
// sent as real key presses to a window.
#include "app/sidebar/SidebarQuickSwitch.h"

#include "support/WarningCollector.h"
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// These pull in the statically linked QML modules, which nothing else in this program refers to by
// symbol. The component loaded from qrc:/Vantor/App in the last test needs them.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace Qt::StringLiterals;
namespace Planner = SidebarQuickSwitchPlanner;

namespace {

// Id and target are equal here, as these tests never need to tell them apart.
SessionRow row(const QString &id, bool pinned = false)
{
    SessionRow r;
    r.id = id;
    r.displayTarget = id;
    r.isPinned = pinned;
    return r;
}

// Counts from 1, so within a single list the row's suffix equals its number: r9 is what Ctrl+9
// must choose.
QList<SessionRow> rows(const QString &prefix, int count)
{
    QList<SessionRow> out;
    for (int i = 1; i <= count; ++i)
        out << row(prefix + QString::number(i));
    return out;
}

QStringList ids(const QList<SessionRow> &list)
{
    QStringList out;
    for (const SessionRow &r : list)
        out << r.id;
    return out;
}

// Drafts come last and default to none, since just one case uses them, to show that they get no
// number.
SessionProjectGroup folder(const QString &id, QList<SessionRow> inProgress,
                           QList<SessionRow> recent, QList<SessionRow> drafts = {})
{
    SessionProjectGroup g;
    g.id = id;
    g.inProgress = std::move(inProgress);
    g.recent = std::move(recent);
    g.drafts = std::move(drafts);
    return g;
}

} // namespace

class TestSidebarQuickSwitch : public QObject
{
    Q_OBJECT

private slots:
    // Installed for the whole run but read only at the end of the last test, so a warning raised
    // in an earlier one fails there as well.
    void initTestCase() { test::WarningCollector::install(); }
    void cleanupTestCase() { test::WarningCollector::uninstall(); }

    void plan();
    void slotMapKeepsTheLaterNumber();
    void activator();
    void shortcutsForTheNumbersInUse();
};

void TestSidebarQuickSwitch::plan()
{
    struct Case
    {
        const char *name;
        Planner::Input input;
        QStringList planned;
    };
    // Each case keeps its own copy of the input. The blocks below can therefore go on changing one
    // input from case to case, and a later case inherits what the earlier steps set.
    QList<Case> cases;
    {
        // Four rows in progress and eight recent make twelve; the limit of nine leaves all four
        // and the first five recent ones.
        Planner::Input in;
        in.inProgress = rows(u"a"_s, 4);
        in.recent = rows(u"r"_s, 8);
        cases.append({"twelve rows in the single list: the first nine",
                      in,
                      {u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s, u"r1"_s, u"r2"_s, u"r3"_s, u"r4"_s,
                       u"r5"_s}});
    }
    {
        Planner::Input in;
        in.inProgress = {row(u"a1"_s), row(u"ap"_s, true), row(u"a2"_s)};
        in.recent = {row(u"rp"_s, true), row(u"r1"_s)};
        // a2 awaits approval and yet stays behind a1: in the single list, awaiting rows move ahead
        // inside the pinned section only.
        in.awaitingApprovalIDs = {u"a2"_s};
        cases.append({"pinned section first (awaiting, other, recent), then unpinned rows in "
                      "list order",
                      in,
                      {u"ap"_s, u"rp"_s, u"a1"_s, u"a2"_s, u"r1"_s}});
        // ap and rp lose their numbers altogether; they do not fall back to the sections they came
        // from.
        in.pinnedExpanded = false;
        cases.append(
                {"a closed pinned section numbers no pinned row", in, {u"a1"_s, u"a2"_s, u"r1"_s}});
        // The pinned section is still closed from the step before, so only the two unpinned rows
        // in progress remain.
        in.recentExpanded = false;
        cases.append({"a closed section contributes nothing", in, {u"a1"_s, u"a2"_s}});
    }
    {
        Planner::Input in;
        in.organization = SessionListOrganization::byFolder;
        in.recent = {row(u"pin"_s, true)};
        // Inside an open group the awaiting row does move ahead, so f2 comes before f1. Only one
        // group is open at a time, hence no number for g1.
        in.awaitingApprovalIDs = {u"f2"_s};
        in.projectGroups = {
                folder(u"/a"_s, {row(u"f1"_s), row(u"f2"_s)}, {row(u"f3"_s)}, {row(u"draft"_s)}),
                folder(u"/b"_s, {}, {row(u"g1"_s)})};
        cases.append({"no stored group opens the first; awaiting first; drafts skipped",
                      in,
                      {u"pin"_s, u"f2"_s, u"f1"_s, u"f3"_s}});
        in.expandedProjectID = u"/b"_s;
        cases.append({"a stored group id opens that group", in, {u"pin"_s, u"g1"_s}});
        in.expandedProjectID = u"/gone"_s;
        cases.append({"a stored id naming no group opens the first",
                      in,
                      {u"pin"_s, u"f2"_s, u"f1"_s, u"f3"_s}});
        // An empty id is not the same as no id or an unknown one: those two open the first group,
        // this one opens none.
        in.expandedProjectID = QString();
        cases.append(
                {"every group closed by a stored empty string: only pinned rows", in, {u"pin"_s}});
    }
    {
        Planner::Input in;
        in.organization = SessionListOrganization::byDate;
        SessionTimeGroup today {SessionTimeBucket::today, {}, {}, {}, {row(u"t1"_s)}};
        SessionTimeGroup older {SessionTimeBucket::older, {}, {}, {}, {row(u"o1"_s)}};
        in.timeGroups = {today, older};
        // Names the second group, so a fallback to the first would give t1 and fail.
        in.expandedTimeBucket = u"older"_s;
        cases.append({"date groups are named by the bucket's raw value", in, {u"o1"_s}});
    }
    {
        Planner::Input in;
        in.organization = SessionListOrganization::byProject;
        ProjectEntityGroup p;
        p.id = u"proj"_s;
        // More rows than numbers within a single group, so the limit is shown to hold there too.
        // No group id is stored, so the first group is the open one.
        p.recent = rows(u"p"_s, 11);
        in.entityGroups = {p};
        cases.append({"an open group stops at nine", in, ids(rows(u"p"_s, 9))});
    }
    for (const Case &c : cases)
        QVERIFY2(ids(Planner::plan(c.input)) == c.planned,
                 qPrintable(QString::fromUtf8(c.name) + u": "_s
                            + ids(Planner::plan(c.input)).join(u',')));
}

void TestSidebarQuickSwitch::slotMapKeepsTheLaterNumber()
{
    // A pinned row that is also listed in its open group holds only the
    // later number.
    Planner::Input in;
    in.organization = SessionListOrganization::byFolder;
    in.recent = {row(u"pin"_s, true)};
    in.projectGroups = {folder(u"/a"_s, {}, {row(u"x"_s), row(u"pin"_s, true)})};
    // pin is planned first and third, with x between. The map has one entry per id, so 3 replaces
    // 1 for pin, x keeps 2, and number 1 belongs to no row.
    const QList<SessionRow> planned = Planner::plan(in);
    QCOMPARE(ids(planned), (QStringList {u"pin"_s, u"x"_s, u"pin"_s}));
    const Planner::SlotMap map = Planner::slotMap(planned);
    QCOMPARE(map.value(u"pin"_s), 3);
    QCOMPARE(map.value(u"x"_s), 2);
    QCOMPARE(map.size(), 2);
    // Given twelve rows directly, without the planner's limit, the map still stops at nine.
    QCOMPARE(Planner::slotMap(rows(u"r"_s, 12)).size(), 9);
}

// The activator works from the map's numbers and not from positions in the list. That is why 1
// does nothing although a row stands first, and 7 does nothing because there are three rows.
void TestSidebarQuickSwitch::activator()
{
    SidebarQuickSwitchActivator activator;
    QStringList chosen;
    activator.setRows({row(u"pin"_s), row(u"x"_s), row(u"pin"_s)});
    activator.setSelect([&](const SessionRow &r) { chosen << r.id; });
    // Number 2 does belong to x, so only the disabled state explains the empty result.
    activator.activate(2);
    QCOMPARE(chosen, QStringList()); // disabled
    activator.setEnabled(true);
    activator.activate(2);
    activator.activate(1); // held by nobody: the id kept its later number
    activator.activate(3);
    activator.activate(7);
    QCOMPARE(chosen, (QStringList {u"x"_s, u"pin"_s}));
    QCOMPARE(activator.usedSlots(), (QList<int> {2, 3}));
}

void TestSidebarQuickSwitch::shortcutsForTheNumbersInUse()
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    QQuickWindow window;
    window.resize(200, 100);
    window.show();
    // Shortcuts are matched for the active window, so keys sent before it is exposed and active
    // could be lost and the test would fail at random.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    SidebarQuickSwitchActivator activator;
    QStringList chosen;
    activator.setSelect([&](const SessionRow &r) { chosen << r.id; });
    activator.setRows(rows(u"r"_s, 12));
    activator.setEnabled(true);

    QQmlComponent component(&engine,
                            QUrl(u"qrc:/Vantor/App/sidebar/QuickSwitchShortcutButtons.qml"_s));
    // A failed load gives null, and the next check then prints the component's errors. Being
    // declared after the window and the activator, the item is destroyed before both; setting its
    // parent item does not transfer ownership.
    std::unique_ptr<QQuickItem> buttons(qobject_cast<QQuickItem *>(component.create()));
    QVERIFY2(buttons, qPrintable(component.errorString()));
    buttons->setProperty("activator", QVariant::fromValue(&activator));
    buttons->setParentItem(window.contentItem());

    QTest::keyClick(&window, Qt::Key_9, Qt::ControlModifier);
    QCOMPARE(chosen, QStringList {u"r9"_s});
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(chosen, (QStringList {u"r9"_s, u"r1"_s}));
    // Nine shortcuts, none for a tenth row.
    // A live shortcut for each of the nine numbers, none for a tenth.
    auto *instantiator = buttons->findChild<QObject *>(u"quickSwitchShortcuts"_s);
    QVERIFY(instantiator);
    // Reads the shortcuts anew on each call and lists only enabled ones, so it does not matter
    // whether an unused number has a disabled shortcut or none. objectAt is invoked by name, as
    // the object is held here as a plain QObject.
    const auto liveShortcuts = [&] {
        QStringList live;
        const int count = instantiator->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QObject *shortcut = nullptr;
            QMetaObject::invokeMethod(instantiator, "objectAt", Q_RETURN_ARG(QObject *, shortcut),
                                      Q_ARG(int, i));
            if (shortcut && shortcut->property("enabled").toBool())
                live << shortcut->property("sequence").toString();
        }
        return live;
    };
    QCOMPARE(liveShortcuts().size(), 9);
    QVERIFY(!liveShortcuts().contains(u"Ctrl+10"_s));

    // Three rows: Ctrl+5 does nothing; the numbers follow the rows.
    activator.setRows(rows(u"s"_s, 3));
    QCOMPARE(liveShortcuts(), (QStringList {u"Ctrl+1"_s, u"Ctrl+2"_s, u"Ctrl+3"_s}));
    // Sent before Ctrl+3, so that a wrongly handled Ctrl+5 would show as an extra entry ahead of
    // s3. The new prefix proves that the key reached the new rows.
    QTest::keyClick(&window, Qt::Key_5, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(chosen, (QStringList {u"r9"_s, u"r1"_s, u"s3"_s}));
    // Disabled while a title is edited.
    activator.setEnabled(false);
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    // Ctrl+1 would have added s1 as a fourth entry.
    QCOMPARE(chosen.size(), 3);
    QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
}

// Unlike the derivation tests, these open a window and send keys, so they need a GUI application.
QTEST_MAIN(TestSidebarQuickSwitch)
#include "tst_sidebar_quick_switch.moc"
