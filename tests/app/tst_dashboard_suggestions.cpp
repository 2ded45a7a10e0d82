// The home page's suggestions: the card pick (setup first, fresh random
// picks from a window), the dismissed-card store and its stored form, and
// the engine that filters, orders and picks from the catalogue.

#include "app/dashboard/DashboardCardPick.h"
#include "app/dashboard/DashboardSuggestionEngine.h"
#include "platform/Defaults.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::app;

namespace {

// Only the fields set here matter to the tests that use this helper. The default predicate always
// answers true, so a test passes its own only when visibility is what it checks.
DashboardCard card(
        const QString &id, DashboardCard::Kind kind, qint64 priority = 0,
        std::function<bool()> visible = [] { return true; })
{
    DashboardCard out;
    out.id = id;
    out.kind = kind;
    out.priority = priority;
    out.title = {QByteArray("t"), id};
    out.isVisible = std::move(visible);
    return out;
}

// Setup cards come first, then feature cards, each kind numbered from 0 and all of priority 0.
// cards(1, 10) gives setup.0 and then feature.0 to feature.9; the expected ids in the tests rest
// on this numbering.
QList<DashboardCard> cards(int setup, int others)
{
    QList<DashboardCard> out;
    for (int i = 0; i < setup; ++i)
        out << card(u"setup.%1"_qs.arg(i), DashboardCard::Kind::setup);
    for (int i = 0; i < others; ++i)
        out << card(u"feature.%1"_qs.arg(i), DashboardCard::Kind::feature);
    return out;
}

// Keeps the list's order, so comparing two results checks the order of the cards as well as which
// ones are there.
QStringList ids(const QList<DashboardCard> &list)
{
    QStringList out;
    for (const DashboardCard &c : list)
        out << c.id;
    return out;
}

// Draws from a seeded generator, so failures repeat.
DashboardRandomIndex seeded(quint32 seed)
{
    // The generator is held by a shared pointer, so every copy of the returned function goes on
    // with one sequence. Captured by value, each copy would replay the same draws.
    auto generator = std::make_shared<QRandomGenerator>(seed);
    // bounded(n) gives 0 to n - 1, which is always a valid index into n entries: a bound of 9
    // gives 0 to 8.
    return [generator](qsizetype bound) { return qsizetype(generator->bounded(quint32(bound))); };
}

} // namespace

class TestDashboardSuggestions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stores are built on a reference to this object, so it has to outlive each store that a test
    // makes from it.
    std::unique_ptr<platform::Defaults> m_defaults;

