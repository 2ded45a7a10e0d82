// The children of a list's content item put in the order they show, for
// Tab: made in any order, moved later, and left alone when already so.

#include "design/accessibility/TabOrderByPlace.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using vantor::design::TabOrderByPlace;

// Checks that a container's child items end up in the order they appear on screen, and that keys
// walk through a list whose rows mostly have no item yet. Each test with a table runs once per row
// of the _data method that shares its name. The ordering tests build bare items in C++ and poll
// for the result, while the key test loads a QML window, scrolls its list, focuses a start item
// and sends key clicks. That sequence matters: the window must be exposed and the start row made
// before focus can be given.
class TestTabOrderByPlace : public QObject
{
    Q_OBJECT

    static QStringList order(const QQuickItem &container)
    {
        // childItems() lists siblings in their current sibling order, so the names show directly
        // what a reordering did.
        QStringList names;
        for (const QQuickItem *child : container.childItems())
            names << child->objectName();
        return names;
    }
    // The container becomes both QObject parent and visual parent, so it owns the item. The
    // returned pointer is good for as long as the container lives.
    static QQuickItem *child(QQuickItem &container, const QString &name, qreal x, qreal y)
    {
        auto *item = new QQuickItem(&container);
        item->setParentItem(&container);
        item->setObjectName(name);
        item->setPosition({x, y});
        return item;
    }

    // By name among the items drawn (a delegate is no QObject child of its list).
    static QQuickItem *itemNamed(QQuickItem *within, const QString &name)
    {
        // Depth first, with the item itself tested before its children. The first match wins, and
        // null means that no drawn item has the name.
        if (within->objectName() == name)
            return within;
        for (QQuickItem *child : within->childItems()) {
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        }
        return nullptr;
    }

private Q_SLOTS:
    void reorder_data()
    {
        QTest::addColumn<QList<QPointF>>("places");
        QTest::addColumn<QStringList>("shown");
        // Named by the order they are made in.
        QTest::newRow("made as shown") << QList<QPointF> {{0, 0}, {0, 30}, {0, 60}}
                                       << QStringList {u"0"_s, u"1"_s, u"2"_s};
        // The items are at y 60, 90, 30 and 0. Sorted by y that is item 3 (0), item 2 (30), item 0
        // (60), item 1 (90).
        QTest::newRow("made while scrolling up")
                << QList<QPointF> {{0, 60}, {0, 90}, {0, 30}, {0, 0}}
                << QStringList {u"3"_s, u"2"_s, u"0"_s, u"1"_s};
        // With equal y the smaller x goes first: item 1 at x 0 comes before item 0 at x 40.
        QTest::newRow("one line, leading first")
                << QList<QPointF> {{40, 0}, {0, 0}} << QStringList {u"1"_s, u"0"_s};
    }
    void reorder()
    {
        QFETCH(QList<QPointF>, places);
        QFETCH(QStringList, shown);
        QQuickItem container;
        for (qsizetype i = 0; i < places.size(); ++i)
            child(container, QString::number(i), places.at(i).x(), places.at(i).y());
        // Declared after the container, so it is destroyed before the items it watches.
        TabOrderByPlace tabOrder;
        tabOrder.setContainer(&container);
        // The polling comparison runs the event loop, so the order may also settle some time after
        // setContainer returns.
        QTRY_COMPARE(order(container), shown);
        // Once in order, nothing moves.
        QVERIFY(!tabOrder.reorder());
    }

    // A child laid out anew, or made later, takes its place by where it shows.
    void followsLayout()
    {
        QQuickItem container;
        QQuickItem *first = child(container, u"a"_s, 0, 0);
        child(container, u"b"_s, 0, 30);
        TabOrderByPlace tabOrder;
        tabOrder.setContainer(&container);
        QTRY_COMPARE(order(container), (QStringList {u"a"_s, u"b"_s}));
        // Moves a from above b to below it: 60 against b's 30.
        first->setY(60);
        QTRY_COMPARE(order(container), (QStringList {u"b"_s, u"a"_s}));
        // Made when the container is already being watched. At y 10 it belongs ahead of b at 30
        // and a at 60, although it is the newest child.
        child(container, u"c"_s, 0, 10);
        QTRY_COMPARE(order(container), (QStringList {u"c"_s, u"b"_s, u"a"_s}));
    }

