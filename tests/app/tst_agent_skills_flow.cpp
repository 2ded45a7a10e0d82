// The skill chips' wrapping rows: the size for a proposal and the placement
// in bounds as tables of child sizes, and the item placing QML children at
// their implicit sizes and following width, spacing and chip changes.

#include "app/agents/list/AgentSkillsFlow.h"

#include "support/InlineQml.h"
#include "support/WarningCollector.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// The table tests hand plain sizes to AgentSkillsFlowLayout and need no scene, while the two item
// tests build the real QML item inside a shown window. These imports pull the statically linked
// module plugins into the binary; without them the "import Vantor.App" in the inline QML would
// find no module and the item could not be created.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor::app;
using Sizes = QList<QSizeF>;
using Points = QList<QPointF>;

namespace {

Sizes repeated(int count, QSizeF size)
{
    return Sizes(count, size);
}

} // namespace

class TestAgentSkillsFlow : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // A member of the test object, so it is destroyed before the QObject base deletes its
    // children. The window and the items in it therefore go before m_engine, which is such a
    // child.
    std::unique_ptr<QQuickWindow> m_window;
    // The item a test built. cleanup() deletes it after the test function or table row; the table
    // tests leave it null, and deleting null does nothing.
    QPointer<QQuickItem> m_created;

    // The shown chips in child order. A Repeater is itself a child item next to the delegates it
    // makes, so it has to be taken out, or the counts and positions would include an item that is
    // no chip.
    static QList<QQuickItem *> chipsOf(const QQuickItem *flow)
    {
        QList<QQuickItem *> chips = flow->childItems();
        chips.removeIf(
                [](QQuickItem *c) { return !c->isVisible() || c->inherits("QQuickRepeater"); });
        return chips;
    }
    static Points positionsOf(const QQuickItem *flow)
    {
        Points points;
        for (const QQuickItem *chip : chipsOf(flow))
            points.append(chip->position());
        return points;
    }

