// The built-in prompt catalogue: the pools' shape and order, the combined
// list, the capabilities' raw values, the prompt bodies' commands and
// sources, the agent, skill and schedule templates, the seed prompts and
// skill examples, the skill comparison prompt, one build under concurrent
// first access, and the texts in each of the three languages.

#include "app/shell/AppSetup.h"
#include "core/SuggestionPrompts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <latch>
#include <thread>
#include <vector>

using namespace vantor::SuggestionPrompts;

namespace {

// What the tests expect of one capability's pool, so that pool checks can run as a loop over a
// table.
struct PoolCase
{
    // A function and not a list, because the lists are built on first use and the table must not
    // trigger that before the concurrency test runs.
    const QList<Suggestion> &(*accessor)();
    Capability capability;
    // Ids spell the capability in lower case, as in "deepresearch", while keys write
    // "DeepResearch". Neither need match the raw value "deepResearch", so each spelling is listed.
    const char *idSegment;
    const char *keySegment;
    qsizetype size;
};

// The order matters: it must equal that of allCapabilities(), and the pools joined in this order
// must give the combined list. The sizes add up to 38.
const PoolCase kPools[] = {
        {schedulePool, Capability::schedule, "schedule", "Schedule", 3},
        {browserPool, Capability::browser, "browser", "Browser", 5},
        {dataPool, Capability::data, "data", "Data", 6},
        {writingPool, Capability::writing, "writing", "Writing", 5},
        {deepResearchPool, Capability::deepResearch, "deepresearch", "DeepResearch", 6},
        {swarmPool, Capability::swarm, "swarm", "Swarm", 4},
        {computerControlPool, Capability::computerControl, "computercontrol", "ComputerControl", 3},
        {localFilesPool, Capability::localFiles, "localfiles", "LocalFiles", 6},
};

// Every text of the catalogue.
QList<LocalizedText> allTexts()
{
    // Adding the two lists makes a new one, so the appends below do not touch the catalogue's own
    // lists. With the sizes checked in this test the result holds 137 texts.
    QList<LocalizedText> texts = placeholders() + scheduleExamples();
    for (const Suggestion &suggestion : allPoolPrompts())
        texts << suggestion.title << suggestion.prompt;
    for (const AgentTemplate &t : agentTemplates())
        texts << t.displayName << t.summary << t.systemPrompt;
    for (const SkillTemplate &t : skillTemplates())
        texts << t.displayName << t.summary << t.skillDescription << t.prompt;
    for (const ScheduleTemplate &t : scheduleTemplates())
        texts << t.label << t.prompt;
    // The skill examples are a list of their own and are appended entry by entry. The two
    // comparison prompts are left out, since they have no English default to compare with.
    texts << agentSeedPrompt() << skillSeedPrompt() << skillExamples();
    return texts;
}

// Works for any entry type whose id fits a QStringList, which lets the template tests compare ids
// and order in one step.
template<typename T>
QStringList idsOf(const QList<T> &list)
{
    QStringList ids;
    for (const T &entry : list)
        ids.append(entry.id);
    return ids;
}

// Looks an id up by walking the combined list and returns a reference into it, not a copy. An
// unknown id is a mistake in the test itself, so it aborts the run instead of returning something
// made up.
const Suggestion &entry(const QString &id)
{
    for (const Suggestion &suggestion : allPoolPrompts()) {
        if (suggestion.id == id)
            return suggestion;
    }
    // qFatal does not return, so no value is needed after it.
    qFatal("no suggestion %s", qPrintable(id));
}

// Installs the tables for `language` on top of English for one scope.
class Language
{
public:
    // The translators are found by comparing the application's children before and after the call,
    // since installTranslations() returns the name it loaded and not the objects.
    explicit Language(const QString &language)
    {
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        // The result can differ from the request: "zh-Hans" loads "zh_CN" and "fr" ends up with
        // "en".
        m_loaded = vantor::app::installTranslations(app, {language});
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            // Translators that were there before belong to somebody else and must outlive this
            // object.
            if (!before.contains(t))
                m_added.append(t);
        }
    }
    // Takes back just what the constructor added, so later tests start without tables. The object
    // owns these translators: use it as a local and do not copy it, or both copies would delete
    // them.
    ~Language()
    {
        for (QTranslator *t : std::as_const(m_added)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    QString loaded() const { return m_loaded; }

private:
    QString m_loaded;
    QList<QTranslator *> m_added;
};

} // namespace

// Qt Test runs the slots in the order they are declared. That matters for the first one, so new
// slots go after it.
class TestSuggestionPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, while nothing is built yet: threads reaching the lists at once,
    // some through the combined list and some through single pools, all see
    // the one list of each that was built.
    void concurrentFirstAccess()
    {
        constexpr int threads = 8;
        // Threads start at different times. The latch holds each one until the eighth arrives, so
        // that they reach the unbuilt lists close together.
        std::latch start(threads);
        // The vectors get their full size before any thread starts, and each thread writes at its
        // own index, so no lock is needed.
        std::vector<const QList<Suggestion> *> combined(threads);
        std::vector<std::vector<const QList<Suggestion> *>> pools(threads);
        std::vector<const QList<LocalizedText> *> hints(threads);
        std::vector<std::vector<const void *>> templates(threads);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            // The index is captured by value because the loop moves on while the thread runs.
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                // Even threads ask for the combined list before the single pools and odd ones
                // after, so its build meets pool builds from both sides.
                if (i % 2 == 0)
                    combined[i] = &allPoolPrompts();
                for (const PoolCase &pool : kPools)
                    pools[i].push_back(&pool.accessor());
                hints[i] = &placeholders();
                // Addresses are kept as plain pointers because the six objects differ in type and
                // just their identity is compared.
                templates[i] = {&agentTemplates(),  &skillTemplates(),  &scheduleTemplates(),
                                &agentSeedPrompt(), &skillSeedPrompt(), &skillExamples()};
                if (i % 2 == 1)
                    combined[i] = &allPoolPrompts();
            });
        }
        // Joining comes before the reads below, so the results of the threads are complete and
        // visible here.
        for (std::thread &worker : workers)
            worker.join();
        for (int i = 1; i < threads; ++i) {
            // Compares addresses, not contents: two equal lists built by two threads would fail.
            QCOMPARE(combined[i], combined[0]);
            QCOMPARE(pools[i], pools[0]);
            QCOMPARE(hints[i], hints[0]);
            QVERIFY(templates[i] == templates[0]);
        }
        // The sizes are read after the race, so a list filled twice would show here as well.
        QCOMPARE(combined[0]->size(), 38);
        QCOMPARE(hints[0]->size(), 8);
        QCOMPARE(agentTemplates().size(), 5);
        QCOMPARE(skillTemplates().size(), 5);
        QCOMPARE(scheduleTemplates().size(), 5);
        QCOMPARE(skillExamples().size(), 3);
    }

    void poolsInCapabilityOrder()
    {
        // Compared first so that the loop can index kPools by the same position.
        QCOMPARE(allCapabilities().size(), qsizetype(std::size(kPools)));
        for (qsizetype i = 0; i < allCapabilities().size(); ++i)
            QCOMPARE(allCapabilities()[i], kPools[i].capability);

        QList<Suggestion> concatenated;
        for (const PoolCase &pool : kPools) {
            const QList<Suggestion> &entries = pool.accessor();
            QCOMPARE(entries.size(), pool.size);
            // For deep research this gives "promptpool.deepresearch.", and the key prefix below
            // gives "PromptPool.DeepResearch.".
            const QString idPrefix = u"promptpool."_qs + QLatin1StringView(pool.idSegment) + u'.';
            const QByteArray keyPrefix = QByteArray("PromptPool.") + pool.keySegment + '.';
            for (const Suggestion &suggestion : entries) {
                QVERIFY2(suggestion.id.startsWith(idPrefix), qPrintable(suggestion.id));
                // Pool entries are plain prompts to send. The icons, subtitle, connection and
                // badge of the shared type stay unset for them.
                QVERIFY(suggestion.icon.isEmpty());
                QVERIFY(suggestion.additionalIcons.isEmpty());
                QVERIFY(!suggestion.subtitle);
                QCOMPARE(suggestion.action, SuggestionAction::sendPrompt);
                QVERIFY(!suggestion.connectionID);
                QCOMPARE(suggestion.capability, std::optional(pool.capability));
                QVERIFY(!suggestion.betaBadge);
                // One key stem for both texts.
                QVERIFY(suggestion.title.key.startsWith(keyPrefix));
                QVERIFY(suggestion.title.key.endsWith(".Title"));
                // Cutting the 5 letters of "Title" leaves the stem with its dot, so
                // "PromptPool.Schedule.DailyJapanEc830Am.Title" must pair with the same stem
                // ending in ".Prompt".
                QCOMPARE(suggestion.prompt.key,
                         QByteArray(suggestion.title.key.chopped(5) + "Prompt"));
                QVERIFY(!suggestion.title.englishDefault.isEmpty());
                QVERIFY(!suggestion.prompt.englishDefault.isEmpty());
            }
            concatenated += entries;
        }
        // Compares entry by entry, so a pool missing from the combined list, doubled in it or out
        // of order fails here.
        QCOMPARE(allPoolPrompts(), concatenated);
    }

    void combinedList()
    {
        const QList<Suggestion> &all = allPoolPrompts();
        QCOMPARE(all.size(), 38);
        QCOMPARE(all.first().id, u"promptpool.schedule.daily-japan-ec-830am"_qs);
        QCOMPARE(all.last().id, u"promptpool.localfiles.oldapps"_qs);
        // The three schedule entries come first, so the five browser entries start at index 3.
        QCOMPARE(all.mid(3, 5), browserPool());
        QSet<QString> ids;
        QSet<QByteArray> keys;
        // Sets drop duplicates, so their sizes equal the number of entries just when nothing
        // repeats. Each entry brings one id and two keys, which makes 38 ids and 76 keys.
        for (const Suggestion &suggestion : all) {
            ids.insert(suggestion.id);
            keys << suggestion.title.key << suggestion.prompt.key;
        }
        QCOMPARE(ids.size(), all.size());
        QCOMPARE(keys.size(), 2 * all.size());
        // Key stems are their own, not derived from the ids.
        QCOMPARE(all.first().title.key, QByteArray("PromptPool.Schedule.DailyJapanEc830Am.Title"));
        QCOMPARE(entry(u"promptpool.localfiles.largestfiles"_qs).prompt.key,
                 QByteArray("PromptPool.LocalFiles.LargestFiles.Prompt"));
    }

    // Raw values are matched whole and with their case. The rows without a capability are near
    // misses that a looser comparison would let through.
    void capabilityRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<Capability>>("capability");
        QTest::newRow("schedule") << u"schedule"_qs << std::optional(Capability::schedule);
        QTest::newRow("computerControl")
                << u"computerControl"_qs << std::optional(Capability::computerControl);
        QTest::newRow("deepResearch")
                << u"deepResearch"_qs << std::optional(Capability::deepResearch);
        QTest::newRow("localFiles") << u"localFiles"_qs << std::optional(Capability::localFiles);
        QTest::newRow("prefix") << u"computer"_qs << std::optional<Capability>();
        // The spelling used inside ids is not the raw value, which has a capital R.
        QTest::newRow("id segment") << u"deepresearch"_qs << std::optional<Capability>();
        QTest::newRow("key segment") << u"Schedule"_qs << std::optional<Capability>();
        QTest::newRow("padded") << u" swarm"_qs << std::optional<Capability>();
        QTest::newRow("empty") << QString() << std::optional<Capability>();
    }

    void capabilityRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<Capability>, capability);
        QCOMPARE(capabilityFromRaw(raw), capability);
        // The way back is checked for known values alone, since an unknown string has no
        // capability to convert.
        if (capability)
            QCOMPARE(rawValue(*capability), raw);
    }

    void capabilitiesRoundTripAndHash()
    {
        // A capability that hashed or compared wrongly would be lost or doubled here, and the set
        // would not hold eight.
        QSet<Capability> seen;
        for (Capability capability : allCapabilities()) {
            QCOMPARE(capabilityFromRaw(rawValue(capability)), std::optional(capability));
            seen.insert(capability);
        }
        QCOMPARE(seen.size(), 8);
        QCOMPARE(allCapabilities().first(), Capability::schedule);
        QCOMPARE(allCapabilities().last(), Capability::localFiles);
        // Three entries that remain three show that no two actions compare equal.
        const QSet<SuggestionAction> actions {SuggestionAction::sendPrompt,
                                              SuggestionAction::openClaudeImport,
                                              SuggestionAction::openEpisodicMemory};
        QCOMPARE(actions.size(), 3);
    }

    void placeholdersAndScheduleExamples()
    {
        QCOMPARE(placeholders().size(), 8);
        // The number in a key is the entry's position, from Placeholder.0 to Placeholder.7.
        // Inserting or moving an entry therefore means renumbering the keys here and in the
        // translation tables.
        for (qsizetype i = 0; i < placeholders().size(); ++i)
            QCOMPARE(placeholders()[i].key, QByteArray("Placeholder." + QByteArray::number(i)));
        QCOMPARE(placeholders().first().englishDefault,
                 u"Summarize the latest e-commerce news every morning at 8am"_qs);
        QCOMPARE(placeholders().last().englishDefault,
                 u"Translate this product description to English"_qs);

        QCOMPARE(scheduleExamples().size(), 3);
        // Same numbering rule as for the placeholders, from 0 to 2.
        for (qsizetype i = 0; i < scheduleExamples().size(); ++i)
            QCOMPARE(scheduleExamples()[i].key,
                     QByteArray("ScheduleExample." + QByteArray::number(i)));
        QCOMPARE(scheduleExamples().first().englishDefault,
                 u"Summarize the news and send it to me every morning at 8am"_qs);
    }

    void agentTemplateTable()
    {
        // The ids are compared as one list, which fixes their number and order before the loops
        // index the arrays below.
        const QList<AgentTemplate> &list = agentTemplates();
        QCOMPARE(idsOf(list),
                 (QStringList {u"copywriter"_qs, u"competitor-analyst"_qs, u"data-analyst"_qs,
                               u"campaign-planner"_qs, u"customer-voice"_qs}));
        // Key stems do not follow from the ids: "customer-voice" has the stem "Voice". Stems and
        // icons are paired with templates by position, so a new template needs an entry at the
        // same place in both.
        const QByteArrayList stems {"Copywriter", "Competitor", "Data", "Campaign", "Voice"};
        const QStringList icons {u"pencil.and.outline"_qs, u"binoculars"_qs,
                                 u"chart.line.uptrend.xyaxis"_qs, u"calendar.badge.plus"_qs,
                                 u"quote.bubble"_qs};
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QByteArray stem = "AgentTemplate." + stems[i];
            QCOMPARE(list[i].displayName.key, stem + ".Name");
            QCOMPARE(list[i].summary.key, stem + ".Summary");
            QCOMPARE(list[i].systemPrompt.key, stem + ".Prompt");
            QCOMPARE(list[i].iconSystemName, icons[i]);
            // Every system prompt gives the agent its role first.
            QVERIFY2(list[i].systemPrompt.englishDefault.startsWith(u"You are a"),
                     stem.constData());
        }
        // The loop covers keys and icons. These samples pin some wording, so texts swapped between
        // templates are noticed.
        QCOMPARE(list[0].displayName.englishDefault, u"Copy Writer"_qs);
        QCOMPARE(list[4].summary.englishDefault,
                 u"Mines Japanese reviews for patterns to use as LP testimonials"_qs);
        QVERIFY(list[2].systemPrompt.englishDefault.startsWith(
                u"You are a data analyst embedded with a marketing team. Primary sources: "
                u"Heatvane (heatmap, scroll, CVR)"));
    }

    void skillTemplateTable()
    {
        // Built like the agent table, with one more text per entry: the skill's description.
        const QList<SkillTemplate> &list = skillTemplates();
        QCOMPARE(idsOf(list),
                 (QStringList {u"lp-hero-rewrite"_qs, u"weekly-ad-report"_qs,
                               u"competitor-digest"_qs, u"review-miner"_qs,
                               u"launch-email-sequence"_qs}));
        QCOMPARE(list[0].id.size(), 15);
        QCOMPARE(list[0].displayName.englishDefault, u"LP Hero Rewriter"_qs);
        // Shortened by hand as well: "launch-email-sequence" goes with "EmailSequence" and
        // "lp-hero-rewrite" with "LpHero".
        const QByteArrayList stems {"LpHero", "WeeklyAd", "Competitor", "Review", "EmailSequence"};
        const QStringList icons {u"text.redaction"_qs, u"chart.bar.doc.horizontal"_qs,
                                 u"binoculars"_qs, u"quote.bubble"_qs, u"envelope"_qs};
        // The skill name rule: lowercase letters, digits and inner hyphens.
        const QRegularExpression skillName(u"^[a-z0-9](?:[a-z0-9-]*[a-z0-9])?$"_qs);
        // The part of the pattern after the first character is optional, so a single letter would
        // pass, while "a-", "-a" or a capital letter would not.
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QByteArray stem = "SkillTemplate." + stems[i];
            QCOMPARE(list[i].displayName.key, stem + ".Name");
            QCOMPARE(list[i].summary.key, stem + ".Summary");
            QCOMPARE(list[i].skillDescription.key, stem + ".Description");
            QCOMPARE(list[i].prompt.key, stem + ".Prompt");
            QCOMPARE(list[i].iconSystemName, icons[i]);
            QVERIFY2(skillName.match(list[i].id).hasMatch(), qPrintable(list[i].id));
        }
        // The prompts the user hands over speak in the user's voice.
        for (qsizetype i : {1, 2, 3})
            QVERIFY2(list[i].prompt.englishDefault.startsWith(u"I'll "), stems[i].constData());
        QVERIFY(list[4].prompt.englishDefault.startsWith(
                u"I'll give you product or campaign info. Produce a 3-email sequence in Japanese"));
    }

    // The cron column has five fields: minute, hour, day of month, month and weekday. "0 9 * * 1"
    // is Monday at 9:00 and "0 10 1 * *" is the first of each month at 10:00.
    void scheduleTemplateTable_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("keyName");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("cron");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("position");
        QTest::newRow("news") << u"news"_qs << QByteArray("News") << u"Morning News"_qs
                              << u"0 8 * * *"_qs << u"newspaper"_qs << 0;
        QTest::newRow("weekly") << u"weekly"_qs << QByteArray("Weekly") << u"Weekly Report"_qs
                                << u"0 9 * * 1"_qs << u"chart.bar.doc.horizontal"_qs << 1;
        // The key writes "SNS" in capitals, which capitalizing the id would not give, so the key
        // name has a column of its own.
        QTest::newRow("sns") << u"sns"_qs << QByteArray("SNS") << u"Daily SNS Draft"_qs
                             << u"0 17 * * *"_qs << u"bubble.left.and.bubble.right"_qs << 2;
        QTest::newRow("competitor")
                << u"competitor"_qs << QByteArray("Competitor") << u"Competitor Watch"_qs
                << u"0 9 * * 5"_qs << u"binoculars"_qs << 3;
        QTest::newRow("monthly") << u"monthly"_qs << QByteArray("Monthly")
                                 << u"Monthly Ad Summary"_qs << u"0 10 1 * *"_qs << u"calendar"_qs
                                 << 4;
    }

    void scheduleTemplateTable()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, keyName);
        QFETCH(QString, label);
        QFETCH(QString, cron);
        QFETCH(QString, icon);
        const QList<ScheduleTemplate> &list = scheduleTemplates();
        QCOMPARE(list.size(), 5);
        QFETCH(int, position);
        // A missing id gives -1 and fails as well. The comparison ends the test on a mismatch, so
        // the entry read below is the one the row means.
        QCOMPARE(idsOf(list).indexOf(id), qsizetype(position));
        const ScheduleTemplate &entry = list[position];
        QCOMPARE(entry.label.key, "Template." + keyName + ".Label");
        QCOMPARE(entry.prompt.key, "Template." + keyName + ".Prompt");
        QCOMPARE(entry.label.englishDefault, label);
        QCOMPARE(entry.cron, cron);
        // Guards the form of the expression apart from its value: a doubled space would split into
        // more than five parts.
        QCOMPARE(entry.cron.split(u' ').size(), 5);
        QCOMPARE(entry.iconSystemName, icon);
        QVERIFY(!entry.prompt.englishDefault.isEmpty());
    }

    void seedPromptsAndSkillExamples()
    {
        QCOMPARE(agentSeedPrompt().key, QByteArray("AgentSeed.Prompt"));
        // Just the opening is compared, so the rest of the prompt can be reworded without changing
        // the test.
        QVERIFY(agentSeedPrompt().englishDefault.startsWith(
                u"Hi Vantor! Let's build a new agent together."));
        QCOMPARE(skillSeedPrompt().key, QByteArray("SkillSeed.Prompt"));
        QVERIFY(skillSeedPrompt().englishDefault.startsWith(u"Hi Vantor! I do [task] a lot"));
        // Key and text are compared together, and the index in the key must follow the position.
        QCOMPARE(skillExamples(),
                 (QList<LocalizedText> {
                         {"SkillExample.0", u"Rewrite LP hero copy in 3 tones"_qs},
                         {"SkillExample.1", u"Produce a weekly ad performance one-pager"_qs},
                         {"SkillExample.2", u"Extract customer-voice patterns from reviews"_qs}}));
        // The user replaces "[task]" in the chat, so every language keeps it.
        for (const QString &language : {u"ja"_qs, u"zh-Hans"_qs}) {
            // Lives for one turn of the loop, so the Japanese table is gone before the Chinese one
            // is installed.
            const Language installed(language);
            QVERIFY2(skillSeedPrompt().resolved().contains(u"[task]"), qPrintable(language));
            // Without this the check above could pass on the English default, which a missing
            // translation falls back to.
            QVERIFY(skillSeedPrompt().resolved() != skillSeedPrompt().englishDefault);
        }
    }

    // Both forms put their arguments in the given order, as they are: a
    // placeholder typed into an argument stays literal.
    void comparePrompt_data()
    {
        // The marker is a word from that language's text. Finding it shows that the right table
        // answered and not the bare key.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("marker");
        QTest::newRow("en") << u"en"_qs << u"installed"_qs;
        QTest::newRow("ja") << u"ja"_qs << u"インストール済み"_qs;
        QTest::newRow("zh-Hans") << u"zh-Hans"_qs << u"已安装"_qs;
    }

    void comparePrompt()
    {
        QFETCH(QString, language);
        QFETCH(QString, marker);
        // Needed for English too: these prompts have no built-in default and come from a table.
        const Language installed(language);
        // The address has a space written as %20. The prompt must show the local path in readable
        // form, "/home/me/Downloads/brand voice.zip".
        const QString upload = skillComparePrompt(
                u"brand-voice"_qs, QUrl(u"file:///home/me/Downloads/brand%20voice.zip"_qs));
        QVERIFY(upload.contains(marker));
        const qsizetype name = upload.indexOf(u"brand-voice");
        const qsizetype path = upload.indexOf(u"/home/me/Downloads/brand voice.zip");
        // indexOf() gives -1 for text that is not there. With the name at 0 or later, a path
        // beyond it has been found as well.
        QVERIFY(name >= 0);
        QVERIFY(path > name);
        QVERIFY(!upload.contains(u"file:"));
        // Rules out two things at once: an escape left undecoded and a numbered place left
        // unfilled.
        QVERIFY(!upload.contains(u'%'));

        // Each argument carries a place number of its own. Filling the places one after another
        // would turn "weekly-%2" into "weekly-" followed by the description, so they have to be
        // filled in one pass.
        const QString typed = skillComparePrompt(u"weekly-%2"_qs, u"Sums up %1 ads"_qs,
                                                 u"Read the %3 numbers"_qs);
        QVERIFY(typed.contains(marker));
        const qsizetype typedName = typed.indexOf(u"weekly-%2");
        const qsizetype description = typed.indexOf(u"Sums up %1 ads");
        const qsizetype prompt = typed.indexOf(u"Read the %3 numbers");
        // The three arguments must appear unchanged and in the order name, description, prompt.
        QVERIFY(typedName >= 0);
        QVERIFY(description > typedName);
        QVERIFY(prompt > description);

        // An empty description is still the second of three arguments.
        const QString empty = skillComparePrompt(u"a"_qs, QString(), u"the prompt"_qs);
        // If the empty description were skipped, the prompt would move into its place and a %3
        // would be left over.
        QVERIFY(!empty.contains(u'%'));
        QVERIFY(empty.contains(u"the prompt"));
    }

    // These two texts live only in the tables: without one, the key.
    void comparePromptWithoutTable()
    {
        // Relies on no Language object being alive, which holds because each test removes its own
        // when it ends.
        QCOMPARE(skillComparePrompt(u"a"_qs, QUrl(u"file:///tmp/a.zip"_qs)),
                 u"SkillCompare.Prompt"_qs);
        // The overload taking description and prompt has a key of its own, so the two forms are
        // translated separately.
        QCOMPARE(skillComparePrompt(u"a"_qs, u"b"_qs, u"c"_qs),
                 u"SkillCompare.Prompt.ManualCreate"_qs);
    }

    // What the prompts have in common, in every language: the engine
    // commands, the analytics source and the folders stay as they are.
    void promptBodies_data()
    {
        // The empty language means that no table is installed, so the built-in defaults face the
        // same checks as the translations.
        QTest::addColumn<QString>("language");
        QTest::newRow("no table") << QString();
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("ja") << u"ja"_qs;
        QTest::newRow("zh-Hans") << u"zh-Hans"_qs;
    }

    void promptBodies()
    {
        QFETCH(QString, language);
        // Optional so that the first row can go without it. The tables are removed when the slot
        // returns, also when a check fails halfway.
        std::optional<Language> installed;
        if (!language.isEmpty())
            installed.emplace(language);
        const QString research = u"/research quick"_qs;
        // The command is followed either by a space and the topic or by an empty line and the
        // topic. These two openings are the accepted ones.
        const QString researchLine = research + u' ';
        const QString researchBlock = research + u"\n\n";
        for (const Suggestion &suggestion : allPoolPrompts()) {
            const QString prompt = suggestion.prompt.resolved();
            // Keeps the bytes alive for the whole turn of the loop, since id points into them.
            const QByteArray utf8 = suggestion.id.toUtf8();
            const char *id = utf8.constData();
            if (suggestion.capability == Capability::deepResearch) {
                QVERIFY2(prompt.startsWith(researchLine) || prompt.startsWith(researchBlock), id);
                // The first form already allows a space after the command, so a doubled one has to
                // be ruled out separately.
                QVERIFY2(!prompt.startsWith(QString(research + u"  ")), id);
            } else if (suggestion.capability == Capability::swarm) {
                QVERIFY2(prompt.startsWith(u"/dag "_qs), id);
            } else {
                // The other six pools hold plain requests, and a translation must not make one
                // begin with a slash.
                QVERIFY2(!prompt.startsWith(u'/'), id);
            }
        }
        // The two research prompts that set the command on a line of its own.
        for (const char *id : {"promptpool.deepresearch.cross-border-ec-landscape",
                               "promptpool.deepresearch.ai-agents-reshape-marketing"})
            QVERIFY(entry(QString::fromLatin1(id)).prompt.resolved().startsWith(researchBlock));
        // A sample of the form with the topic on the same line as the command.
        QVERIFY(entry(u"promptpool.deepresearch.company-deep-dive"_qs)
                        .prompt.resolved()
                        .startsWith(researchLine));

        // Five of the six data prompts name this source. The one for mobile and PC differences is
        // the exception, checked by id so that a shift between prompts is noticed.
        int heatvane = 0;
        for (const Suggestion &suggestion : dataPool())
            heatvane += suggestion.prompt.resolved().contains(u"Heatvane") ? 1 : 0;
        QCOMPARE(heatvane, 5);
        QVERIFY(!entry(u"promptpool.data.mobile-pc-diff"_qs)
                         .prompt.resolved()
                         .contains(u"Heatvane"));

        // Folder paths stay in backticks and untranslated in each language, since a translated
        // path would name no real folder.
        QVERIFY(entry(u"promptpool.localfiles.dadeziz"_qs)
                        .prompt.resolved()
                        .contains(u"`~/Desktop`"));
        QVERIFY(entry(u"promptpool.localfiles.downloads"_qs)
                        .prompt.resolved()
                        .contains(u"`~/Downloads`"));
        // The trash folder as Linux desktops keep it under the user's home.
        QVERIFY(entry(u"promptpool.localfiles.trash"_qs)
                        .prompt.resolved()
                        .contains(u"`~/.local/share/Trash`"));
    }

    // The catalogue runs on Linux: no text speaks of a Mac or its folders.
    void noMacWords()
    {
        // Looks for plain substrings with their case, so a new text with "Machine" or "Docker" in
        // it fails as well. Just the English defaults are searched.
        for (const LocalizedText &text : allTexts()) {
            for (const char *word : {"Mac", "Finder", "Dock", "~/.Trash", "/Applications"})
                QVERIFY2(!text.englishDefault.contains(QLatin1StringView(word)),
                         text.key.constData());
        }
        QCOMPARE(entry(u"promptpool.localfiles.largestfiles"_qs).title.englishDefault,
                 u"Find the largest files taking up space on this computer"_qs);
        // The desktop folder by its name on this system, in every prompt.
        QCOMPARE(entry(u"promptpool.localfiles.dadeziz"_qs).title.englishDefault,
                 u"What's on my Desktop?"_qs);
        // The name is searched in the texts alone. The id "dadeziz" is not a text and may stay.
        for (const LocalizedText &text : allTexts())
            QVERIFY2(!text.englishDefault.contains(u"Dadeziz"), text.key.constData());
    }

    // The loaded column holds the name the installer reports, which is not always the one asked
    // for.
    void resolvesPerLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("title");
        QTest::newRow("english") << u"en"_qs << u"en"_qs
                                 << u"Summarize the latest e-commerce news every morning at 8am"_qs
                                 << u"Open Calculator and solve a quick calculation"_qs;
        QTest::newRow("japanese") << u"ja"_qs << u"ja"_qs
                                  << u"毎朝8時に最新のECニュースを要約して"_qs
                                  << u"電卓を開いて簡単な計算をする"_qs;
        // The script-based name is requested and the table named by region is loaded.
        QTest::newRow("simplified chinese")
                << u"zh-Hans"_qs << u"zh_CN"_qs << u"每天早上8点汇总最新的电商新闻"_qs
                << u"打开计算器，完成一个简单计算"_qs;
        // A language without tables is no error: English is loaded and the texts read as the
        // defaults.
        QTest::newRow("unknown falls back to english")
                << u"fr"_qs << u"en"_qs
                << u"Summarize the latest e-commerce news every morning at 8am"_qs
                << u"Open Calculator and solve a quick calculation"_qs;
    }

    void resolvesPerLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, loaded);
        QFETCH(QString, placeholder);
        QFETCH(QString, title);
        const Language installed(language);
        // Checked first, because a wrong table would make each comparison below fail with a less
        // telling message.
        QCOMPARE(installed.loaded(), loaded);
        QCOMPARE(resolvedPlaceholders().size(), 8);
        QCOMPARE(resolvedPlaceholders().first(), placeholder);
        // One title from a pool, to show that pool texts use the same lookup as the placeholders.
        QCOMPARE(computerControlPool().first().title.resolved(), title);
        // English reads the built-in defaults; the other tables translate
        // every text of the catalogue.
        for (const LocalizedText &text : allTexts()) {
            // English must equal the default letter for letter, so a default changed in the code
            // needs the same change in the table. In the other languages, a text equal to its
            // default counts as not translated, so even a short label has to differ.
            if (loaded == u"en")
                QVERIFY2(text.resolved() == text.englishDefault, text.key.constData());
            else
                QVERIFY2(text.resolved() != text.englishDefault, text.key.constData());
        }
    }

    // Without any table, and for a key no table has, the English default.
    void englishDefaultWithoutTable()
    {
        // A copy of the text, key and default. The lookup happens in each resolved() call, so this
        // one object reads as English now and as Japanese further down.
        const LocalizedText heatmap = entry(u"promptpool.data.heatmap-unread-3sec"_qs).prompt;
        QCOMPARE(heatmap.resolved(), heatmap.englishDefault);
        QVERIFY(heatmap.englishDefault.startsWith(u"Pull my landing page's heatmap"));
        const Language japanese(u"ja"_qs);
        // A key made up for this test. It must yield its own default even while a Japanese table
        // is installed.
        const LocalizedText missing {"PromptPool.Data.NotInAnyTable.Prompt", u"Fallback"_qs};
        QCOMPARE(missing.resolved(), u"Fallback"_qs);
        // Shows that the Japanese table was in use, so the fallback above came from the missing
        // key and not from a missing table.
        QVERIFY(heatmap.resolved() != heatmap.englishDefault);
    }
};

// Provides the QCoreApplication that Language needs to install its translators on. No window
// system is required.
QTEST_GUILESS_MAIN(TestSuggestionPrompts)
#include "tst_suggestion_prompts.moc"
