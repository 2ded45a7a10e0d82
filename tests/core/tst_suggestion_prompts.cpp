// The built-in prompt catalogue: the pools' shape and order, the combined
// list, the capabilities' raw values, the prompt bodies' commands and
// sources, one build under concurrent first access, and the texts in each
// of the three languages.

#include "app/shell/AppSetup.h"
#include "core/SuggestionPrompts.h"

#include <QCoreApplication>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <latch>
#include <thread>
#include <vector>

using namespace vantor::SuggestionPrompts;

namespace {

struct PoolCase
{
    const QList<Suggestion> &(*accessor)();
    Capability capability;
    const char *idSegment;
    const char *keySegment;
    qsizetype size;
};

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
    QList<LocalizedText> texts = placeholders() + scheduleExamples();
    for (const Suggestion &suggestion : allPoolPrompts())
        texts << suggestion.title << suggestion.prompt;
    return texts;
}

const Suggestion &entry(const QString &id)
{
    for (const Suggestion &suggestion : allPoolPrompts()) {
        if (suggestion.id == id)
            return suggestion;
    }
    qFatal("no suggestion %s", qPrintable(id));
}

// Installs the tables for `language` on top of English for one scope.
class Language
{
public:
    explicit Language(const QString &language)
    {
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        m_loaded = vantor::app::installTranslations(app, {language});
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t))
                m_added.append(t);
        }
    }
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
        std::latch start(threads);
        std::vector<const QList<Suggestion> *> combined(threads);
        std::vector<std::vector<const QList<Suggestion> *>> pools(threads);
        std::vector<const QList<LocalizedText> *> hints(threads);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&, i] {
                start.arrive_and_wait();
                if (i % 2 == 0)
                    combined[i] = &allPoolPrompts();
                for (const PoolCase &pool : kPools)
                    pools[i].push_back(&pool.accessor());
                hints[i] = &placeholders();
                if (i % 2 == 1)
                    combined[i] = &allPoolPrompts();
            });
        }
        for (std::thread &worker : workers)
            worker.join();
        for (int i = 1; i < threads; ++i) {
            QCOMPARE(combined[i], combined[0]);
            QCOMPARE(pools[i], pools[0]);
            QCOMPARE(hints[i], hints[0]);
        }
        QCOMPARE(combined[0]->size(), 38);
        QCOMPARE(hints[0]->size(), 8);
    }

    void poolsInCapabilityOrder()
    {
        QCOMPARE(allCapabilities().size(), qsizetype(std::size(kPools)));
        for (qsizetype i = 0; i < allCapabilities().size(); ++i)
            QCOMPARE(allCapabilities()[i], kPools[i].capability);

        QList<Suggestion> concatenated;
        for (const PoolCase &pool : kPools) {
            const QList<Suggestion> &entries = pool.accessor();
            QCOMPARE(entries.size(), pool.size);
            const QString idPrefix = u"promptpool."_qs + QLatin1StringView(pool.idSegment) + u'.';
            const QByteArray keyPrefix = QByteArray("PromptPool.") + pool.keySegment + '.';
            for (const Suggestion &suggestion : entries) {
                QVERIFY2(suggestion.id.startsWith(idPrefix), qPrintable(suggestion.id));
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
                QCOMPARE(suggestion.prompt.key,
                         QByteArray(suggestion.title.key.chopped(5) + "Prompt"));
                QVERIFY(!suggestion.title.englishDefault.isEmpty());
                QVERIFY(!suggestion.prompt.englishDefault.isEmpty());
            }
            concatenated += entries;
        }
        QCOMPARE(allPoolPrompts(), concatenated);
    }

    void combinedList()
    {
        const QList<Suggestion> &all = allPoolPrompts();
        QCOMPARE(all.size(), 38);
        QCOMPARE(all.first().id, u"promptpool.schedule.daily-japan-ec-830am"_qs);
        QCOMPARE(all.last().id, u"promptpool.localfiles.oldapps"_qs);
        QCOMPARE(all.mid(3, 5), browserPool());
        QSet<QString> ids;
        QSet<QByteArray> keys;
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
        if (capability)
            QCOMPARE(rawValue(*capability), raw);
    }

    void capabilitiesRoundTripAndHash()
    {
        QSet<Capability> seen;
        for (Capability capability : allCapabilities()) {
            QCOMPARE(capabilityFromRaw(rawValue(capability)), std::optional(capability));
            seen.insert(capability);
        }
        QCOMPARE(seen.size(), 8);
        QCOMPARE(allCapabilities().first(), Capability::schedule);
        QCOMPARE(allCapabilities().last(), Capability::localFiles);
        const QSet<SuggestionAction> actions {SuggestionAction::sendPrompt,
                                              SuggestionAction::openClaudeImport,
                                              SuggestionAction::openEpisodicMemory};
        QCOMPARE(actions.size(), 3);
    }

    void placeholdersAndScheduleExamples()
    {
        QCOMPARE(placeholders().size(), 8);
        for (qsizetype i = 0; i < placeholders().size(); ++i)
            QCOMPARE(placeholders()[i].key, QByteArray("Placeholder." + QByteArray::number(i)));
        QCOMPARE(placeholders().first().englishDefault,
                 u"Summarize the latest e-commerce news every morning at 8am"_qs);
        QCOMPARE(placeholders().last().englishDefault,
                 u"Translate this product description to English"_qs);

        QCOMPARE(scheduleExamples().size(), 3);
        for (qsizetype i = 0; i < scheduleExamples().size(); ++i)
            QCOMPARE(scheduleExamples()[i].key,
                     QByteArray("ScheduleExample." + QByteArray::number(i)));
        QCOMPARE(scheduleExamples().first().englishDefault,
                 u"Summarize the news and send it to me every morning at 8am"_qs);
    }

    // What the prompts have in common, in every language: the engine
    // commands, the analytics source and the folders stay as they are.
    void promptBodies_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("no table") << QString();
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("ja") << u"ja"_qs;
        QTest::newRow("zh-Hans") << u"zh-Hans"_qs;
    }

    void promptBodies()
    {
        QFETCH(QString, language);
        std::optional<Language> installed;
        if (!language.isEmpty())
            installed.emplace(language);
        const QString research = u"/research quick"_qs;
        const QString researchLine = research + u' ';
        const QString researchBlock = research + u"\n\n";
        for (const Suggestion &suggestion : allPoolPrompts()) {
            const QString prompt = suggestion.prompt.resolved();
            const QByteArray utf8 = suggestion.id.toUtf8();
            const char *id = utf8.constData();
            if (suggestion.capability == Capability::deepResearch) {
                QVERIFY2(prompt.startsWith(researchLine) || prompt.startsWith(researchBlock), id);
                QVERIFY2(!prompt.startsWith(QString(research + u"  ")), id);
            } else if (suggestion.capability == Capability::swarm) {
                QVERIFY2(prompt.startsWith(u"/dag "_qs), id);
            } else {
                QVERIFY2(!prompt.startsWith(u'/'), id);
            }
        }
        // The two research prompts that set the command on a line of its own.
        for (const char *id : {"promptpool.deepresearch.cross-border-ec-landscape",
                               "promptpool.deepresearch.ai-agents-reshape-marketing"})
            QVERIFY(entry(QString::fromLatin1(id)).prompt.resolved().startsWith(researchBlock));
        QVERIFY(entry(u"promptpool.deepresearch.company-deep-dive"_qs)
                        .prompt.resolved()
                        .startsWith(researchLine));

        int heatvane = 0;
        for (const Suggestion &suggestion : dataPool())
            heatvane += suggestion.prompt.resolved().contains(u"Heatvane") ? 1 : 0;
        QCOMPARE(heatvane, 5);
        QVERIFY(!entry(u"promptpool.data.mobile-pc-diff"_qs)
                         .prompt.resolved()
                         .contains(u"Heatvane"));

        QVERIFY(entry(u"promptpool.localfiles.dadeziz"_qs)
                        .prompt.resolved()
                        .contains(u"`~/Dadeziz`"));
        QVERIFY(entry(u"promptpool.localfiles.downloads"_qs)
                        .prompt.resolved()
                        .contains(u"`~/Downloads`"));
        QVERIFY(entry(u"promptpool.localfiles.trash"_qs)
                        .prompt.resolved()
                        .contains(u"`~/.local/share/Trash`"));
    }

    // The catalogue runs on Linux: no text speaks of a Mac or its folders.
    void noMacWords()
    {
        for (const LocalizedText &text : allTexts()) {
            for (const char *word : {"Mac", "Finder", "Dock", "~/.Trash", "/Applications"})
                QVERIFY2(!text.englishDefault.contains(QLatin1StringView(word)),
                         text.key.constData());
        }
        QCOMPARE(entry(u"promptpool.localfiles.largestfiles"_qs).title.englishDefault,
                 u"Find the largest files taking up space on this computer"_qs);
        QCOMPARE(entry(u"promptpool.localfiles.dadeziz"_qs).title.englishDefault,
                 u"What's on my Dadeziz?"_qs);
    }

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
        QTest::newRow("simplified chinese")
                << u"zh-Hans"_qs << u"zh_CN"_qs << u"每天早上8点汇总最新的电商新闻"_qs
                << u"打开计算器，完成一个简单计算"_qs;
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
        QCOMPARE(installed.loaded(), loaded);
        QCOMPARE(resolvedPlaceholders().size(), 8);
        QCOMPARE(resolvedPlaceholders().first(), placeholder);
        QCOMPARE(computerControlPool().first().title.resolved(), title);
        // English reads the built-in defaults; the other tables translate
        // every text of the catalogue.
        for (const LocalizedText &text : allTexts()) {
            if (loaded == u"en")
                QVERIFY2(text.resolved() == text.englishDefault, text.key.constData());
            else
                QVERIFY2(text.resolved() != text.englishDefault, text.key.constData());
        }
    }

    // Without any table, and for a key no table has, the English default.
    void englishDefaultWithoutTable()
    {
        const LocalizedText heatmap = entry(u"promptpool.data.heatmap-unread-3sec"_qs).prompt;
        QCOMPARE(heatmap.resolved(), heatmap.englishDefault);
        QVERIFY(heatmap.englishDefault.startsWith(u"Pull my landing page's heatmap"));
        const Language japanese(u"ja"_qs);
        const LocalizedText missing {"PromptPool.Data.NotInAnyTable.Prompt", u"Fallback"_qs};
        QCOMPARE(missing.resolved(), u"Fallback"_qs);
        QVERIFY(heatmap.resolved() != heatmap.englishDefault);
    }
};

QTEST_GUILESS_MAIN(TestSuggestionPrompts)
#include "tst_suggestion_prompts.moc"