private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // what an earlier one stored.
    void init()
    {
        // The random number gives each run its own settings file in the shared directory. With a
        // fixed name, dismissals written by one test would be read by the next.
        m_defaults = std::make_unique<platform::Defaults>(
                m_dir.filePath(u"settings-%1.ini"_qs.arg(QRandomGenerator::global()->generate())));
    }

    // ---- The pick.

    void pickSetupFirst_data()
    {
        // The test body also demands that nothing is drawn. A row therefore belongs here only if
        // no place is left to fill at random: setup cards take the whole count, there are no
        // cards, or the count is 0.
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("four setup cards: the first three")
                << 4 << 5 << 3 << QStringList {u"setup.0"_qs, u"setup.1"_qs, u"setup.2"_qs};
        QTest::newRow("no cards") << 0 << 0 << 3 << QStringList {};
        QTest::newRow("count 0") << 2 << 4 << 0 << QStringList {};
    }
    void pickSetupFirst()
    {
        QFETCH(int, setup);
        QFETCH(int, others);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        int draws = 0;
        // Index 0 is valid for any pool that isn't empty, so an unexpected draw shows up as a
        // wrong count and not as a bad index.
        const DashboardRandomIndex counting = [&draws](qsizetype) -> qsizetype {
            ++draws;
            return 0;
        };
        // The empty set is the ids shown before, 9 is the size of the window of other cards, and
        // count is the length of the row.
        QCOMPARE(ids(pickDashboardCards(cards(setup, others), {}, 9, count, counting)), expected);
        // A full row of setup cards draws nothing.
        QCOMPARE(draws, 0);
    }

    void pickDrawsOnlyFromTheWindow()
    {
        // One setup card and ten others never shown: the setup card, then
        // two of the first nine; over many draws the tenth never comes.
        const QList<DashboardCard> list = cards(1, 10);
        QSet<QString> seen;
        const DashboardRandomIndex random = seeded(7);
        // Each round takes two of nine cards, so one given card is missed in all 400 rounds with a
        // chance of (7/9)^400, practically nothing. The fixed seed makes the outcome the same on
        // each run.
        for (int round = 0; round < 400; ++round) {
            const QStringList row = ids(pickDashboardCards(list, {}, 9, 3, random));
            QCOMPARE(row.size(), 3);
            QCOMPARE(row.first(), u"setup.0"_qs);
            QVERIFY(row.at(1) != row.at(2));
            seen.insert(row.at(1));
            seen.insert(row.at(2));
        }
        // The window covers feature.0 to feature.8; feature.9 is the tenth of the other cards and
        // falls just outside it.
        QVERIFY(!seen.contains(u"feature.9"_qs));
        // Every card of the window can come: the shuffle is not stuck.
        QCOMPARE(seen.size(), 9);
    }

    void pickPrefersFreshCards()
    {
        const QList<DashboardCard> list = cards(1, 10);
        // Two fresh cards for two places: exactly those two.
        QSet<QString> shown;
        // Marks feature.0 to feature.6 as shown. feature.9 is fresh too but must not come, which
        // proves that the window is cut before the fresh cards are looked for.
        for (int i = 0; i < 7; ++i)
            shown.insert(u"feature.%1"_qs.arg(i));
        const DashboardRandomIndex random = seeded(3);
        for (int round = 0; round < 50; ++round) {
            // mid(1) drops the setup card at the front. The rest is sorted because the shuffle may
            // give the two cards in either order.
            QStringList row = ids(pickDashboardCards(list, shown, 9, 3, random)).mid(1);
            row.sort();
            QCOMPARE(row, (QStringList {u"feature.7"_qs, u"feature.8"_qs}));
        }
        // Eight of nine shown before: one fresh card for two places, so both
        // come from all nine and a card shown before returns.
        shown.insert(u"feature.7"_qs);
        bool returned = false;
        QSet<QString> seen;
        for (int round = 0; round < 200; ++round) {
            const QStringList row = ids(pickDashboardCards(list, shown, 9, 3, random)).mid(1);
            QCOMPARE(row.size(), 2);
            for (const QString &id : row) {
                // Too few fresh cards widen the choice to shown ones inside the window, never to
                // cards beyond it.
                QVERIFY(id != u"feature.9"_qs);
                seen.insert(id);
                returned = returned || shown.contains(id);
            }
        }
        QVERIFY(returned);
        QCOMPARE(seen.size(), 9);
    }

    void pickShufflesFromTheFront()
    {
        // The partner of place i is drawn from [i, n): with draws of the
        // last index every place swaps with the end.
        const QList<DashboardCard> pool = cards(0, 4);
        // Traced from 0 1 2 3: place 0 swaps with index 3 and gives 3 1 2 0, place 1 swaps with
        // index 3 and gives 3 0 2 1, place 2 swaps with index 3 and gives 3 0 1 2.
        const DashboardRandomIndex last = [](qsizetype bound) { return bound - 1; };
        QCOMPARE(
                ids(pickFreshCards(pool, 4, {}, last)),
                (QStringList {u"feature.3"_qs, u"feature.0"_qs, u"feature.1"_qs, u"feature.2"_qs}));
        // A draw of 0 pairs each place with itself, so the result is the start of the pool in its
        // own order. Other tests use this to switch shuffling off.
        QCOMPARE(ids(pickFreshCards(pool, 2, {}, [](qsizetype) { return 0; })),
                 (QStringList {u"feature.0"_qs, u"feature.1"_qs}));
        QVERIFY(pickFreshCards(pool, 0, {}).isEmpty());
        QCOMPARE(pickFreshCards({}, 2, {}).size(), 0);
    }

    // ---- The store.

    void storeWritesSortedTidyList()
    {
        DismissedCardStore store(*m_defaults);
        // A key that was never written reads as no dismissed cards.
        QVERIFY(store.dismissedIDs().isEmpty());
        store.dismiss(u"setup.slack"_qs);
        store.dismiss(u"feature.buildAgent"_qs);
        // The ids were dismissed in the opposite order. The stored text is sorted and joined by
        // commas without blanks, so it depends on the set of ids alone.
        QCOMPARE(m_defaults->string(u"dashboard.dismissedCards"_qs),
                 std::optional<QString>(u"feature.buildAgent,setup.slack"_qs));
        // Dismissing one already there changes nothing.
        store.dismiss(u"setup.slack"_qs);
        QCOMPARE(m_defaults->string(u"dashboard.dismissedCards"_qs),
                 std::optional<QString>(u"feature.buildAgent,setup.slack"_qs));
    }

    void storeReadsUntidyValues_data()
    {
        // The column is a QVariant so that rows can store values that aren't text. The expected
        // lists are written sorted, as the body sorts what it reads.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty pieces") << QVariant(u",,setup.slack,,feature.skillStore,"_qs)
                                      << QStringList {u"feature.skillStore"_qs, u"setup.slack"_qs};
        // Pieces aren't trimmed: an id with a leading blank stays a different id from setup.slack.
        QTest::newRow("blanks kept")
                << QVariant(u" setup.slack"_qs) << QStringList {u" setup.slack"_qs};
        QTest::newRow("only commas") << QVariant(u",,,"_qs) << QStringList {};
        QTest::newRow("a list is not a text")
                << QVariant(QStringList {u"setup.slack"_qs}) << QStringList {};
        // A QVariant could turn 12 into text, but the store must not take it for a card with the
        // id "12".
        QTest::newRow("a number") << QVariant(12) << QStringList {};
    }
    void storeReadsUntidyValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        m_defaults->setValue(u"dashboard.dismissedCards"_qs, stored);
        DismissedCardStore store(*m_defaults);
        QStringList read(store.dismissedIDs().begin(), store.dismissedIDs().end());
        // The store hands out a set, which has no fixed order, so the ids are sorted before the
        // comparison.
        read.sort();
        QCOMPARE(read, expected);
    }

    void storeRewritesTidily()
    {
        m_defaults->setValue(u"dashboard.dismissedCards"_qs,
                             u",,setup.slack,,feature.skillStore,"_qs);
        DismissedCardStore store(*m_defaults);
        // One dismissal rewrites the whole value: the two ids read from the untidy text are kept,
        // the empty pieces go, and the new id takes its sorted place.
        store.dismiss(u"capability.swarm"_qs);
        QCOMPARE(m_defaults->string(u"dashboard.dismissedCards"_qs),
                 std::optional<QString>(u"capability.swarm,feature.skillStore,setup.slack"_qs));
    }

    void storeSurvivesRestart()
    {
        // The path is taken now because the object that knows it is destroyed below.
        const QString file = m_defaults->filePath();
        DismissedCardStore(*m_defaults).dismiss(u"setup.slack"_qs);
        // Puts the value on disk before the file is opened again. Dropping the first object then
        // makes sure that the second one reads the file.
        QVERIFY(m_defaults->sync());
        m_defaults.reset();
        platform::Defaults reopened(file);
        QCOMPARE(DismissedCardStore(reopened).dismissedIDs(), QSet<QString> {u"setup.slack"_qs});
    }

    // ---- The engine.

    void engineShowsFirstThreeSetupCards()
    {
        DismissedCardStore store(*m_defaults);
        DashboardSuggestionEngine engine(cards(5, 4), store, seeded(1));
        // The engine picks nothing when it is built; the row and the setup list stay empty until
        // the first refresh.
        QVERIFY(engine.visibleCards().isEmpty());
        QVERIFY(!engine.hasMoreSetupCards());
        engine.refresh();
        // Five setup cards fill all three places, so none of the four feature cards is picked,
        // whatever the seed.
        QCOMPARE(ids(engine.visibleCards()),
                 (QStringList {u"setup.0"_qs, u"setup.1"_qs, u"setup.2"_qs}));
        QCOMPARE(engine.setupCards().size(), 5);
        // The properties give the same cards as their tiles show them.
        const auto rowIDs = [&](const char *name) {
            QStringList out;
            for (const DashboardCardRow &row :
                 engine.property(name).value<QList<DashboardCardRow>>())
                out << row.id;
            return out;
        };
        QCOMPARE(rowIDs("visibleCards"), ids(engine.visibleCards()));
        QCOMPARE(rowIDs("setupCards"), ids(engine.setupCards()));
        QVERIFY(engine.hasMoreSetupCards());
        // Expanded: the others after the row, none twice.
        QCOMPARE(ids(engine.shownCards(true)),
                 (QStringList {u"setup.0"_qs, u"setup.1"_qs, u"setup.2"_qs, u"setup.3"_qs,
                               u"setup.4"_qs}));
        QCOMPARE(ids(engine.shownCards(false)), ids(engine.visibleCards()));
    }

    void engineOrdersByPriorityThenCatalogue()
    {
        DismissedCardStore store(*m_defaults);
        bool hidden = false;
        // Sorted by priority this gives setup.c (100), feature.b and feature.d (60 each), then
        // capability.a (40). The two equal ones keep their order from this list. One setup card
        // leaves two places, so capability.a is left out.
        QList<DashboardCard> list {
                card(u"capability.a"_qs, DashboardCard::Kind::capability, 40),
                card(u"feature.b"_qs, DashboardCard::Kind::feature, 60),
                card(u"setup.c"_qs, DashboardCard::Kind::setup, 100, [&hidden] { return !hidden; }),
                card(u"feature.d"_qs, DashboardCard::Kind::feature, 60),
        };
        // No shuffling: the pool's order shows.
        DashboardSuggestionEngine engine(list, store, [](qsizetype) { return 0; });
        engine.refresh();
        QCOMPARE(ids(engine.visibleCards()),
                 (QStringList {u"setup.c"_qs, u"feature.b"_qs, u"feature.d"_qs}));
        QVERIFY(!engine.hasMoreSetupCards());
        // The next refresh prefers cards that were not in the row: only one
        // is fresh for two places, so all three are drawn from.
        engine.refresh();
        QCOMPARE(engine.visibleCards().size(), 3);
        // The predicate reads this flag by reference, and the change takes effect at the next
        // refresh. The three other cards then fill the row by themselves.
        hidden = true;
        engine.refresh();
        QVERIFY(engine.setupCards().isEmpty());
        QCOMPARE(engine.visibleCards().size(), 3);
    }

    void engineRotatesFreshPicks()
    {
        DismissedCardStore store(*m_defaults);
        DashboardSuggestionEngine engine(cards(1, 6), store, seeded(11));
        engine.refresh();
        // The ids are copied because the next refresh replaces the row. Two of the six feature
        // cards are used now, which leaves four fresh ones for two places, so no repeat is
        // allowed.
        const QSet<QString> first {engine.visibleCards().at(1).id, engine.visibleCards().at(2).id};
        engine.refresh();
        QCOMPARE(engine.visibleCards().first().id, u"setup.0"_qs);
        for (int i = 1; i < 3; ++i)
            QVERIFY(!first.contains(engine.visibleCards().at(i).id));
    }

    void engineNeverShowsDismissedCards()
    {
        DismissedCardStore store(*m_defaults);
        int predicateCalls = 0;
        QList<DashboardCard> list = cards(4, 0);
        list[1].isVisible = [&predicateCalls] {
            ++predicateCalls;
            return true;
        };
        DashboardSuggestionEngine engine(list, store, seeded(2));
        // Attached before the first refresh, so the two signals expected below are one from
        // refresh() and one from dismiss().
        QSignalSpy changes(&engine, &DashboardSuggestionEngine::cardsChanged);
        engine.refresh();
        // One refresh asks a predicate exactly once.
        QCOMPARE(predicateCalls, 1);
        engine.dismiss(u"setup.1"_qs);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(ids(engine.setupCards()),
                 (QStringList {u"setup.0"_qs, u"setup.2"_qs, u"setup.3"_qs}));
        QVERIFY(!ids(engine.visibleCards()).contains(u"setup.1"_qs));
        // A dismissed card's predicate is not asked.
        QCOMPARE(predicateCalls, 1);
        // Letter case counts: "setup.wecom" does not dismiss "setup.weCom".
        m_defaults->setValue(u"dashboard.dismissedCards"_qs, u"setup.wecom"_qs);
        DashboardSuggestionEngine other({card(u"setup.weCom"_qs, DashboardCard::Kind::setup)},
                                        store);
        other.refresh();
        QCOMPARE(ids(other.visibleCards()), QStringList {u"setup.weCom"_qs});
    }

    void engineWithFewCards()
    {
        DismissedCardStore store(*m_defaults);
        // No random source is passed here, so the engine's default one is used.
        DashboardSuggestionEngine none({}, store);
        none.refresh();
        QVERIFY(none.visibleCards().isEmpty());
        QVERIFY(!none.hasMoreSetupCards());
        DashboardSuggestionEngine two(cards(0, 2), store);
        two.refresh();
        // With fewer cards than places the row is just shorter; nothing is repeated to fill it.
        QCOMPARE(two.visibleCards().size(), 2);
    }

    void cardRowCarriesBadgeAndIcon()
    {
        DashboardCard c = card(u"setup.x"_qs, DashboardCard::Kind::setup);
        c.icon = DashboardCard::CardIcon::sfSymbol(u"brain"_qs, DashboardCard::Tint::brand);
        c.staticBadge = DashboardCard::Badge::beta;
        // The row is a value made from the card at this moment, so it has to be made again after
        // each change to the card below.
        DashboardCardRow view = DashboardSuggestionEngine::cardRow(c);
        QCOMPARE(view.tint, u"brand"_qs);
        QCOMPARE(view.badge, u"beta"_qs);
        QCOMPARE(view.hasSubtitle, false);
        // The provider's badge wins while it gives one.
        c.badgeProvider = [] { return std::optional(DashboardCard::Badge::needsSetup); };
        // The static badge is still beta, so needsSetup can only come from the provider.
        view = DashboardSuggestionEngine::cardRow(c);
        QCOMPARE(view.badge, u"needsSetup"_qs);
        c.icon = DashboardCard::CardIcon::asset(u"SlackIcon"_qs);
        view = DashboardSuggestionEngine::cardRow(c);
        QCOMPARE(view.iconKind, u"asset"_qs);
        QVERIFY(view.iconUrl.endsWith(u"SlackIcon.svg"_qs));
    }
};

// Runs without a display. The moc output is included after the class because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestDashboardSuggestions)
#include "tst_dashboard_suggestions.moc"
