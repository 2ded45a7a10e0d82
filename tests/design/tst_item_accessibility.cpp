// The accessible side of Qt Quick's items while a screen reader listens:
// items and controls torn down in every way the application tears them down
// (deleted later, with a Loader's page, with a popup, dimmed on the way out)
// while a listener asks each event's source for its role, name, states and
// place, as the desktop's screen readers do.

#include "design/accessibility/AccessibleChanges.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/accessibility/FocusKeeper.h"

#include "support/InlineQml.h"
#include "support/WarningCollector.h"
#include <functional>
#include <optional>

#include <QAccessible>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickitemchangelistener_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor::design;

namespace {

// What a listening screen reader hears: every event, and for each the answer
// its source gives to the questions a screen reader asks of it at once.
struct ScreenReader
{
    static inline int events = 0;
    static inline int answered = 0;
    static inline QStringList hidden;

    static void hear(QAccessibleEvent *event)
    {
        ++events;
        QAccessibleInterface *source = event->accessibleInterface();
        if (!source)
            return;
        ++answered;
        const QAccessible::Role role = source->role();
        const QString name = source->text(QAccessible::Name);
        const QAccessible::State state = source->state();
        const QRect place = source->rect();
        Q_UNUSED(role);
        Q_UNUSED(state);
        Q_UNUSED(place);
        if (QAccessibleInterface *parent = source->parent())
            (void)parent->role();
        for (int i = 0; i < source->childCount(); ++i) {
            if (QAccessibleInterface *child = source->child(i))
                (void)child->text(QAccessible::Name);
        }
        if (event->type() == QAccessible::ObjectHide && !name.isEmpty())
            hidden.append(name);
    }
};

// Asks about an item from inside Qt Quick's part of its destructor, where the
// parts of its own class are already gone.
struct DestructionProbe : QQuickItemChangeListener
{
    bool asked = false;
    bool valid = true;
    bool eventHasSource = true;
    QAccessible::Role role = QAccessible::NoRole;

    void itemDestroyed(QQuickItem *item) override
    {
        asked = true;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        valid = face && face->isValid();
        QAccessibleEvent event(item, QAccessible::ObjectHide);
        QAccessibleInterface *source = event.accessibleInterface();
        eventHasSource = source != nullptr;
        // What the bridge asks of a source: a control past its own
        // destructor would answer from a function table it no longer has.
        if (source)
            role = source->role();
    }
};

} // namespace