    // A list of 60 rows of which 6 show, a button before it and one after,
    // from the keys: every row is reached, the one with the keyboard in
    // view, wherever the list was scrolled.
    void keysReachUnmadeRows_data()
    {
        QTest::addColumn<int>("scrolledTo");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("landed");
        // Plain ints, to match the QList<int> column; the test casts them back to Qt::Key.
        const int tab = Qt::Key_Tab;
        const int backtab = Qt::Key_Backtab;
        const int up = Qt::Key_Up;
        const int down = Qt::Key_Down;
        QTest::newRow("Tab into a scrolled list: its first row")
                << 40 << u"before"_s << QList<int> {tab} << u"row 0"_s;
        QTest::newRow("Shift+Tab into a list at its top: its last row")
                << 0 << u"after"_s << QList<int> {backtab} << u"row 59"_s;
        // Two steps back from row 40 are rows 39 and 38, both above the visible part and so not
        // made at the start.
        QTest::newRow("Shift+Tab up from the first row made")
                << 40 << u"row 40"_s << QList<int> {backtab, backtab} << u"row 38"_s;
        QTest::newRow("Up from the first row made")
                << 40 << u"row 40"_s << QList<int> {up, up, up} << u"row 37"_s;
        // Rows 0 to 5 fill the view, so row 5 is the last one made; 20 steps further is row 25.
        QTest::newRow("Tab down past the last row made")
                << 0 << u"row 5"_s << QList<int>(20, tab) << u"row 25"_s;
        QTest::newRow("Down past the last row made")
                << 0 << u"row 5"_s << QList<int>(20, down) << u"row 25"_s;
        QTest::newRow("Shift+Tab out of the first row")
                << 0 << u"row 0"_s << QList<int> {backtab} << u"before"_s;
        // With 6 of 60 rows showing, 54 is the furthest the list scrolls: rows 54 to 59 are in
        // view.
        QTest::newRow("Tab out of the last row")
                << 54 << u"row 59"_s << QList<int> {tab} << u"after"_s;
        // Unlike Shift+Tab from the same row, an arrow key doesn't leave the list.
        QTest::newRow("Up at the first row stays")
                << 0 << u"row 0"_s << QList<int> {up} << u"row 0"_s;
    }
    void keysReachUnmadeRows()
    {
        QFETCH(int, scrolledTo);
        QFETCH(QString, from);
        QFETCH(QList<int>, keys);
        QFETCH(QString, landed);
        QQmlEngine engine;
        // Has to come before setData, since the QML text imports this module.
        qmlRegisterType<TabOrderByPlace>("TabOrderTest", 1, 0, "TabOrderByPlace");
        QQmlComponent component(&engine);
        // A height of 180 over rows of 30 shows 6 rows, and a cacheBuffer of 0 keeps rows outside
        // the view from being made ahead. The focusable item sits inside the delegate rather than
        // being the delegate itself. Its empty arrow handlers accept Up and Down, so those keys
        // don't pass on to the ListView.
        component.setData(R"(
            import QtQuick
            import TabOrderTest
            Window {
                width: 200; height: 300
                property alias list: list
                property var tabOrder: TabOrderByPlace { view: list }
                Column {
                    Rectangle {
                        objectName: "before"; width: 200; height: 20
                        activeFocusOnTab: true
                    }
                    ListView {
                        id: list
                        width: 200; height: 180
                        clip: true
                        cacheBuffer: 0
                        reuseItems: true
                        model: 60
                        delegate: Rectangle {
                            required property int index
                            width: 200; height: 30
                            // Kept for reuse, no longer drawn: as the sidebar does.
                            ListView.onPooled: visible = false
                            ListView.onReused: visible = true
                            Rectangle {
                                objectName: "row " + parent.index
                                property int accessibleRole: Accessible.ListItem
                                anchors.fill: parent
                                activeFocusOnTab: true
                                Keys.onUpPressed: {}
                                Keys.onDownPressed: {}
                            }
                        }
                    }
                    Rectangle {
                        objectName: "after"; width: 200; height: 20
                        activeFocusOnTab: true
                    }
                }
            })",
                          QUrl());
        // Null when the QML fails to load, in which case the error text is reported. Declared
        // after the engine, so the window is destroyed first.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(made.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *list = made->property("list").value<QQuickItem *>();
        // Mode 0 is ListView.Beginning, which puts the given row at the top where the list's
        // length allows it.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, scrolledTo),
                                  Q_ARG(int, 0));
        // Finishes any pending layout now, so that the start row has an item when it is looked up
        // by name.
        QMetaObject::invokeMethod(list, "forceLayout");
        auto *start = itemNamed(window->contentItem(), from);
        QVERIFY(start);
        start->forceActiveFocus(Qt::TabFocusReason);
        // One press and release per entry; just the place where the last one lands is compared.
        for (int key : std::as_const(keys))
            QTest::keyClick(window, Qt::Key(key));
        QQuickItem *focus = window->activeFocusItem();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), landed);
        // In view: inside the list's box, or outside the list altogether.
        const QRectF place = focus->mapRectToItem(list, focus->boundingRect());
        // The window's first content child is the Column, which is the parent of the two buttons
        // but not of the row items. Rows are therefore held to the list's box: one flush with the
        // bottom edge spans 150 to 180 and passes.
        if (focus->parentItem() != window->contentItem()->childItems().constFirst())
            QVERIFY2(place.top() >= 0 && place.bottom() <= list->height(),
                     qPrintable(u"at %1..%2"_s.arg(place.top()).arg(place.bottom())));
    }
};

// Starts a GUI application, without which the QML window can't be shown.
QTEST_MAIN(TestTabOrderByPlace)
#include "tst_tab_order_by_place.moc"
