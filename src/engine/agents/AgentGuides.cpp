/*
 * Reads and writes the records of agent guides (categories, prompts and example conversations) as
 * JSON, and picks the text to show for a locale. The records nest: an example holds turns, a turn
 * holds tool runs, and the texts in them are maps from language tag to wording. Reading and
 * writing mirror each other, so a field added to a fromJson needs its line in the matching toJson.
 * Choosing a language happens only in LocalizedString::resolved, so the records keep every
 * translation.
 */
#include "engine/agents/AgentGuides.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

namespace {

// Drops empty and repeated keys while keeping first-come order, which is the order of preference.
void addCandidate(QStringList &candidates, const QString &key)
{
    if (!key.isEmpty() && !candidates.contains(key))
        candidates.append(key);
}

LocalizedString requiredLocalized(const json::Reader &r, QStringView key)
{
    return LocalizedString::fromJson(r.object(key));
}

std::optional<LocalizedString> optionalLocalized(const json::Reader &r, QStringView key)
{
    const auto object = r.optObject(key);
    if (!object)
        return std::nullopt;
    return LocalizedString::fromJson(*object);
}

// An absent text writes no key at all rather than a null, so reading it back gives an absent text
// again.
void insertLocalized(QJsonObject &o, QStringView key, const std::optional<LocalizedString> &value)
{
    if (value)
        o.insert(key, value->toJson());
}

} // namespace

// QLocale::name gives language and territory without the script, so the script is kept apart. For
// zh_TW this yields "zh-TW", "zh" and "Hant". The C locale leaves the language code empty.
LocaleIdentity LocaleIdentity::fromLocale(const QLocale &locale)
{
    LocaleIdentity identity;
    identity.bcp47 = locale.name().replace(u'_', u'-');
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage)
        identity.languageCode = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        identity.scriptCode = QLocale::scriptToCode(locale.script());
    return identity;
}

// Tries keys from the most specific to the least, then English, then the first text that is not
// empty. For zh_TW the keys are "zh-TW", "zh-Hant" and "zh". An empty translation counts as
// missing, and the result is empty only when no entry has text.
QString LocalizedString::resolved(const LocaleIdentity &locale) const
{
    QStringList candidates;
    // Whatever follows an "@" is left out of the lookup: "en-US@calendar=buddhist" looks for
    // "en-US". An empty tag splits into no pieces, hence the check before first().
    const QStringList atPieces = locale.bcp47.split(u'@', Qt::SkipEmptyParts);
    const QString base = atPieces.isEmpty() ? QString() : atPieces.first();
    addCandidate(candidates, base);
    if (!locale.languageCode.isEmpty() && !locale.scriptCode.isEmpty())
        addCandidate(candidates, QString(locale.languageCode + u'-' + locale.scriptCode));
    const QStringList subtags = base.split(u'-', Qt::SkipEmptyParts);
    // Shortens the tag from the right: "zh-Hant-TW" adds "zh-Hant" and then "zh". It starts one
    // below the full length because the whole tag is already in the list.
    for (qsizetype k = subtags.size() - 1; k >= 1; --k)
        addCandidate(candidates, subtags.first(k).join(u'-'));
    addCandidate(candidates, locale.languageCode);

    for (const QString &key : std::as_const(candidates)) {
        const QString text = values.value(key);
        if (!text.isEmpty())
            return text;
    }
    const QString english = values.value(u"en"_qs);
    if (!english.isEmpty())
        return english;
    // QMap iterates in ascending order of UTF-16 units; for keys outside the
    // surrogate range that is the code-point order.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.value().isEmpty())
            return it.value();
    }
    return {};
}

QString LocalizedString::resolved(const QLocale &locale) const
{
    return resolved(LocaleIdentity::fromLocale(locale));
}

// The fallback is used only when no translation at all has text; a text in another language still
// wins over it.
QString LocalizedString::resolved(const QLocale &locale, const QString &fallback) const
{
    const QString text = resolved(locale);
    return text.isEmpty() ? fallback : text;
}

