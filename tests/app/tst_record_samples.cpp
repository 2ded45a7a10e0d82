// The record samples: the channel sidebar's model and rows, the agent
// gallery's model and cards, the message view with its action row and the
// task card, and the texts the locale decides.
#include "app/samples/SampleViewModels.h"
#include "app/shell/AppSetup.h"

#include "support/InlineQml.h"
#include "support/VisibleItem.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

// Builds the sample views from inline QML in one window shared by the tests and compares what
// their items show with the view models or maps that fed them. initTestCase() has to succeed
// first, since it sets up the translations, the import path and the window that make() relies on.
// The sidebar and gallery tests own a model, hand it to the view, then change the model and watch
// both its signals and the items. The message and time tests run once per data row, and a few
// checks call SampleText directly without a view.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using namespace Qt::StringLiterals;

namespace {

// Put in front of the QML body by make(), so the snippets in the tests start straight at their
// root object.
QString samplesHeader()
{
    return u"import QtQuick\nimport Vantor.Design\nimport Vantor.App\n"_s;
}

// A null item counts as not shown. A negated check therefore passes both for a hidden item and for
// one that was never created. QQuickItem::isVisible() also turns false when a parent is hidden.
bool isShown(QQuickItem *item)
{
    return item && item->isVisible();
}

} // namespace