private Q_SLOTS:
    void sizeThatFits_data()
    {
        QTest::addColumn<Sizes>("children");
        QTest::addColumn<std::optional<qreal>>("proposedWidth");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("no children")
                << Sizes {} << std::optional<qreal>(100) << 6.0 << QSizeF(0, 0);
        QTest::newRow("no children, no proposal")
                << Sizes {} << std::optional<qreal>() << 6.0 << QSizeF(0, 0);
        // The proposal does not clamp: a child that cannot be broken up reports its own 150.
        QTest::newRow("one child wider than the proposal")
                << Sizes {{150, 24}} << std::optional<qreal>(100) << 6.0 << QSizeF(150, 24);
        // Two chips end at 40 + 6 + 40 = 86 and a third would end at 132, so it wraps. The width
        // is that of the widest row, 86, not the proposed 100; the height is 20 + 6 + 20 = 46.
        QTest::newRow("three of 40 in 100: two rows")
                << repeated(3, {40, 20}) << std::optional<qreal>(100) << 6.0 << QSizeF(86, 46);
        QTest::newRow("ending exactly at the edge stays")
                << repeated(2, {40, 20}) << std::optional<qreal>(86) << 6.0 << QSizeF(86, 20);
        // This row and the one before fix the wrap test on both sides of the edge: 86 fits in 86,
        // and 85.5 sends the second chip down.
        QTest::newRow("one point short wraps")
                << repeated(2, {40, 20}) << std::optional<qreal>(85.5) << 6.0 << QSizeF(40, 46);
        // An empty optional means unlimited width: 5 * 40 + 4 * 6 = 224.
        QTest::newRow("no proposal: one row")
                << repeated(5, {40, 20}) << std::optional<qreal>() << 6.0 << QSizeF(224, 20);
        // Three chips fill 20 + 5 + 20 + 5 + 20 = 70 exactly, the fourth wraps. The height is the
        // tallest of the first row plus spacing plus the second row: 30 + 5 + 12 = 47.
        QTest::newRow("the tallest chip sets the row")
                << Sizes {{20, 10}, {20, 30}, {20, 20}, {20, 12}} << std::optional<qreal>(70) << 5.0
                << QSizeF(70, 47);
        QTest::newRow("a wide child alone between rows")
                << Sizes {{30, 10}, {200, 10}, {30, 10}} << std::optional<qreal>(100) << 4.0
                << QSizeF(200, 38);
        QTest::newRow("widest row wins") << Sizes {{90, 10}, {20, 10}, {20, 10}}
                                         << std::optional<qreal>(100) << 5.0 << QSizeF(90, 25);
        QTest::newRow("zero spacing")
                << repeated(4, {25, 10}) << std::optional<qreal>(50) << 0.0 << QSizeF(50, 20);
    }

    void sizeThatFits()
    {
        QFETCH(Sizes, children);
        QFETCH(std::optional<qreal>, proposedWidth);
        QFETCH(qreal, spacing);
        QFETCH(QSizeF, size);
        QCOMPARE(AgentSkillsFlowLayout::sizeThatFits(children, proposedWidth, spacing), size);
    }

    void placements_data()
    {
        QTest::addColumn<Sizes>("children");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<Points>("points");
        QTest::newRow("no children") << Sizes {} << QRectF(0, 0, 100, 0) << 6.0 << Points {};
        QTest::newRow("three of 40 in 100") << repeated(3, {40, 20}) << QRectF(0, 0, 100, 46) << 6.0
                                            << Points {{0, 0}, {46, 0}, {0, 26}};
        // Heights 10, 30 and 20 in one row, then a wrap: the next row starts
        // at the tallest plus the spacing.
        QTest::newRow("row height is the tallest")
                << Sizes {{20, 10}, {20, 30}, {20, 20}, {20, 12}} << QRectF(0, 0, 70, 47) << 5.0
                << Points {{0, 0}, {25, 0}, {50, 0}, {0, 35}};
        QTest::newRow("a child wider than the bounds stays at the row start")
                << Sizes {{150, 10}} << QRectF(0, 0, 100, 10) << 6.0 << Points {{0, 0}};
        // The wide child starts a new row because one is already begun, and the child after it
        // wraps again: y is 10 + 4 = 14, then 14 + 10 + 4 = 28.
        QTest::newRow("a wide child takes a row alone")
                << Sizes {{30, 10}, {200, 10}, {30, 10}} << QRectF(0, 0, 100, 38) << 4.0
                << Points {{0, 0}, {0, 14}, {0, 28}};
        // The origin is added to the points and also shifts the right edge to 110. The second chip
        // ends at 56 + 40 = 96 and stays, the third would end at 142 and goes to y = 5 + 26 = 31.
        QTest::newRow("offset bounds") << repeated(3, {40, 20}) << QRectF(10, 5, 100, 46) << 6.0
                                       << Points {{10, 5}, {56, 5}, {10, 31}};
        QTest::newRow("ending exactly at the edge stays")
                << repeated(3, {40, 20}) << QRectF(0, 0, 86, 46) << 6.0
                << Points {{0, 0}, {46, 0}, {0, 26}};
    }

    void placements()
    {
        QFETCH(Sizes, children);
        QFETCH(QRectF, bounds);
        QFETCH(qreal, spacing);
        QFETCH(Points, points);
        QCOMPARE(AgentSkillsFlowLayout::placements(children, bounds, spacing), points);
    }

    void initTestCase()
    {
        // Installed before the engine exists, so that warnings given while the QML loads are
        // collected too.
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    // The item is deleted before the check, so a warning caused by its destruction fails the test
    // that built it and not the next one.
    void cleanup()
    {
        delete m_created.data();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void itemPlacesItsChips()
    {
        m_created = vantor::test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\n"
                u"AgentSkillsFlow {\n"
                u"    width: 100; spacing: 6\n"
                u"    Repeater { model: 3; Rectangle { implicitWidth: 40; implicitHeight: 20 } }\n"
                u"}\n"_qs,
                m_window->contentItem(), m_window->contentItem());
        QQuickItem *flow = m_created;
        QVERIFY(flow);
        // Waits, since the item may lay out later than the change that asks for it; once the
        // height is right the rest is compared at once.
        QTRY_COMPARE_WITH_TIMEOUT(flow->implicitHeight(), 46.0, 20000);
        QCOMPARE(flow->implicitWidth(), 86.0);
        QCOMPARE(positionsOf(flow), (Points {{0, 0}, {46, 0}, {0, 26}}));
        QCOMPARE(chipsOf(flow).size(), 3);
        for (const QQuickItem *chip : chipsOf(flow))
            QCOMPARE(chip->size(), QSizeF(40, 20));

        // Wider: one row.
        flow->setWidth(200);
        QTRY_COMPARE_WITH_TIMEOUT(flow->implicitHeight(), 20.0, 20000);
        QCOMPARE(positionsOf(flow), (Points {{0, 0}, {46, 0}, {92, 0}}));

        // Spacing and a chip growing move the others.
        flow->setProperty("spacing", 10);
        // With 10 between chips of 40 the starts are 0, 50 and 100.
        QTRY_COMPARE_WITH_TIMEOUT(positionsOf(flow), (Points {{0, 0}, {50, 0}, {100, 0}}), 20000);
        const QList<QQuickItem *> chips = chipsOf(flow);
        chips[0]->setProperty("implicitWidth", 170);
        // The first chip now ends at 170 and the second would end at 170 + 10 + 40 = 220, past the
        // width of 200. It wraps to y = 20 + 10 = 30, and the third follows it at x = 50.
        QTRY_COMPARE_WITH_TIMEOUT(positionsOf(flow), (Points {{0, 0}, {0, 30}, {50, 30}}), 20000);
        QCOMPARE(flow->implicitHeight(), 50.0);

        // A hidden chip leaves no gap.
        chips[1]->setVisible(false);
        QTRY_COMPARE_WITH_TIMEOUT(positionsOf(flow), (Points {{0, 0}, {0, 30}}), 20000);
    }

    // With no width set the item takes its implicit size: one row of 300 + 4 + 300 = 604, as high
    // as its taller child.
    void withoutWidthOneRow()
    {
        m_created = vantor::test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\n"
                u"AgentSkillsFlow {\n"
                u"    spacing: 4\n"
                u"    Rectangle { implicitWidth: 300; implicitHeight: 10 }\n"
                u"    Rectangle { implicitWidth: 300; implicitHeight: 14 }\n"
                u"}\n"_qs,
                m_window->contentItem(), m_window->contentItem());
        QQuickItem *flow = m_created;
        QVERIFY(flow);
        QTRY_COMPARE_WITH_TIMEOUT(flow->implicitWidth(), 604.0, 20000);
        QCOMPARE(flow->width(), 604.0);
        QCOMPARE(flow->height(), 14.0);
        QCOMPARE(positionsOf(flow), (Points {{0, 0}, {304, 0}}));
    }
};

// The application object is made first and so outlives the test object with its window and engine.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestAgentSkillsFlow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_agent_skills_flow.moc"
