#pragma once

#include "core/Json.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

#include <optional>

namespace vantor {

// What the text resolution needs of a locale: its BCP-47 identifier, its
// language code and its script code (each may be empty).
struct LocaleIdentity
{
    QString bcp47;
    QString languageCode;
    QString scriptCode;

    // "zh-CN" / "zh" / "Hans" for QLocale("zh_CN"): the identifier is the
    // locale's language and territory, the script the one Qt infers for it,
    // so both "zh-CN" and "zh-Hans" keys are reached.
    static LocaleIdentity fromLocale(const QLocale &locale);
};

// A user-visible text in several languages: locale identifier -> text. The
// keys are kept exactly as the engine sends them. On the wire it is the map
// itself.
struct LocalizedString
{
    QMap<QString, QString> values;

    // The text for `locale`: the exact identifier, the language-script pair,
    // the identifier's shorter "-" prefixes, the language code; then "en";
    // then the first non-empty text in ascending key order; else empty.
    // Keys match exactly (case and "-"/"_" count); empty texts are skipped.
    QString resolved(const LocaleIdentity &locale) const;
    QString resolved(const QLocale &locale = QLocale()) const;
    // `fallback` when the resolution yields the empty text.
    QString resolved(const QLocale &locale, const QString &fallback) const;
    bool hasText(const QLocale &locale = QLocale()) const { return !resolved(locale).isEmpty(); }

    static LocalizedString fromJson(const json::Reader &object);
    QJsonObject toJson() const;
    bool operator==(const LocalizedString &) const = default;
};
size_t qHash(const LocalizedString &value, size_t seed = 0);

// The category an agent is shown under.
struct AgentCategory
{
    QString code;
    LocalizedString label;

    static AgentCategory fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AgentCategory &) const = default;
};

// A starter prompt offered for an agent: a card title and the text it sends.
struct GuidePrompt
{
    LocalizedString title;
    LocalizedString prompt;

    static GuidePrompt fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const GuidePrompt &) const = default;
};
size_t qHash(const GuidePrompt &value, size_t seed = 0);

// One tool use shown with an example turn.
struct ToolRunSummary
{
    QString tool;
    LocalizedString summary;

    static ToolRunSummary fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ToolRunSummary &) const = default;
};

// One turn of an example conversation. The role is free text; only "user"
// and "assistant" are known, and any other role is kept as it is.
struct ExampleTurn
{
    enum class KnownRole { user, assistant };
    static std::optional<KnownRole> knownRoleFromRaw(const QString &raw);
    static QString rawValue(KnownRole role);

    QString role;
    std::optional<LocalizedString> text;
    std::optional<LocalizedString> markdown;
    std::optional<QList<ToolRunSummary>> toolRuns;

    std::optional<KnownRole> knownRole() const { return knownRoleFromRaw(role); }

    static ExampleTurn fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ExampleTurn &) const = default;
};

// An example conversation with an agent.
struct AgentExample
{
    std::optional<LocalizedString> title;
    QList<ExampleTurn> turns;

    static AgentExample fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const AgentExample &) const = default;
};

} // namespace vantor