class TestItemAccessibility : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QAccessible::UpdateHandler m_previous = nullptr;

    QQuickItem *create(const QString &qml)
    {
        return vantor::test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Layouts\nimport Vantor.Design\n"_qs
                        + qml,
                m_window->contentItem(), m_window->contentItem());
    }

    // Everything deleted later is deleted now: an event loop of its own
    // takes the deletes asked for outside it.
    static void flushDeletes()
    {
        for (int i = 0; i < 3; ++i) {
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::test::WarningCollector::install();
        installDimmedAccessibility();
        // As with a screen reader on the bus: the bridge active.
        QPlatformAccessibility *bridge =
                QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        bridge->setActive(true);
        m_previous = QAccessible::installUpdateHandler(&ScreenReader::hear);
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase()
    {
        QAccessible::installUpdateHandler(m_previous);
        m_window.reset();
        vantor::test::WarningCollector::uninstall();
    }
    void init()
    {
        vantor::test::WarningCollector::clear();
        ScreenReader::events = 0;
        ScreenReader::answered = 0;
        ScreenReader::hidden.clear();
    }
    void cleanup()
    {
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // An item whose destructor has come down to Qt Quick's own is no longer
    // in the tree: its interface is not valid, and an event about it has no
    // source a listener could ask.
    void itemBeingDestroyedLeavesTheTree_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::newRow("a control") << u"Button { text: 'Start from scratch' }"_qs;
        QTest::newRow("a check box") << u"CheckBox { text: 'Granted'; checked: true }"_qs;
        QTest::newRow("a design button") << u"VdButton { text: 'Save' }"_qs;
        QTest::newRow("a field") << u"TextField { placeholderText: 'Agent name' }"_qs;
        QTest::newRow("a text") << u"Text { text: 'Agent saved'; Accessible.name: text }"_qs;
    }
    void itemBeingDestroyedLeavesTheTree()
    {
        QFETCH(QString, qml);
        QQuickItem *item = create(qml);
        QVERIFY(item);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        QVERIFY(face && face->isValid());
        (void)face->role();
        DestructionProbe probe;
        QQuickItemPrivate::get(item)->addItemChangeListener(&probe, QQuickItemPrivate::Destroyed);
        item->deleteLater();
        flushDeletes();
        QVERIFY(probe.asked);
        QVERIFY(!probe.valid);
        QVERIFY(!probe.eventHasSource);
    }

    // A control says what it is: the role and the checked state it declares
    // stand over what its class would put in their place as the tree is
    // read, and a popup reads as its content says it is.
    void declaredRoleAndState_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        const auto held = [](const QString &control) -> QString {
            return u"Item { property Item target: control\n    "_qs + control + u"\n}"_qs;
        };
        QTest::newRow("a plain button keeps its own")
                << held(u"Button { id: control; text: 'Save' }"_qs) << int(QAccessible::Button)
                << false << false;
        QTest::newRow("a picker made a combo box")
                << held(u"Button { id: control; text: 'Color Style'\n"
                        u"    readonly property int accessibleRole: Accessible.ComboBox }"_qs)
                << int(QAccessible::ComboBox) << false << false;
        QTest::newRow("a chosen filter")
                << held(u"AbstractButton { id: control; text: 'All'\n"
                        u"    readonly property int accessibleRole: Accessible.RadioButton\n"
                        u"    readonly property bool accessibleChecked: true }"_qs)
                << int(QAccessible::RadioButton) << true << true;
        QTest::newRow("a filter not chosen")
                << held(u"AbstractButton { id: control; text: 'Official'\n"
                        u"    readonly property int accessibleRole: Accessible.RadioButton\n"
                        u"    readonly property bool accessibleChecked: false }"_qs)
                << int(QAccessible::RadioButton) << true << false;
        QTest::newRow("a dialog's row of buttons")
                << held(u"VdAlertButtons { id: control; VdButton { text: 'Cancel' } }"_qs)
                << int(QAccessible::Pane) << false << false;
        QTest::newRow("a check mark of a menu")
                << held(u"MenuItem { id: control; text: 'By date'\n"
                        u"    readonly property bool accessibleChecked: true }"_qs)
                << int(QAccessible::MenuItem) << true << true;
        // A picker's rows say which one is chosen; a command's row is no
        // choice.
        const auto pickerRow = [](bool picks, const QString &row) -> QString {
            return u"Item { property Item target: menu.menu.contentItem.children[0]\n"
                   u"    VdDropdown { id: menu; text: 'Agent'; picksValue: "_qs
                    + (picks ? u"true"_qs : u"false"_qs) + u"\n        "_qs + row + u" } }"_qs;
        };
        QTest::newRow("the current choice of a picker")
                << pickerRow(true, u"VdDropdownItem { text: 'Default'; isSelected: true }"_qs)
                << int(QAccessible::MenuItem) << true << true;
        QTest::newRow("another choice of a picker")
                << pickerRow(true, u"VdDropdownItem { text: 'Gardener' }"_qs)
                << int(QAccessible::MenuItem) << true << false;
        QTest::newRow("a command of a menu")
                << pickerRow(false, u"VdDropdownItem { text: 'Log out' }"_qs)
                << int(QAccessible::MenuItem) << false << false;
        QTest::newRow("a popup whose content is a menu")
                << u"Item { property Item target: menu.contentItem.parent\n"
                   u"    Popup { id: menu; visible: true; width: 100; height: 50\n"
                   u"        contentItem: Column {\n"
                   u"            readonly property int accessiblePopupRole: Accessible.PopupMenu\n"
                   u"            readonly property string accessiblePopupName: 'Account'\n"
                   u"            Button { text: 'Settings' } } } }"_qs
                << int(QAccessible::PopupMenu) << false << false;
        QTest::newRow("a menu named by its title")
                << u"Item { property Item target: menu.contentItem.parent\n"
                   u"    VdMenu { id: menu; visible: true; title: 'Account'\n"
                   u"        MenuItem { text: 'Settings' } } }"_qs
                << int(QAccessible::PopupMenu) << false << false;
    }
    void declaredRoleAndState()
    {
        QFETCH(QString, qml);
        QFETCH(int, role);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QPointer<QQuickItem> holder = create(qml);
        QVERIFY(holder);
        auto *target = holder->property("target").value<QQuickItem *>();
        QVERIFY(target);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(target);
        QVERIFY(face && face->isValid());
        QCOMPARE(int(face->role()), role);
        QCOMPARE(bool(face->state().checkable), checkable);
        QCOMPARE(bool(face->state().checked), checked);
        // The popup is named as its content says.
        if (role == int(QAccessible::PopupMenu))
            QCOMPARE(face->text(QAccessible::Name), u"Account"_qs);
        delete holder.data();
        flushDeletes();
    }

    // A control that opens a list or a menu says so and opens from a screen
    // reader's action (this Qt's interface offers none for these roles),
    // as a click opens it; a plain button offers no menu.
    void openersOpenFromTheirAction_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a picker") << u"Accessible.ComboBox"_qs << true;
        QTest::newRow("a menu button") << u"Accessible.ButtonMenu"_qs << true;
        QTest::newRow("a plain button") << u"Accessible.Button"_qs << false;
    }
    void openersOpenFromTheirAction()
    {
        QFETCH(QString, role);
        QFETCH(bool, opens);
        QPointer<QQuickItem> button = create(u"Button { text: 'Effort'; property int presses: 0\n"
                                             u"    onClicked: presses++\n"
                                             u"    Accessible.onPressAction: clicked()\n"
                                             u"    readonly property int accessibleRole: "_qs
                                             + role + u" }"_qs);
        QVERIFY(button);
        auto guard = qScopeGuard([&] { delete button.data(); });
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button.data());
        QVERIFY(face && face->actionInterface());
        const QStringList actions = face->actionInterface()->actionNames();
        QCOMPARE(actions.contains(QAccessibleActionInterface::showMenuAction()), opens);
        QCOMPARE(bool(face->state().hasPopup), opens);
        if (!opens)
            return;
        QVERIFY(actions.contains(QAccessibleActionInterface::pressAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QCOMPARE(button->property("presses").toInt(), 1);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(button->property("presses").toInt(), 2);
    }

    // What a control declares of its state is told to a listening screen
    // reader as it changes: a choice checked, a disclosure opened.
    void declaredStateChangeIsTold_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("a choice") << u"accessibleChecked"_qs << true << false;
        QTest::newRow("a disclosure") << u"accessibleExpanded"_qs << false << true;
    }
    void declaredStateChangeIsTold()
    {
        QFETCH(QString, property);
        QFETCH(bool, checked);
        QFETCH(bool, expanded);
        QPointer<QQuickItem> control = create(u"AbstractButton { text: 'Advanced Settings'\n"
                                              u"    property bool accessibleExpandable: true\n"
                                              u"    property bool accessibleExpanded: false\n"
                                              u"    property bool accessibleChecked: false }"_qs);
        QVERIFY(control);
        auto guard = qScopeGuard([&] { delete control.data(); });
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control.data());
        QVERIFY(face && face->isValid());
        static QList<QAccessible::State> told;
        told.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::StateChanged)
                told.append(static_cast<QAccessibleStateChangeEvent *>(event)->changedStates());
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        control->setProperty(property.toUtf8().constData(), true);
        QCOMPARE(told.size(), 1);
        QCOMPARE(bool(told.first().checked), checked);
        QCOMPARE(bool(told.first().expanded), expanded);
        QCOMPARE(bool(face->state().checked), checked);
        QCOMPARE(bool(face->state().expanded), expanded);
    }

    // The texts a person reads are in the tree as static text named by
    // their words, wherever they are drawn (at the top of the window, deep
    // in a page, in the design library's text components, a read-only text
    // edit, a rich text without its markup); a control's own label, a
    // field's placeholder and a text in an item taken out of the tree are
    // not told again.
    void pageTextIsInTheTree_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("notRead");
        QTest::newRow("a text at the top")
                << u"Text { text: 'Good morning, Ada' }"_qs << QStringList {u"Good morning, Ada"_qs}
                << QStringList {};
        QTest::newRow("texts deep in a page")
                << u"Item { Column { Item { Text { text: '$20 / month' } }\n"
                   u"    Row { Text { text: 'No results' }\n"
                   u"          VdLabelText { text: 'Version 1.2.0' }\n"
                   u"          VdHeadlineText { text: 'Welcome back' } } } }"_qs
                << QStringList {u"$20 / month"_qs, u"No results"_qs, u"Version 1.2.0"_qs,
                                u"Welcome back"_qs}
                << QStringList {};
        QTest::newRow("an empty state's lines")
                << u"EmptyStateView { width: 300; height: 200\n"
                   u"    title: 'No schedules yet'; subtitle: 'Create one to run a task' }"_qs
                << QStringList {u"No schedules yet"_qs, u"Create one to run a task"_qs}
                << QStringList {};
        QTest::newRow("a text inside a named item, beside a control")
                << u"Rectangle { width: 300; height: 100; Accessible.role: Accessible.Pane\n"
                   u"    Accessible.name: 'Agent'\n"
                   u"    Column { Text { text: 'Writes the weekly report' }\n"
                   u"        Button { text: 'Save' } } }"_qs
                << QStringList {u"Writes the weekly report"_qs} << QStringList {};
        QTest::newRow("a read-only text edit and a rich text")
                << u"Column { TextEdit { readOnly: true; text: 'License: MIT' }\n"
                   u"    Text { textFormat: Text.StyledText; text: 'Every <b>Monday</b> at 08:00' } }"_qs
                << QStringList {u"License: MIT"_qs, u"Every Monday at 08:00"_qs} << QStringList {};
        QTest::newRow("a sheet's texts")
                << u"Item { VdSheet { visible: true; width: 300; height: 200\n"
                   u"    accessibleName: 'New Schedule'\n"
                   u"    contentItem: Loader { sourceComponent: FocusScope {\n"
                   u"        ColumnLayout { Text { text: 'Every Monday at 08:00' } } } } } }"_qs
                << QStringList {u"Every Monday at 08:00"_qs} << QStringList {};
        QTest::newRow("labels of controls and placeholders are not told again")
                << u"Column { VdButton { text: 'Install' }\n"
                   u"    Button { text: 'Grant' }\n"
                   u"    VdTextField { placeholderText: 'Search skills' } }"_qs
                << QStringList {} << QStringList {u"Install"_qs, u"Grant"_qs, u"Search skills"_qs};
        QTest::newRow("a row's texts under the row's control, which says them")
                << u"Item { width: 300; height: 40\n"
                   u"    Item { anchors.fill: parent; Accessible.role: Accessible.ListItem\n"
                   u"        Accessible.name: 'Docx'; Accessible.description: 'Write Word "
                   u"documents' }\n"
                   u"    Row { Text { text: 'Docx' } Text { text: 'Write Word documents' }\n"
                   u"        Text { text: 'Beta' } } }"_qs
                << QStringList {u"Beta"_qs} << QStringList {u"Docx"_qs, u"Write Word documents"_qs};
        QTest::newRow("texts taken out of the tree stay out")
                << u"Column { Item { Accessible.ignored: true; width: 10; height: 10\n"
                   u"        Text { text: 'Decoration' } }\n"
                   u"    Text { text: 'Also hidden'; Accessible.ignored: true } }"_qs
                << QStringList {} << QStringList {u"Decoration"_qs, u"Also hidden"_qs};
    }
    void pageTextIsInTheTree()
    {
        QFETCH(QString, qml);
        QFETCH(QStringList, read);
        QFETCH(QStringList, notRead);
        QPointer<QQuickItem> holder = create(qml);
        QVERIFY(holder);
        auto guard = qScopeGuard([&] { delete holder.data(); });
        // Every node a client reaches from the window, with its role.
        QList<std::pair<QAccessible::Role, QString>> nodes;
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *face) {
            nodes.append({face->role(), face->text(QAccessible::Name)});
            for (int i = 0; i < face->childCount(); ++i) {
                QAccessibleInterface *child = face->child(i);
                QVERIFY(child);
                // The child knows where it is among its parent's.
                QCOMPARE(face->indexOfChild(child), i);
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(m_window.get()));
        const auto names = [&](QAccessible::Role role) {
            QStringList found;
            for (const auto &[r, name] : std::as_const(nodes))
                if (r == role)
                    found.append(name);
            return found;
        };
        const QStringList texts = names(QAccessible::StaticText);
        for (const QString &text : std::as_const(read))
            QVERIFY2(texts.contains(text),
                     qPrintable(u"%1 not in %2"_qs.arg(text, texts.join(u", "))));
        for (const QString &text : std::as_const(notRead))
            QVERIFY2(!texts.contains(text),
                     qPrintable(u"%1 told twice: %2"_qs.arg(text, texts.join(u", "))));
    }

    // What a sighted person does not see is not showing: a hidden text, and
    // a text or a control inside an item faded out (a screen that has made
    // way for the next), which Qt reads by the item's own opacity alone.
    void hiddenAndFadedItemsDoNotShow()
    {
        QPointer<QQuickItem> holder = create(
                u"Column {\n"
                u"    Text { objectName: 'shown'; text: 'Shown' }\n"
                u"    Text { objectName: 'hidden'; text: 'Hidden'; visible: false }\n"
                u"    Item { opacity: 0; width: 100; height: 60\n"
                u"        Column { Text { objectName: 'faded'; text: 'Connecting to server' }\n"
                u"            Button { objectName: 'fadedButton'; text: 'Retry' } } }\n"
                u"}"_qs);
        QVERIFY(holder);
        auto guard = qScopeGuard([&] { delete holder.data(); });
        (void)QAccessible::queryAccessibleInterface(m_window.get())->childCount();
        const QList<std::pair<const char *, bool>> cases = {
                {"shown", false}, {"hidden", true}, {"faded", true}, {"fadedButton", true}};
        for (const auto &[name, invisible] : cases) {
            auto *item = holder->findChild<QQuickItem *>(QString::fromLatin1(name));
            QVERIFY(item);
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            QVERIFY2(face, name);
            QVERIFY2(face->state().invisible == invisible, name);
        }
    }

    // What its holder's clipping cuts away whole is not showing either: the
    // rows of a list scrolled out of its view (the current one, which the
    // list keeps made, too), a control cut by a clipping holder further up,
    // and one outside the window. What shows even in part still shows, as
    // does what only lies outside a holder that does not clip, and a holder
    // of no size on the edge of the view. Read anew as the view scrolls.
    void clippedAwayItemsDoNotShow()
    {
        QPointer<QQuickItem> holder =
                create(u"Item {\n"
                       u"    width: 800; height: 600\n"
                       u"    property alias flick: flick\n"
                       u"    property alias list: list\n"
                       u"    Flickable { id: flick; width: 200; height: 100; clip: true\n"
                       u"        contentHeight: 1000; contentY: 350\n"
                       u"        Column { Repeater { model: 10\n"
                       u"            Button { objectName: 'row' + index; text: 'Row ' + index\n"
                       u"                width: 200; height: 100 } } } }\n"
                       u"    ListView { id: list; x: 300; width: 200; height: 100; clip: true\n"
                       u"        model: 30; currentIndex: 0\n"
                       u"        delegate: VdClickable { required property int index\n"
                       u"            objectName: 'entry' + index; width: 200; height: 40\n"
                       u"            accessibleRole: Accessible.ListItem\n"
                       u"            accessibleName: 'Entry ' + index } }\n"
                       u"    Item { y: 200; width: 100; height: 100; clip: true\n"
                       u"        Item { width: 50; height: 50; clip: true\n"
                       u"            Button { objectName: 'cutFurtherUp'; x: 60; text: 'Cut' } }\n"
                       u"        Item { width: 50; height: 50\n"
                       u"            Button { objectName: 'overflowing'; x: 60; width: 30; text: "
                       u"'Over' } }\n"
                       u"        Item { objectName: 'edgeHolder'; y: 100; width: 0; height: 0\n"
                       u"            Accessible.role: Accessible.Grouping } }\n"
                       u"    Button { objectName: 'outsideWindow'; x: -500; text: 'Away' }\n"
                       u"}"_qs);
        QVERIFY(holder);
        auto guard = qScopeGuard([&] { delete holder.data(); });
        auto *list = holder->property("list").value<QQuickItem *>();
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QMetaObject::invokeMethod(list, "forceLayout");
        (void)QAccessible::queryAccessibleInterface(m_window.get())->childCount();
        // By the item tree: a view's rows belong to it only there.
        const std::function<QQuickItem *(QQuickItem *, const QString &)> find =
                [&](QQuickItem *at, const QString &name) -> QQuickItem * {
            if (at->objectName() == name)
                return at;
            for (QQuickItem *child : at->childItems()) {
                if (QQuickItem *found = find(child, name))
                    return found;
            }
            return nullptr;
        };
        const auto offscreen = [&](const char *name) {
            QQuickItem *item = find(holder, QString::fromLatin1(name));
            QAccessibleInterface *face =
                    item ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (!face)
                return std::optional<bool>();
            // Still there to scroll to: not hidden, only out of view.
            const QAccessible::State state = face->state();
            return std::optional<bool>(state.offscreen && !state.invisible);
        };
        const QList<std::pair<const char *, bool>> cases = {
                {"row0", true},        {"row2", true},         {"row3", false},
                {"row4", false},       {"row5", true},         {"entry0", true},
                {"entry29", false},    {"cutFurtherUp", true}, {"overflowing", false},
                {"edgeHolder", false}, {"outsideWindow", true}};
        for (const auto &[name, away] : cases) {
            const std::optional<bool> read = offscreen(name);
            QVERIFY2(read, name);
            QVERIFY2(*read == away, name);
        }
        // Scrolled back, the first rows show again.
        holder->property("flick").value<QQuickItem *>()->setProperty("contentY", 0);
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        for (const char *name : {"row0", "entry0"})
            QVERIFY2(!*offscreen(name), name);
        QVERIFY(*offscreen("row2"));
    }

    // A text whose words change tells a listening screen reader so, and
    // then reads its new words.
    void textChangeIsTold()
    {
        QPointer<QQuickItem> text = create(u"Text { text: 'Saving…' }"_qs);
        QVERIFY(text);
        auto guard = qScopeGuard([&] { delete text.data(); });
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        // Listed as a client first asks the window for its children.
        (void)window->childCount();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(text.data());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QCOMPARE(face->text(QAccessible::Name), u"Saving…"_qs);
        // A client that reads its text through the text interface reads the same words.
        if (QAccessibleTextInterface *words = face->textInterface())
            QCOMPARE(words->text(0, words->characterCount()), u"Saving…"_qs);
        QCOMPARE(window->indexOfChild(face) >= 0, true);
        static QStringList renamed;
        renamed.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::NameChanged && event->accessibleInterface())
                renamed.append(event->accessibleInterface()->text(QAccessible::Name));
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        text->setProperty("text", u"Agent saved"_qs);
        QCOMPARE(renamed, QStringList {u"Agent saved"_qs});
    }

    // A notice shows (and a screen reader reads it) as it is told, once, the
    // same words again too; not again as the page holding it comes back into
    // sight, and not when told while its page is hidden, not even as a new
    // name of the hidden notice. Once read it leaves the showing things:
    // after its hold, or at once when what it told is settled.
    void noticeShowsOnlyAsItIsTold()
    {
        QPointer<QQuickItem> page = create(u"Item { property alias announcer: announcer\n"
                                           u"    VdAnnouncer { id: announcer } }"_qs);
        QVERIFY(page);
        auto guard = qScopeGuard([&] { delete page.data(); });
        auto *announcer = page->property("announcer").value<QQuickItem *>();
        QVERIFY(announcer);
        auto *notice = announcer->findChild<QQuickItem *>(u"vdAnnouncerNotice"_qs);
        QVERIFY(notice);
        // Each showing of the notice, by the words it then says; each new name.
        static QStringList shown;
        static QStringList named;
        static QPointer<QQuickItem> told;
        shown.clear();
        named.clear();
        told = announcer;
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (!event->object() || event->object()->objectName() != u"vdAnnouncerNotice"_qs)
                return;
            if (event->type() == QAccessible::ObjectShow)
                shown.append(told->property("spoken").toString());
            else if (event->type() == QAccessible::NameChanged)
                named.append(told->property("spoken").toString());
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        const auto announce = [&](const QString &words) {
            QVERIFY(QMetaObject::invokeMethod(announcer, "announce", Q_ARG(QVariant, words)));
        };
        announce(u"Completed"_qs);
        announce(u"Completed"_qs);
        QCOMPARE(shown, (QStringList {u"Completed"_qs, u"Completed"_qs}));
        QCOMPARE(named, QStringList {u"Completed"_qs});
        page->setVisible(false);
        page->setVisible(true);
        QCOMPARE(shown.size(), 2);
        page->setVisible(false);
        announce(u"Thinking"_qs);
        page->setVisible(true);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(named.size(), 1);
        announce(u"Stopped"_qs);
        QCOMPARE(shown.last(), u"Stopped"_qs);
        QCOMPARE(named, (QStringList {u"Completed"_qs, u"Stopped"_qs}));
        // Settled, it shows no more; told again, it shows; held, it goes.
        QVERIFY(notice->isVisible());
        QVERIFY(QMetaObject::invokeMethod(announcer, "settle"));
        QVERIFY(!notice->isVisible());
        announcer->setProperty("holdMs", 50);
        announce(u"Renamed"_qs);
        QVERIFY(notice->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 20000);
        QCOMPARE(shown.size(), 4);
    }

    // A toast is told once as it comes, however its view is made, and not
    // at all by an overlay that is hidden (the screens before the shell keep
    // one for the same notices).
    void toastIsToldOnce()
    {
        QPointer<QQuickItem> page = create(
                u"Item {\n"
                u"    width: 600; height: 400\n"
                u"    property alias manager: manager\n"
                u"    ToastManager { id: manager }\n"
                u"    ToastOverlay { anchors.fill: parent; manager: manager }\n"
                u"    ToastOverlay { anchors.fill: parent; manager: manager; visible: false }\n"
                u"}"_qs);
        QVERIFY(page);
        auto guard = qScopeGuard([&] { delete page.data(); });
        auto *manager = page->property("manager").value<QObject *>();
        QVERIFY(manager);
        static QStringList told;
        told.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (!event->object() || event->object()->objectName() != u"vdAnnouncerNotice"_qs)
                return;
            // The words of the announcer that holds the notice.
            auto *notice = qobject_cast<QQuickItem *>(event->object());
            const QString name = notice && notice->parentItem()
                    ? notice->parentItem()->property("spoken").toString()
                    : QString();
            if (event->type() == QAccessible::ObjectShow)
                told.append(u"shown "_qs + name);
            else if (event->type() == QAccessible::NameChanged)
                told.append(u"named "_qs + name);
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        QVERIFY(QMetaObject::invokeMethod(manager, "show", Q_ARG(QString, u"Task pinned"_qs)));
        // Its view tells it as it is made, all at once.
        QTRY_VERIFY2_WITH_TIMEOUT(told.contains(u"shown Task pinned"_qs),
                                  qPrintable(told.join(u"; "_qs)), 20000);
        QCOMPARE(told, (QStringList {u"named Task pinned"_qs, u"shown Task pinned"_qs}));
    }

    // What an edit changed, as a screen reader is told it: the one stretch
    // that differs, never half a character.
    void editBetweenTexts_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::newRow("typed into nothing") << u""_qs << u"a"_qs << 0 << u""_qs << u"a"_qs;
        QTest::newRow("typed at the end") << u"ab"_qs << u"abc"_qs << 2 << u""_qs << u"c"_qs;
        QTest::newRow("typed in the middle") << u"ac"_qs << u"abc"_qs << 1 << u""_qs << u"b"_qs;
        QTest::newRow("a letter again") << u"aa"_qs << u"aaa"_qs << 2 << u""_qs << u"a"_qs;
        QTest::newRow("backspace") << u"abc"_qs << u"ab"_qs << 2 << u"c"_qs << u""_qs;
        QTest::newRow("delete at the start") << u"abc"_qs << u"bc"_qs << 0 << u"a"_qs << u""_qs;
        QTest::newRow("a selection typed over")
                << u"hello world"_qs << u"hello there"_qs << 6 << u"world"_qs << u"there"_qs;
        QTest::newRow("cleared") << u"sent"_qs << u""_qs << 0 << u"sent"_qs << u""_qs;
        QTest::newRow("a character outside the basic plane replaced")
                << u"x\U0001F600y"_qs << u"x\U0001F601y"_qs << 1 << u"\U0001F600"_qs
                << u"\U0001F601"_qs;
        QTest::newRow("one typed before its twin") << u"\U0001F600"_qs << u"\U0001F600\U0001F600"_qs
                                                   << 2 << u""_qs << u"\U0001F600"_qs;
    }
    void editBetweenTexts()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const TextEdit edit = editBetween(before, after);
        QTEST(edit.position, "position");
        QTEST(edit.removed, "removed");
        QTEST(edit.inserted, "inserted");
    }

    // Every editable text tells what is typed into it and deleted from it,
    // where, as it happens (Qt Quick's own tell only the caret), and its
    // text interface reads the words and the caret: a field, a text area,
    // the design library's, the plain Qt Quick ones. A masked field tells
    // its mask, never the secret.
    void editsAreTold_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<bool>("masked");
        QTest::newRow("a field") << u"TextField { placeholderText: 'Search tasks' }"_qs << false;
        QTest::newRow("a text area") << u"TextArea { placeholderText: 'Message' }"_qs << false;
        QTest::newRow("the design library's field")
                << u"VdTextField { placeholderText: 'Agent name' }"_qs << false;
        QTest::newRow("the design library's text area")
                << u"VdTextArea { placeholderText: 'Prompt' }"_qs << false;
        QTest::newRow("a plain text input")
                << u"TextInput { width: 200; height: 20; Accessible.role: Accessible.EditableText\n"
                   u"    Accessible.name: 'Schedule (cron)' }"_qs
                << false;
        QTest::newRow("a plain text edit")
                << u"TextEdit { width: 200; height: 20; Accessible.name: 'Rename' }"_qs << false;
        QTest::newRow("a masked field")
                << u"TextField { echoMode: TextInput.Password; placeholderText: 'Password' }"_qs
                << true;
    }
    void editsAreTold()
    {
        QFETCH(QString, qml);
        QFETCH(bool, masked);
        QPointer<QQuickItem> field = create(qml);
        QVERIFY(field);
        auto guard = qScopeGuard([&] { delete field.data(); });
        field->setWidth(200);
        field->setHeight(30);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field.data());
        QVERIFY(face && face->isValid());
        QCOMPARE(face->role(), QAccessible::EditableText);
        QVERIFY(face->state().editable);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        static QStringList told;
        told.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            switch (event->type()) {
            case QAccessible::TextInserted: {
                const auto *edit = static_cast<QAccessibleTextInsertEvent *>(event);
                told.append(
                        u"insert %1 %2"_qs.arg(edit->changePosition()).arg(edit->textInserted()));
                break;
            }
            case QAccessible::TextRemoved: {
                const auto *edit = static_cast<QAccessibleTextRemoveEvent *>(event);
                told.append(
                        u"remove %1 %2"_qs.arg(edit->changePosition()).arg(edit->textRemoved()));
                break;
            }
            case QAccessible::TextUpdated: {
                const auto *edit = static_cast<QAccessibleTextUpdateEvent *>(event);
                told.append(u"update %1 %2 %3"_qs.arg(edit->changePosition())
                                    .arg(edit->textRemoved(), edit->textInserted()));
                break;
            }
            default:
                break;
            }
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        QTest::keyClick(m_window.get(), 'a');
        QTest::keyClick(m_window.get(), 'b');
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QTest::keyClick(m_window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Z);
        // What a client reads: the words and where the caret is.
        QAccessibleTextInterface *reading = face->textInterface();
        QVERIFY(reading);
        QCOMPARE(reading->cursorPosition(), 1);
        QCOMPARE(reading->characterCount(), 1);
        if (!masked) {
            QCOMPARE(told,
                     (QStringList {u"insert 0 a"_qs, u"insert 1 b"_qs, u"remove 1 b"_qs,
                                   u"update 0 a z"_qs}));
            QCOMPARE(reading->text(0, 1), u"z"_qs);
            return;
        }
        // The mask, one character of it a character typed.
        QCOMPARE(told.size(), 4);
        const QString mask = reading->text(0, 1);
        QCOMPARE(mask.size(), 1);
        QVERIFY(mask != u"z"_qs);
        QCOMPARE(told,
                 (QStringList {u"insert 0 "_qs + mask, u"insert 1 "_qs + mask,
                               u"remove 1 "_qs + mask, u"update 0 %1 %1"_qs.arg(mask)}));
    }

    // A line break in a text area reads, and is told, as the line feed it
    // is (not as the document's separators a screen reader would say as
    // characters), whether typed with Shift+Return or pasted; a field made
    // read-only for a while, then edited again, tells the edit against what
    // it then holds; a field shown unmasked tells its next edit at once.
    void editsAreToldAsTheyRead_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reads");
        QTest::addColumn<QStringList>("expected");
        const QString area = u"TextArea { placeholderText: 'Message' }"_qs;
        QTest::newRow("Shift+Return") << area << u"shift-return"_qs << u"ab\nc"_qs
                                      << QStringList {u"insert 2 \n"_qs, u"insert 3 c"_qs};
        QTest::newRow("a pasted line break")
                << area << u"paste"_qs << u"ab\nxy\nz"_qs << QStringList {u"insert 2 \nxy\nz"_qs};
        QTest::newRow("read-only meanwhile")
                << u"TextEdit { Accessible.name: 'Rename' }"_qs << u"read-only"_qs << u"abXYc"_qs
                << QStringList {u"insert 4 c"_qs};
        QTest::newRow("unmasked meanwhile")
                << u"TextField { echoMode: TextInput.Password; placeholderText: 'Password' }"_qs
                << u"unmask"_qs << u"abc"_qs << QStringList {u"insert 2 c"_qs};
    }
    void editsAreToldAsTheyRead()
    {
        QFETCH(QString, qml);
        QFETCH(QString, action);
        QPointer<QQuickItem> field = create(qml);
        QVERIFY(field);
        auto guard = qScopeGuard([&] { delete field.data(); });
        field->setWidth(200);
        field->setHeight(60);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field.data());
        QVERIFY(face && face->isValid());
        field->forceActiveFocus();
        QTest::keyClick(m_window.get(), 'a');
        QTest::keyClick(m_window.get(), 'b');
        static QStringList told;
        told.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::TextInserted) {
                const auto *edit = static_cast<QAccessibleTextInsertEvent *>(event);
                told.append(
                        u"insert %1 %2"_qs.arg(edit->changePosition()).arg(edit->textInserted()));
            } else if (event->type() == QAccessible::TextRemoved
                       || event->type() == QAccessible::TextUpdated) {
                told.append(u"other"_qs);
            }
        });
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(&ScreenReader::hear); });
        if (action == u"shift-return"_qs) {
            QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClick(m_window.get(), 'c');
        } else if (action == u"paste"_qs) {
            QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 2),
                                      Q_ARG(QString, u"\nxy\nz"_qs));
        } else if (action == u"read-only"_qs) {
            field->setProperty("readOnly", true);
            field->setProperty("text", u"abXY"_qs);
            field->setProperty("readOnly", false);
            told.clear();
            field->setProperty("cursorPosition", 4);
            QTest::keyClick(m_window.get(), 'c');
        } else if (action == u"unmask"_qs) {
            field->setProperty("echoMode", 0);
            QTest::keyClick(m_window.get(), 'c');
        }
        QTEST(told, "expected");
        QAccessibleTextInterface *reading = face->textInterface();
        QVERIFY(reading);
        QTEST(reading->text(0, reading->characterCount()), "reads");
        if (action == u"shift-return"_qs || action == u"paste"_qs) {
            // Read a line at a time, as a screen reader reads on.
            int start = 0;
            int end = 0;
            QCOMPARE(reading->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                     u"ab"_qs);
            QVERIFY(!reading->textAtOffset(reading->characterCount() - 1, QAccessible::LineBoundary,
                                           &start, &end)
                             .contains(QChar::ParagraphSeparator));
        }
    }

    // The keyboard stays on a control that shows: what had it hidden, its
    // view made anew, Tab into a folded group or onto an empty item.
    void keyboardStaysOnWhatShows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the focused control hides") << u"hide"_qs << u"stop"_qs << 0 << u"pin"_qs;
        QTest::newRow("the last control hides: the one before")
                << u"hide"_qs << u"last"_qs << 0 << u"inLoader"_qs;
        QTest::newRow("its view made anew: the first control in it")
                << u"reload"_qs << u"inLoader"_qs << 0 << u"inLoader"_qs;
        QTest::newRow("Tab passes a folded group")
                << u""_qs << u"pin"_qs << int(Qt::Key_Tab) << u"rename"_qs;
        QTest::newRow("Shift+Tab passes it too")
                << u""_qs << u"rename"_qs << int(Qt::Key_Backtab) << u"pin"_qs;
        // A row that takes no keyboard from a click, whose click hides the
        // control that had it: the keyboard goes to the row, not to the
        // control next to the one gone.
        QTest::newRow("a click hides it: the control clicked")
                << u"click"_qs << u"stop"_qs << 0 << u"row"_qs;
        // A click whose control goes with the one that had the keyboard (a
        // page replaced by the next): what now lies under the pointer was
        // never clicked, and the keyboard goes on as without a click.
        QTest::newRow("a click replaces what was clicked: not what took its place")
                << u"replace"_qs << u"stop"_qs << 0 << u"pin"_qs;
    }
    void keyboardStaysOnWhatShows()
    {
        QFETCH(QString, action);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QPointer<QQuickItem> holder = create(
                u"Column {\n"
                u"    property alias loader: loader\n"
                u"    Button { objectName: 'row'; text: 'Feishu'; focusPolicy: Qt.TabFocus\n"
                u"        onClicked: stop.visible = false }\n"
                u"    Button { id: stop; objectName: 'stop'; text: 'Stop' }\n"
                u"    Button { objectName: 'pin'; text: 'Pin' }\n"
                u"    Item { clip: true; width: 100; height: 0\n"
                u"        Button { objectName: 'folded'; text: 'Pinned row' } }\n"
                u"    Button { objectName: 'empty'; text: ''; width: 0; height: 0 }\n"
                u"    Button { objectName: 'rename'; text: 'Rename' }\n"
                u"    Loader { id: loader; objectName: 'loader'\n"
                u"        sourceComponent: Button { objectName: 'inLoader'; text: 'Send' } }\n"
                u"    Button { objectName: 'last'; text: 'Last' }\n"
                u"    Item { width: swap.implicitWidth; height: swap.implicitHeight\n"
                u"        Button { id: swap; objectName: 'swap'; text: 'Customize'\n"
                u"            focusPolicy: Qt.NoFocus\n"
                u"            onClicked: { stop.visible = false; visible = false; newcomer.visible "
                u"= "
                u"true } }\n"
                u"        Button { id: newcomer; objectName: 'newcomer'; text: 'Servers'; visible: "
                u"false } }\n"
                u"}"_qs);
        QVERIFY(holder);
        keepFocusShowing(m_window.get());
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const auto named = [&](const QString &name) {
            return m_window->contentItem()->findChild<QQuickItem *>(name);
        };
        named(from)->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(named(from)->hasActiveFocus(), 20000);
        if (action == u"hide") {
            named(from)->setVisible(false);
        } else if (action == u"click" || action == u"replace") {
            QQuickItem *row = named(action == u"click" ? u"row"_qs : u"swap"_qs);
            QTest::mouseClick(
                    m_window.get(), Qt::LeftButton, {},
                    row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        } else if (action == u"reload") {
            auto *loader = named(u"loader"_qs);
            loader->setProperty("active", false);
            loader->forceActiveFocus();
            loader->setProperty("active", true);
        }
        if (key)
            QTest::keyClick(m_window.get(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(
                m_window->activeFocusItem() && m_window->activeFocusItem() == named(expected),
                qPrintable(u"the keyboard is on %1"_qs.arg(
                        m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName()
                                                    : u"nothing"_qs)),
                20000);
        delete holder.data();
    }

    // A window shown before it has a control (its loading screen): the
    // keyboard is not left with the window, but goes to its first control
    // once there is one, the page's own, as it comes.
    void keyboardComesToTheFirstControlOnceThereIsOne()
    {
        QQuickWindow window;
        window.resize(400, 300);
        keepFocusShowing(&window);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        std::unique_ptr<QQuickItem> page(vantor::test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport QtQuick.Controls\n"
                u"Column { Text { text: 'Starting…' }\n"
                u"    Button { objectName: 'newTask'; text: 'New Task'; visible: false }\n"
                u"    Button { text: 'Home'; visible: false } }"_qs,
                window.contentItem(), window.contentItem()));
        QVERIFY(page);
        // The keeper has looked, and found nothing to give the keyboard to.
        flushDeletes();
        QCOMPARE(window.activeFocusItem(), window.contentItem());
        for (QQuickItem *child : page->childItems())
            child->setVisible(true);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem() ? window.activeFocusItem()->objectName()
                                                           : QString(),
                                  u"newTask"_qs, 20000);
    }

    // Controls go in each way the application lets them go, with the
    // listener asking about every event on the way. A control half torn
    // down (its own parts gone, Qt Quick's item not yet) is no longer in
    // the tree: nothing reaches into the parts of it that are gone, and the
    // controls still standing keep answering.
    void teardownWhileListened_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("remove");
        // The control in a holder, then a way of making it go.
        const QString controls =
                u"Item {\n"
                u"    objectName: 'holder'; width: 400; height: 300\n"
                u"    property alias loader: loader\n"
                u"    Loader { id: loader; objectName: 'loader'; active: true\n"
                u"        sourceComponent: Column {\n"
                u"            Button { text: 'Start from scratch'; focus: true }\n"
                u"            CheckBox { text: 'Granted'; checked: true }\n"
                u"            Switch { text: 'Active' }\n"
                u"            TextField { placeholderText: 'Agent name' }\n"
                u"            Label { text: 'Every Monday at 08:00' }\n"
                u"            Text { text: 'Agent saved' }\n"
                u"            Item { Text { text: '$20/mo' } }\n"
                u"            VdButton { text: 'Save' }\n"
                u"            Item { enabled: false\n"
                u"                VdButton { text: 'Dimmed' } }\n"
                u"        }\n"
                u"    }\n"
                u"    property int rows: 3\n"
                u"    Column { objectName: 'column'; y: 200\n"
                u"        Button { objectName: 'alone'; text: 'Stop' }\n"
                u"        Repeater { model: rows\n"
                u"            delegate: Row { CheckBox { text: 'Row ' + index }\n"
                u"                Text { text: 'Granted ' + index } } }\n"
                u"        VdButton { objectName: 'gone'; text: 'Pin' }\n"
                u"    }\n"
                u"    Popup { objectName: 'popup'; visible: true; width: 100; height: 50\n"
                u"        contentItem: Button { text: 'Allow' } }\n"
                u"}"_qs;
        QTest::newRow("a Loader's page let go") << controls << u"unload"_qs;
        QTest::newRow("the holder deleted later") << controls << u"deleteLater"_qs;
        QTest::newRow("the holder deleted at once") << controls << u"delete"_qs;
        QTest::newRow("dimmed, then let go") << controls << u"dim and unload"_qs;
        QTest::newRow("controls in their place deleted later") << controls << u"destroy"_qs;
        QTest::newRow("a Repeater's rows let go") << controls << u"fewer rows"_qs;
    }
    void teardownWhileListened()
    {
        QFETCH(QString, qml);
        QFETCH(QString, remove);
        QPointer<QQuickItem> holder = create(qml);
        QVERIFY(holder);
        auto *loader = holder->findChild<QQuickItem *>(u"loader"_qs);
        QVERIFY(loader);
        // Every item asked about once, as a screen reader's walk of the tree
        // does, so that each has its interface before it goes.
        const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *face) {
            (void)face->role();
            (void)face->text(QAccessible::Name);
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface *child = face->child(i))
                    walk(child);
        };
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_window.get());
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->childCount() > 0, 20000);
        walk(window);

        if (remove == u"unload") {
            loader->setProperty("active", false);
        } else if (remove == u"dim and unload") {
            holder->setEnabled(false);
            loader->setProperty("active", false);
        } else if (remove == u"destroy") {
            // Each still in its column when its deferred delete comes.
            for (const char *name : {"alone", "gone"})
                holder->findChild<QQuickItem *>(QString::fromLatin1(name))->deleteLater();
        } else if (remove == u"fewer rows") {
            holder->setProperty("rows", 0);
        } else if (remove == u"deleteLater") {
            holder->deleteLater();
        } else {
            delete holder.data();
        }
        flushDeletes();
        QVERIFY(ScreenReader::events > 0);
        // What is still standing is still read.
        walk(window);
        if (holder)
            delete holder.data();
        flushDeletes();
    }
};

QTEST_MAIN(TestItemAccessibility)
#include "tst_item_accessibility.moc"
