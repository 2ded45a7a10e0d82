// The default agent's profile from the string tables: every value in all
// three languages, the example conversations' shape, missing keys and a
// language without a table, one build under concurrent first access; and the
// summary strip's six counts over the agent items with and without the
// default agent's loaded capacity.

#include "app/agents/list/AgentWorkforceSummary.h"
#include "app/agents/list/DefaultAgentProfile.h"
#include "app/shell/AppSetup.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <latch>
#include <thread>
#include <vector>

using namespace vantor;
using namespace vantor::app;
using AgentItem = AgentWorkforceSummary::AgentItem;
using Agents = QList<AgentItem>;
using Capacity = std::optional<AgentDefaultCapacity>;

namespace {

// Tests the default agent's fixed texts, which are stored with one value per language, and the
// summing of agent items into six counts. complete() holds a text against this list, so the list
// decides what counts as fully translated. Installed changes the application's translators for one
// scope, to show which lookups depend on the installed language and which do not. The concurrent
// case has to stay the first slot: QtTest runs slots in declaration order, and a later one would
// find the shared data already built.
const QStringList kLanguages {u"en"_qs, u"ja"_qs, u"zh-Hans"_qs};

// Builds an item for the summary rows. One text serves as id, name and display name, since the
// rows vary just the numbers and flags: (4, 1, true) means four skills, one command and a memory.
AgentItem named(const QString &id, qint64 skills, qint64 commands, bool memory,
                bool builtin = false)
{
    AgentItem item;
    item.id = id;
    item.name = id;
    item.displayName = id;
    item.skillCount = skills;
    item.commandCount = commands;
    item.hasMemory = memory;
    item.isBuiltin = builtin;
    return item;
}

// Every language, with distinct texts: a table that lacks the key, or
// answers with the English text, shows here.
bool complete(const LocalizedString &text)
{
    // Compared as sets, so key order does not matter, while a missing language and an extra one
    // both fail.
    const QStringList keys = text.values.keys();
    if (QSet<QString>(keys.begin(), keys.end())
        != QSet<QString>(kLanguages.begin(), kLanguages.end()))
        return false;
    const QStringList values = text.values.values();
    // If the Japanese entry had fallen back to the English text, the set would hold two values.
    // The 3 is the length of kLanguages and has to change with it.
    return QSet<QString>(values.begin(), values.end()).size() == 3;
}

// Installs one language's table for a scope, as the application does.
class Installed
{
public:
    // The translators that installTranslations() adds are found by comparing the application's
    // children before and after the call, which relies on their being made children of the
    // application.
    explicit Installed(const QString &language)
    {
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        installTranslations(app, {language});
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t))
                m_added.append(t);
        }
    }
    // Removes just what the constructor added; translators installed earlier stay. Each is taken
    // out of use before it is deleted, and deletion also drops it from the application's children.
    ~Installed()
    {
        for (QTranslator *t : std::as_const(m_added)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

private:
    QList<QTranslator *> m_added;
};

} // namespace