LocalizedString LocalizedString::fromJson(const json::Reader &object)
{
    LocalizedString out;
    for (const auto &[key, value] : object.members())
        out.values.insert(key, value.toString());
    return out;
}

QJsonObject LocalizedString::toJson() const
{
    QJsonObject o;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

size_t qHash(const LocalizedString &value, size_t seed)
{
    // The map is ordered by key, so equal maps hash equally whatever order
    // their entries were added in.
    QtPrivate::QHashCombine combine;
    for (auto it = value.values.cbegin(); it != value.values.cend(); ++it) {
        seed = combine(seed, it.key());
        seed = combine(seed, it.value());
    }
    return seed;
}

AgentCategory AgentCategory::fromJson(const json::Reader &r)
{
    return {r.string(u"code"), requiredLocalized(r, u"label")};
}

QJsonObject AgentCategory::toJson() const
{
    return {{u"code"_qs, code}, {u"label"_qs, label.toJson()}};
}

GuidePrompt GuidePrompt::fromJson(const json::Reader &r)
{
    return {requiredLocalized(r, u"title"), requiredLocalized(r, u"prompt")};
}

QJsonObject GuidePrompt::toJson() const
{
    return {{u"title"_qs, title.toJson()}, {u"prompt"_qs, prompt.toJson()}};
}

size_t qHash(const GuidePrompt &value, size_t seed)
{
    return qHashMulti(seed, value.title, value.prompt);
}

ToolRunSummary ToolRunSummary::fromJson(const json::Reader &r)
{
    return {r.string(u"tool"), requiredLocalized(r, u"summary")};
}

QJsonObject ToolRunSummary::toJson() const
{
    return {{u"tool"_qs, tool}, {u"summary"_qs, summary.toJson()}};
}

// A role outside these two gives nullopt, not an error. The turn itself keeps the raw string, so
// toJson writes an unknown role back unchanged.
std::optional<ExampleTurn::KnownRole> ExampleTurn::knownRoleFromRaw(const QString &raw)
{
    if (raw == u"user")
        return KnownRole::user;
    if (raw == u"assistant")
        return KnownRole::assistant;
    return std::nullopt;
}

QString ExampleTurn::rawValue(KnownRole role)
{
    return role == KnownRole::user ? u"user"_qs : u"assistant"_qs;
}

ExampleTurn ExampleTurn::fromJson(const json::Reader &in)
{
    // Both spellings are named for reading, while toJson writes only "tool_runs".
    const json::Reader r = engine::engineReader(in, {{u"tool_runs", u"toolRuns"}});
    ExampleTurn turn;
    turn.role = r.string(u"role");
    turn.text = optionalLocalized(r, u"text");
    turn.markdown = optionalLocalized(r, u"markdown");
    turn.toolRuns = r.optObjectList<ToolRunSummary>(u"tool_runs", &ToolRunSummary::fromJson);
    return turn;
}

QJsonObject ExampleTurn::toJson() const
{
    QJsonObject o {{u"role"_qs, role}};
    insertLocalized(o, u"text", text);
    insertLocalized(o, u"markdown", markdown);
    // Tests for presence, not for content: an empty list is written as [] and an absent one leaves
    // the key out, so the two stay distinct.
    if (toolRuns) {
        QJsonArray runs;
        for (const ToolRunSummary &run : *toolRuns)
            runs.append(run.toJson());
        o.insert(u"tool_runs", runs);
    }
    return o;
}

AgentExample AgentExample::fromJson(const json::Reader &r)
{
    AgentExample example;
    example.title = optionalLocalized(r, u"title");
    example.turns = r.objectList<ExampleTurn>(u"turns", &ExampleTurn::fromJson);
    return example;
}

QJsonObject AgentExample::toJson() const
{
    QJsonObject o;
    insertLocalized(o, u"title", title);
    QJsonArray list;
    for (const ExampleTurn &turn : turns)
        list.append(turn.toJson());
    // Written even when there are no turns, because fromJson reads "turns" as a required list,
    // unlike the title.
    o.insert(u"turns", list);
    return o;
}

} // namespace vantor