// Members are destroyed in reverse order, so the window goes before the QML engine.
class TestRecordSamples : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    // Empty until initTestCase() fills it. make() dereferences it unchecked, so no item can be
    // built earlier.
    std::unique_ptr<QQuickWindow> m_window;

    // Creates the item inside the shared window and passes the initial properties along. The
    // callers keep the result in a unique_ptr, so the view leaves the window when the test ends
    // and the next one starts without it.
    QQuickItem *make(const QString &body, const QVariantMap &initial = {})
    {
        QQuickItem *item = test::createInlineItem(m_engine, samplesHeader() + body,
                                                  m_window->contentItem(), nullptr, initial);
        return item;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The texts compared below are English, so the language is named here instead of being
        // left to the machine.
        installTranslations(*QCoreApplication::instance(), {u"en"_s});
        // The QML modules are looked up in the Qt resources, so the path has to be known before
        // the first make().
        m_engine.addImportPath(u"qrc:/"_s);
        m_window = std::make_unique<QQuickWindow>();
        // Larger than the biggest view made here, 760 by 500, so that a click on an item's centre
        // lands inside the window.
        m_window->resize(900, 700);
        m_window->show();
        // Mouse events and layout need a window that is really on screen. If this fails, Qt Test
        // runs none of the test functions.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void channelModelAndSelection()
    {
        SidebarViewModel model;
        QCOMPARE(model.channels().size(), 4);
        const QStringList names {u"general"_s, u"engineering"_s, u"product-design"_s, u"finance"_s};
        for (int i = 0; i < 4; ++i) {
            // The ids are strings counted from one, so index 0 has id "1".
            QCOMPARE(model.channels()[i].id, QString::number(i + 1));
            QCOMPARE(model.channels()[i].name, names[i]);
            QVERIFY(!model.channels()[i].isPrivate);
        }
        // No selection is an empty optional, not an empty id.
        QVERIFY(!model.selectedChannelID());

        QSignalSpy selections(&model, &SidebarViewModel::selectedChannelIDChanged);
        model.select(u"2"_s);
        model.select(u"2"_s);
        // The second select() of the same id is silent, so two calls give one signal.
        QCOMPARE(selections.size(), 1);
        model.setSelectedChannelID(std::nullopt);
        model.setSelectedChannelID(std::nullopt);
        // Clearing twice adds one signal to the one from select(), which makes two.
        QCOMPARE(selections.size(), 2);
        QSignalSpy lists(&model, &SidebarViewModel::channelsChanged);
        // Unlike the selection, setting a list equal to the present one still notifies.
        model.setChannels(model.channels());
        QCOMPARE(lists.size(), 1);

        // The rows follow the list: a changed count changes its row in place,
        // a new order moves rows, a channel gone removes only its row.
        SampleChannelListModel *rows = model.channelRows();
        // The tester listens to the model's signals from here on and reports a broken model
        // contract as a test failure, so it has to be in place before the first change.
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rows->rowCount(), 4);
        QCOMPARE(rows->data(rows->index(1), SampleChannelListModel::NameRole).toString(),
                 u"engineering"_s);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        // A copy: editing it leaves the model's own list alone until setChannels() hands it back.
        QList<Channel> next = model.channels();
        next[1].unreadCount = 7;
        model.setChannels(next);
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index. Only next[1] was edited, so it
        // must name row 1.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(rows->data(rows->index(1), SampleChannelListModel::UnreadCountRole).toLongLong(),
                 7);
        // Ids 1, 2, 3, 4 become 2, 3, 4. That has to arrive as one rowsRemoved, after which row 0
        // holds id "2".
        next.removeAt(0);
        model.setChannels(next);
        QCOMPARE(removed.size(), 1);
        // A reset would make a view drop its delegates and build them anew, losing the rows that
        // did not change.
        QCOMPARE(reset.size(), 0);
        QCOMPARE(rows->data(rows->index(0), SampleChannelListModel::ChannelIDRole).toString(),
                 u"2"_s);
    }

    void channelRowsBadgesAndSelection()
    {
        // Declared before the view, so it is destroyed after it and the view's bindings never see
        // a dead model.
        SidebarViewModel model;
        // The model travels as a QObject pointer inside the variant, which is the form a QML
        // property can take.
        std::unique_ptr<QQuickItem> view(
                make(u"SidebarView { width: 240; height: 400 }"_s,
                     {{u"viewModel"_s, QVariant::fromValue<QObject *>(&model)}}));
        QVERIFY(view);
        // The rows may be created some time after the view. Row 4 is the last one, so the test
        // waits for it before it reads the rows; 20 s is a ceiling, not a delay.
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"channelRow_4"_s), 20000);
        QStringList badges;
        for (const QString &id : {u"1"_s, u"2"_s, u"3"_s, u"4"_s}) {
            // Badges in different rows share one name, so the search starts at the row and not at
            // the view.
            QQuickItem *badge = test::itemNamed(test::itemNamed(view.get(), u"channelRow_"_s + id),
                                                u"channelBadge"_s);
            if (isShown(badge))
                badges << id + u':' + badge->property("text").toString();
        }
        // Rows 1 and 3 show no badge and are skipped above; what is left reads as id and count, 3
        // for channel 2 and 1 for channel 4.
        QCOMPARE(badges, (QStringList {u"2:3"_s, u"4:1"_s}));

        // A click chooses; a selection that matches nothing marks no row.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          test::centreOf(test::itemNamed(view.get(), u"channelRow_3"_s)));
        // With no selection value_or() gives an empty string, so a missed click fails the
        // comparison instead of throwing.
        QCOMPARE(model.selectedChannelID().value_or(QString()), u"3"_s);
        QVERIFY(test::itemNamed(view.get(), u"channelRow_3"_s)->property("selected").toBool());
        model.select(u"missing"_s);
        for (const QString &id : {u"1"_s, u"2"_s, u"3"_s, u"4"_s})
            QVERIFY(!test::itemNamed(view.get(), u"channelRow_"_s + id)
                             ->property("selected")
                             .toBool());

        // A private channel, a negative count, and then no channels at all.
        Channel secret;
        secret.id = u"9"_s;
        secret.name = u"leads"_s;
        secret.isPrivate = true;
        secret.unreadCount = -2;
        // Replaces the four sample channels with this single one.
        model.setChannels({secret});
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"channelRow_9"_s), 20000);
        QQuickItem *row = test::itemNamed(view.get(), u"channelRow_9"_s);
        // The lock stands for isPrivate, which none of the sample channels has set.
        QCOMPARE(test::itemNamed(row, u"channelSymbol"_s)->property("name").toString(), u"lock"_s);
        // A count of -2 has to hide the badge, not show a negative number.
        QVERIFY(!isShown(test::itemNamed(row, u"channelBadge"_s)));
        model.setChannels({});
        QTRY_COMPARE_WITH_TIMEOUT(view->property("count").toInt(), 0, 20000);
        // The section header belongs to the view and not to the rows, so it stays when the list is
        // empty.
        QVERIFY(isShown(test::itemNamed(view.get(), u"channelsSectionHeader"_s)));
    }

    // Follows the agents from the list model to the cards, first with the samples, then after a
    // rename, with a nearly empty agent and with none.
    void agentGalleryCards()
    {
        AgentListViewModel model;
        QCOMPARE(model.agents().size(), 3);
        SampleAgentListModel *rows = model.agentRows();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList monograms;
        for (const SampleAgentCard &card : rows->rows())
            monograms << card.monogram;
        QCOMPARE(monograms, (QStringList {u"L"_s, u"I"_s, u"F"_s}));
        // Row 2 is the third agent. The same two apps must come out of the role here and out of
        // the agent itself below.
        QCOMPARE(rows->data(rows->index(2), SampleAgentListModel::ConnectedAppsRole).toStringList(),
                 (QStringList {u"Google Sheets"_s, u"Gmail"_s}));
        QCOMPARE(model.agents()[2].connectedApps, (QStringList {u"Google Sheets"_s, u"Gmail"_s}));

        std::unique_ptr<QQuickItem> view(
                make(u"AgentListView { width: 760; height: 500 }"_s,
                     {{u"viewModel"_s, QVariant::fromValue<QObject *>(&model)}}));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"agentCard_3"_s), 20000);
        for (const QString &id : {u"1"_s, u"2"_s, u"3"_s}) {
            QQuickItem *card = test::itemNamed(view.get(), u"agentCard_"_s + id);
            QVERIFY(isShown(test::itemNamed(card, u"agentCardBot"_s)));
            QVERIFY(test::itemNamed(card, u"agentCardStatus"_s)->property("isOnline").toBool());
            // 100 is the least height of a card; a longer text may make it taller.
            QVERIFY(card->height() >= 100);
        }
        // Three equal columns in one row.
        const qreal y1 = test::itemNamed(view.get(), u"agentCard_1"_s)->mapToScene({0, 0}).y();
        const qreal y3 = test::itemNamed(view.get(), u"agentCard_3"_s)->mapToScene({0, 0}).y();
        QCOMPARE(y1, y3);

        // A renamed agent changes its card in place: the same card, the new
        // name and monogram.
        QQuickItem *second = test::itemNamed(view.get(), u"agentCard_2"_s);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QList<Agent> renamed = model.agents();
        renamed[1].name = u"Zed"_s;
        model.setAgents(renamed);
        // One dataChanged covers the name and the monogram derived from it, "Zed" giving "Z".
        QCOMPARE(changed.size(), 1);
        QCOMPARE(test::itemNamed(view.get(), u"agentCard_2"_s), second);
        QCOMPARE(test::itemNamed(second, u"agentCardName"_s)->property("text").toString(),
                 u"Zed"_s);
        QCOMPARE(test::itemNamed(second, u"agentCardBot"_s)->property("monogram").toString(),
                 u"Z"_s);

        // No apps: no badge row, still 100 high; an empty name: no monogram.
        Agent bare;
        // The name and the apps are left unset on purpose, as they are the two empty cases checked
        // below.
        bare.id = u"7"_s;
        bare.isEnabled = false;
        model.setAgents({bare});
        QTRY_VERIFY_WITH_TIMEOUT(test::itemNamed(view.get(), u"agentCard_7"_s), 20000);
        QQuickItem *card = test::itemNamed(view.get(), u"agentCard_7"_s);
        QVERIFY(!isShown(test::itemNamed(card, u"agentCardApps"_s)));
        QVERIFY(card->height() >= 100);
        QCOMPARE(test::itemNamed(card, u"agentCardBot"_s)->property("monogram").toString(),
                 QString());
        // The status follows isEnabled, which is false here and on for the three samples.
        QVERIFY(!test::itemNamed(card, u"agentCardStatus"_s)->property("isOnline").toBool());
        model.setAgents({});
        // With no cards left the title still shows.
        QVERIFY(isShown(test::itemNamed(view.get(), u"agentListTitle"_s)));
    }

    // The icons column is the number of glyph names to create as well as the number of icons
    // expected. The confirm group and the label exclude each other, and an empty type means a
    // message with no action at all.
    void messageActionRows_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("icons");
        QTest::addColumn<bool>("confirmGroup");
        QTest::addColumn<bool>("label");
        QTest::newRow("confirm, no glyphs") << u"confirmCancel"_s << 0 << true << false;
        QTest::newRow("three glyphs") << u"toolExecution"_s << 3 << false << true;
        QTest::newRow("question") << u"question"_s << 1 << false << true;
        QTest::newRow("no action") << QString() << 0 << false << false;
    }

    void messageActionRows()
    {
        QFETCH(QString, type);
        QFETCH(int, icons);
        QFETCH(bool, confirmGroup);
        QFETCH(bool, label);
        // The view takes the message as a plain map whose keys are the property names it reads.
        QVariantMap message {{u"author"_s, QVariantMap {{u"name"_s, u"Launch Ops AI"_s}}},
                             {u"content"_s, QString()},
                             {u"timestamp"_s, QDateTime(QDate(2026, 3, 4), QTime(14, 5))}};
        // For the empty type the key is left out altogether instead of being set to an empty map.
        if (!type.isEmpty()) {
            QStringList glyphs;
            for (int i = 0; i < icons; ++i)
                glyphs << u"tool-%1"_s.arg(i);
            message.insert(u"agentAction"_s,
                           QVariantMap {{u"type"_s, type},
                                        {u"label"_s, u"Step two"_s},
                                        {u"toolIcons"_s, glyphs}});
        }
        // The root object gets two extra properties that expose theme colours, so the test can
        // compare the label with the theme without writing colour values down.
        std::unique_ptr<QQuickItem> view(make(
                u"AgentMessageView { width: 420; readonly property color badge: Theme.vdAgentBadge;"
                u" readonly property color primary: Theme.vdTextPrimary }"_s,
                {{u"message"_s, message}}));
        QVERIFY(view);
        QCOMPARE(isShown(test::itemNamed(view.get(), u"messageActionRow"_s)), !type.isEmpty());
        QVERIFY(isShown(test::itemNamed(view.get(), u"messageAuthor"_s)));
        const QList<QQuickItem *> glyphs = test::itemsNamed(view.get(), u"messageToolIcon"_s);
        QCOMPARE(glyphs.size(), icons);
        // The invented names tool-0, tool-1 and tool-2 are no symbols, and each of them ends up as
        // app.fill.
        for (QQuickItem *glyph : glyphs)
            QCOMPARE(glyph->property("name").toString(), u"app.fill"_s);
        // Without an action there is no label whose colour could be read, so the rest does not
        // apply.
        if (type.isEmpty())
            return;
        QCOMPARE(isShown(test::itemNamed(view.get(), u"messageConfirmGroup"_s)), confirmGroup);
        QQuickItem *labelText = test::itemNamed(view.get(), u"messageActionLabel"_s);
        QCOMPARE(isShown(labelText), label);
        // rgba() brings both colours to the same 8-bit form; comparing QColor objects would also
        // compare how they are stored.
        if (type == u"question")
            QCOMPARE(labelText->property("color").value<QColor>().rgba(),
                     view->property("badge").value<QColor>().rgba());
        if (type == u"toolExecution")
            QCOMPARE(labelText->property("color").value<QColor>().rgba(),
                     view->property("primary").value<QColor>().rgba());
    }

    // More steps done than there are, 5 of 3, is shown as it comes and not capped. Zero of zero
    // gives a plain text too.
    void taskCard()
    {
        std::unique_ptr<QQuickItem> view(make(u"TaskProgressView { width: 300 }"_s,
                                              {{u"task"_s,
                                                QVariantMap {{u"title"_s, u"Review"_s},
                                                             {u"assignees"_s, QVariantList {}},
                                                             {u"completedCount"_s, 5},
                                                             {u"totalCount"_s, 3}}}}));
        QVERIFY(view);
        QCOMPARE(test::itemNamed(view.get(), u"taskProgressText"_s)->property("text").toString(),
                 u"5 of 3 completed"_s);
        QVERIFY(test::itemsNamed(view.get(), u"taskAssignee"_s).isEmpty());
        QCOMPARE(SampleText::progress(0, 0), u"0 of 0 completed"_s);
    }

    void timeOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // The character before PM is a narrow no-break space, U+202F, as the locale data has it.
        // An ordinary space would not match.
        QTest::newRow("en_US") << u"en_US"_s << u"2:05\u202FPM"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"14:05"_s;
    }

    void timeOfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The locale is an argument, so the result does not depend on the machine's settings.
        QCOMPARE(SampleText::timeOfDay(QDateTime(QDate(2026, 3, 4), QTime(14, 5)), locale), text);
    }
};

// Items and windows need a GUI application, which QTEST_MAIN creates. The moc file is included
// after the class because the class is declared in a .cpp file.
QTEST_MAIN(TestRecordSamples)
#include "tst_record_samples.moc"