// No table is installed for the class as a whole: a case that needs an installed language creates
// an Installed for its own scope.
class TestDefaultAgentProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void concurrentFirstAccess()
    {
        constexpr int threads = 8;
        // Holds each thread until all eight have arrived, so their first calls fall together.
        // Without it an early thread could finish the build before the last one had started.
        std::latch start(threads);
        // Sized beforehand with one element per thread, so the threads write to separate places
        // and need no lock.
        std::vector<std::vector<const void *>> seen(threads);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            // i is captured by value, as the loop goes on changing it while the threads run.
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = {&DefaultAgentProfile::examples(), &DefaultAgentProfile::guidePrompts(),
                           &DefaultAgentProfile::category(),
                           &DefaultAgentProfile::profileDescription()};
            });
        }
        // All threads are joined before the first QVERIFY. A failed check returns from the
        // function, and destroying a thread that is still joinable ends the program.
        for (std::thread &worker : workers)
            worker.join();
        // Addresses are compared, not contents: equal ones mean that each thread was handed the
        // same four objects, not copies from a second build.
        for (int i = 1; i < threads; ++i)
            QVERIFY(seen[i] == seen[0]);
    }

    void categoryAndDescription()
    {
        // The code is a single string for all languages; the label is the part that is translated.
        QCOMPARE(DefaultAgentProfile::category().code, u"general"_qs);
        QVERIFY(complete(DefaultAgentProfile::category().label));
        QCOMPARE(DefaultAgentProfile::category().label.values.value(u"en"_qs), u"General"_qs);
        QVERIFY(complete(DefaultAgentProfile::profileDescription()));
    }

    void guidePrompts()
    {
        const QList<GuidePrompt> &guides = DefaultAgentProfile::guidePrompts();
        QCOMPARE(guides.size(), 4);
        // The first and last entries pin the numbering: keys count from 1 and the list from 0, so
        // guides[3] is Guide.4.
        QCOMPARE(guides[0].title,
                 DefaultAgentProfile::localizedString("Agent.Default.Guide.1.Title"));
        QCOMPARE(guides[3].prompt,
                 DefaultAgentProfile::localizedString("Agent.Default.Guide.4.Prompt"));
        QCOMPARE(guides[0].title.values.value(u"en"_qs), u"Research a market"_qs);
        for (const GuidePrompt &guide : guides) {
            QVERIFY(complete(guide.title));
            QVERIFY(complete(guide.prompt));
        }
    }

    void exampleConversations()
    {
        const QList<AgentExample> &examples = DefaultAgentProfile::examples();
        QCOMPARE(examples.size(), 2);
        for (const AgentExample &example : examples) {
            // These fields are optional, so each is tested before it is dereferenced.
            QVERIFY(example.title && complete(*example.title));
            QCOMPARE(example.turns.size(), 2);
            // An example is one question and one answer. The user's turn carries plain text and
            // the assistant's markdown, and the other field stays unset.
            const ExampleTurn &ask = example.turns[0];
            const ExampleTurn &answer = example.turns[1];
            QCOMPARE(ask.knownRole(), std::optional(ExampleTurn::KnownRole::user));
            QVERIFY(ask.text && complete(*ask.text));
            QVERIFY(!ask.markdown);
            QVERIFY(!ask.toolRuns);
            QCOMPARE(answer.knownRole(), std::optional(ExampleTurn::KnownRole::assistant));
            QVERIFY(!answer.text);
            QVERIFY(answer.markdown && complete(*answer.markdown));
        }
        // The first answer has one tool run; the second has its list unset, not empty.
        const auto &runs = examples[0].turns[1].toolRuns;
        QVERIFY(runs);
        QCOMPARE(runs->size(), 1);
        QCOMPARE(runs->first().tool, u"gmail"_qs);
        QVERIFY(complete(runs->first().summary));
        QVERIFY(!examples[1].turns[1].toolRuns);
    }

    // The page shows the language of the moment from the stored texts.
    void resolvesForTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::newRow("ja_JP") << u"ja_JP"_qs << u"ja"_qs;
        // The locale names a territory but no script, so resolving it has to go from China to
        // simplified Chinese to find the key.
        QTest::newRow("zh_CN reaches zh-Hans") << u"zh_CN"_qs << u"zh-Hans"_qs;
        QTest::newRow("en_GB") << u"en_GB"_qs << u"en"_qs;
        // No French text is stored; the result must be the English one, not an empty string.
        QTest::newRow("fr falls back to en") << u"fr_FR"_qs << u"en"_qs;
    }

    void resolvesForTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        const LocalizedString &description = DefaultAgentProfile::profileDescription();
        QCOMPARE(description.resolved(QLocale(locale)), description.values.value(language));
    }

    // A key no table has: no entry at all, not the key as text, whatever
    // language is installed.
    void missingKeyIsEmpty()
    {
        QCOMPARE(DefaultAgentProfile::localizedString("Agent.Default.NotInAnyTable").values.size(),
                 0);
        // Checked again with a table installed, since a lookup that goes through the application's
        // translators could then answer differently.
        const Installed japanese(u"ja"_qs);
        QCOMPARE(DefaultAgentProfile::localizedString("Agent.Default.NotInAnyTable").values.size(),
                 0);
    }

    // Each language reads its own table, whichever is installed; a language
    // without one reads the installed language, and the key where that
    // lacks it too.
    void promptsTextPerLanguage()
    {
        // Japanese and not English is installed, so a text from the installed table cannot be
        // mistaken for one read from the English table.
        const Installed japanese(u"ja"_qs);
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.Category", u"en"_qs),
                 u"General"_qs);
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.Category", u"zh-Hans"_qs),
                 u"通用"_qs);
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.Category", u"ja"_qs), u"汎用"_qs);
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.Category", u"de"_qs), u"汎用"_qs);
        // With neither table knowing the key, the key itself comes back. localizedString() differs
        // here: it leaves the entry out.
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.NotInAnyTable", u"de"_qs),
                 u"Agent.Default.NotInAnyTable"_qs);
        QCOMPARE(DefaultAgentProfile::promptsText("Agent.Default.NotInAnyTable", u"ja"_qs),
                 u"Agent.Default.NotInAnyTable"_qs);
    }

    void workforceSummary_data()
    {
        QTest::addColumn<Agents>("agents");
        QTest::addColumn<Capacity>("capacity");
        // The order is total, official, custom, skills, commands and agents with memory; the test
        // builds its list in the same order.
        QTest::addColumn<QList<qint64>>("counts");
        const AgentItem def = AgentItem::defaultAgent();
        const AgentDefaultCapacity loaded {5, 2, true};
        QTest::newRow("empty") << Agents {} << Capacity() << QList<qint64> {0, 0, 0, 0, 0, 0};
        QTest::newRow("empty with a capacity")
                << Agents {} << Capacity(loaded) << QList<qint64> {0, 0, 0, 0, 0, 0};
        // Before its capacity is loaded the default agent already counts as an agent and as
        // official, and adds nothing to the last three counts.
        QTest::newRow("default, capacity not loaded yet")
                << Agents {def} << Capacity() << QList<qint64> {1, 1, 0, 0, 0, 0};
        QTest::newRow("default with its capacity")
                << Agents {def} << Capacity(loaded) << QList<qint64> {1, 1, 0, 5, 2, 1};
        QTest::newRow("default without memory")
                << Agents {def} << Capacity(AgentDefaultCapacity {3, 0, false})
                << QList<qint64> {1, 1, 0, 3, 0, 0};
        // The capacity belongs to the default agent, so its 5 skills and 2 commands must not be
        // added when that agent is not in the list.
        QTest::newRow("no default item: capacity ignored")
                << Agents {named(u"writer"_qs, 4, 1, true)} << Capacity(loaded)
                << QList<qint64> {1, 0, 1, 4, 1, 1};
        // Skills are 5 + 7 + 2 = 14, commands 2 + 3 + 0 = 5, and two of the three have a memory.
        // The default agent and researcher are official, writer is custom.
        QTest::newRow("built-in counts as official, and its counts")
                << Agents {def, named(u"researcher"_qs, 7, 3, true, true),
                           named(u"writer"_qs, 2, 0, false)}
                << Capacity(loaded) << QList<qint64> {3, 2, 1, 14, 5, 2};
        QTest::newRow("custom agents only")
                << Agents {named(u"a"_qs, 1, 1, false), named(u"b"_qs, 0, 2, true)} << Capacity()
                << QList<qint64> {2, 0, 2, 1, 3, 1};
    }

    void workforceSummary()
    {
        QFETCH(Agents, agents);
        QFETCH(Capacity, capacity);
        QFETCH(QList<qint64>, counts);
        const AgentWorkforceSummary summary = AgentWorkforceSummary::from(agents, capacity);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QList<qint64> {summary.totalAgents, summary.officialAgents, summary.customAgents,
                                 summary.totalSkills, summary.totalCommands,
                                 summary.agentsWithMemory}),
                 counts);
    }
};

int main(int argc, char **argv)
{
    // main() is written out so that this runs before the application object exists. A
    // QCoreApplication is enough, as nothing here opens a window.
    vantor::app::setApplicationIdentity();
    QCoreApplication app(argc, argv);
    TestDefaultAgentProfile test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_default_agent_profile.moc"
