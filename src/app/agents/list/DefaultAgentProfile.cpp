/*
 * Builds the default agent's category, description, four guide prompts and two example
 * conversations from the app's compiled translation tables. The accessors fill function-local
 * statics through localizedString, which asks promptsText for a key's text in each profile
 * language. promptsText reads a table of its own per language through tableFor, so the result
 * holds the languages side by side, whichever one the interface shows. Nothing is rebuilt after
 * first use.
 */
#include "app/agents/list/DefaultAgentProfile.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <memory>

namespace vantor::app::DefaultAgentProfile {

namespace {

const QString kProfileLanguages[] = {QStringLiteral("en"), QStringLiteral("zh-Hans"),
                                     QStringLiteral("ja")};

// One loaded table per language, loaded once and only read afterwards.
const QTranslator *tableFor(const QString &language)
{
    // Static initialisation runs once even when several threads arrive together, and the hash is
    // const afterwards, so lookups need no lock.
    static const auto tables = [] {
        QHash<QString, std::shared_ptr<QTranslator>> loaded;
        const std::pair<QString, QString> files[] = {{u"en"_qs, u"vantor_en"_qs},
                                                     {u"zh-Hans"_qs, u"vantor_zh_CN"_qs},
                                                     {u"ja"_qs, u"vantor_ja"_qs}};
        for (const auto &[language, file] : files) {
            auto table = std::make_shared<QTranslator>();
            // A file that fails to load is left out of the hash. tableFor then returns null for
            // its language, and promptsText turns to the installed translator.
            if (table->load(u":/i18n/"_qs + file + u".qm"_qs))
                loaded.insert(language, std::move(table));
        }
        return loaded;
    }();
    const auto found = tables.constFind(language);
    return found == tables.constEnd() ? nullptr : found->get();
}

// guide(2) reads "Agent.Default.Guide.2.Title" and "Agent.Default.Guide.2.Prompt". The byte arrays
// are named locals so that the pointers from constData() stay valid during the lookups.
GuidePrompt guide(int n)
{
    const QByteArray stem = "Agent.Default.Guide." + QByteArray::number(n);
    const QByteArray title = stem + ".Title";
    const QByteArray prompt = stem + ".Prompt";
    return {localizedString(title.constData()), localizedString(prompt.constData())};
}

} // namespace

QString promptsText(const char *key, const QString &language)
{
    if (const QTranslator *table = tableFor(language)) {
        // The texts are looked up by ID, so there is no context to pass. A missing key comes back
        // empty and is replaced by the key.
        const QString text = table->translate(nullptr, key);
        return text.isEmpty() ? QString::fromUtf8(key) : text;
    }
    return qtTrId(key);
}

LocalizedString localizedString(const char *key)
{
    LocalizedString result;
    const QString keyText = QString::fromUtf8(key);
    for (const QString &language : kProfileLanguages) {
        const QString text = promptsText(key, language);
        // promptsText answers a missing text with the key, so equality with the key means this
        // language has none and gets no entry.
        if (!text.isEmpty() && text != keyText)
            result.values.insert(language, text);
    }
    return result;
}

const AgentCategory &category()
{
    static const AgentCategory value {u"general"_qs, localizedString("Agent.Default.Category")};
    return value;
}

const LocalizedString &profileDescription()
{
    static const LocalizedString value = localizedString("Agent.Default.Description");
    return value;
}

const QList<GuidePrompt> &guidePrompts()
{
    static const QList<GuidePrompt> value {guide(1), guide(2), guide(3), guide(4)};
    return value;
}

const QList<AgentExample> &examples()
{
    // Each example pairs a user turn, which fills `text`, with an assistant turn, which fills
    // `markdown`; only the first answer carries a tool run.
    static const QList<AgentExample> value = [] {
        const auto turn = [](const char *role) {
            ExampleTurn t;
            t.role = QString::fromLatin1(role);
            return t;
        };
        ExampleTurn ask1 = turn("user");
        ask1.text = localizedString("Agent.Default.Example.1.Turn.1.Text");
        ExampleTurn answer1 = turn("assistant");
        answer1.markdown = localizedString("Agent.Default.Example.1.Turn.2.Markdown");
        answer1.toolRuns = QList<ToolRunSummary> {
                {u"gmail"_qs, localizedString("Agent.Default.Example.1.Turn.2.Tool.1.Summary")}};
        ExampleTurn ask2 = turn("user");
        ask2.text = localizedString("Agent.Default.Example.2.Turn.1.Text");
        ExampleTurn answer2 = turn("assistant");
        answer2.markdown = localizedString("Agent.Default.Example.2.Turn.2.Markdown");
        return QList<AgentExample> {
                {localizedString("Agent.Default.Example.1.Title"), {ask1, answer1}},
                {localizedString("Agent.Default.Example.2.Title"), {ask2, answer2}}};
    }();
    return value;
}

} // namespace vantor::app::DefaultAgentProfile
