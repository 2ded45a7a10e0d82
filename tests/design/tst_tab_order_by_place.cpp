// The children of a list's content item put in the order they show, for
// Tab: made in any order, moved later, and left alone when already so.

#include "design/accessibility/TabOrderByPlace.h"

#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

using vantor::design::TabOrderByPlace;

class TestTabOrderByPlace : public QObject
{
    Q_OBJECT

    static QStringList order(const QQuickItem &container)
    {
        QStringList names;
        for (const QQuickItem *child : container.childItems())
            names << child->objectName();
        return names;
    }
    static QQuickItem *child(QQuickItem &container, const QString &name, qreal x, qreal y)
    {
        auto *item = new QQuickItem(&container);
        item->setParentItem(&container);
        item->setObjectName(name);
        item->setPosition({x, y});
        return item;
    }

private Q_SLOTS:
    void reorder_data()
    {
        QTest::addColumn<QList<QPointF>>("places");
        QTest::addColumn<QStringList>("shown");
        // Named by the order they are made in.
        QTest::newRow("made as shown") << QList<QPointF> {{0, 0}, {0, 30}, {0, 60}}
                                       << QStringList {u"0"_s, u"1"_s, u"2"_s};
        QTest::newRow("made while scrolling up")
                << QList<QPointF> {{0, 60}, {0, 90}, {0, 30}, {0, 0}}
                << QStringList {u"3"_s, u"2"_s, u"0"_s, u"1"_s};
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
        TabOrderByPlace tabOrder;
        tabOrder.setContainer(&container);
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
        first->setY(60);
        QTRY_COMPARE(order(container), (QStringList {u"b"_s, u"a"_s}));
        child(container, u"c"_s, 0, 10);
        QTRY_COMPARE(order(container), (QStringList {u"c"_s, u"b"_s, u"a"_s}));
    }
};

QTEST_MAIN(TestTabOrderByPlace)
#include "tst_tab_order_by_place.moc"
