#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantor {

// A candidate left out of an import, with the engine's reason. Its identity
// is "<category>/<name>": two entries that differ only in their reason share it.
struct MigrateConflict
{
    QString category;
    QString name;
    QString reason;

    QString id() const { return category + u'/' + name; }
    static MigrateConflict fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MigrateConflict &) const = default;
};

// An MCP server and the environment keys it lacks; identity: the server.
struct MigrateServerKeys
{
    QString server;
    QStringList keys;

    const QString &id() const { return server; }
    static MigrateServerKeys fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MigrateServerKeys &) const = default;
};

// An MCP server and its fields the engine does not support; identity: the server.
struct MigrateServerFields
{
    QString server;
    QStringList fields;

    const QString &id() const { return server; }
    static MigrateServerFields fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const MigrateServerFields &) const = default;
};

// The engine's import plan for another assistant's configuration (skills,
// agents, commands, global rules and MCP servers), as it describes it. The
// client only shows it and sends `planId` back; it checks neither the hash
// nor the expiry.
struct ClaudeMigratePreview
{
    struct PathSet
    {
        QString claudeHome;
        QString claudeUserConfig;
        QString target;

        static PathSet fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const PathSet &) const = default;
    };

    struct CategorySummary
    {
        qint64 toImport = 0;
        qint64 toSkipConflict = 0;
        std::optional<bool> present;

        static CategorySummary fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const CategorySummary &) const = default;
    };

    struct MCPSummary
    {
        qint64 toImport = 0;
        qint64 toSkipConflict = 0;
        std::optional<QStringList> missingEnvKeys;

        static MCPSummary fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const MCPSummary &) const = default;
    };

    struct Summary
    {
        CategorySummary skills;
        CategorySummary agents;
        CategorySummary commands;
        CategorySummary globalRules;
        MCPSummary mcpServers;

        static Summary fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Summary &) const = default;
    };

    // One candidate; its identity is its name.
    struct Item
    {
        QString name;
        QString status;
        std::optional<QString> srcRelpath;
        std::optional<QString> layout;
        std::optional<QStringList> envKeys;
        std::optional<QString> command;
        std::optional<QString> argsSummary;
        std::optional<QString> url;
        std::optional<QString> errorReason;
        std::optional<QStringList> unsupportedFields;
        std::optional<bool> disabled;

        const QString &id() const { return name; }
        static Item fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Item &) const = default;
    };

    // There is no item list for global rules.
    struct Items
    {
        std::optional<QList<Item>> skills;
        std::optional<QList<Item>> agents;
        std::optional<QList<Item>> commands;
        std::optional<QList<Item>> mcpServers;

        static Items fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Items &) const = default;
    };

    struct Warning
    {
        QString kind;
        std::optional<QString> server;
        std::optional<QStringList> keys;
        std::optional<QStringList> fields;
        std::optional<QString> path;

        static Warning fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Warning &) const = default;
    };

    QString planId;
    std::optional<QString> planHash;
    QDateTime expiresAt;
    PathSet sourcePathsSymbolic;
    QString targetPathSymbolic;
    Summary summary;
    Items items;
    std::optional<QList<MigrateConflict>> conflicts;
    std::optional<QList<Warning>> warnings;
    std::optional<QList<MigrateServerKeys>> mcpMissingEnvKeys;
    std::optional<QList<MigrateServerFields>> mcpUnsupportedFields;
    // Keyed as the engine keys them.
    std::optional<QMap<QString, QString>> sourceErrors;

    static ClaudeMigratePreview fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ClaudeMigratePreview &) const = default;
};

// What applying a plan did. "applied" and "partial_applied" are successes.
struct ClaudeMigrateApplyResult
{
    // A category counted as a number or as a yes/no.
    class CountValue
    {
    public:
        CountValue() = default;
        static CountValue integer(qint64 value) { return CountValue(value); }
        static CountValue boolean(bool value) { return CountValue(value); }
        // An integer, else a Boolean; anything else throws.
        static CountValue fromJson(const json::Value &value);
        QJsonValue toJson() const;

        std::optional<qint64> intValue() const;
        std::optional<bool> boolValue() const;
        bool operator==(const CountValue &) const = default;

    private:
        explicit CountValue(std::variant<qint64, bool> value)
            : m_value(value)
        {
        }
        std::variant<qint64, bool> m_value {qint64(0)};
    };

    struct CategoryCount
    {
        CountValue completed;
        CountValue planned;

        static CategoryCount fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const CategoryCount &) const = default;
    };

    struct Imported
    {
        CategoryCount skills;
        CategoryCount agents;
        CategoryCount commands;
        CategoryCount globalRules;
        CategoryCount mcpServers;

        static Imported fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Imported &) const = default;
    };

    struct Failure
    {
        QString category;
        QString item;
        QString reason;
        QString detail;

        static Failure fromJson(const json::Reader &reader);
        QJsonObject toJson() const;
        bool operator==(const Failure &) const = default;
    };

    QString result;
    std::optional<QDateTime> appliedAt;
    std::optional<Imported> imported;
    std::optional<QList<MigrateConflict>> skipped;
    std::optional<QList<MigrateServerKeys>> mcpMissingEnvKeys;
    std::optional<QList<MigrateServerFields>> mcpUnsupportedFields;
    std::optional<Failure> failure;
    std::optional<QString> manifestId;

    static ClaudeMigrateApplyResult fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const ClaudeMigrateApplyResult &) const = default;
};

// The error body of the import routes.
struct MigrateErrorBody
{
    QString error;
    std::optional<QString> message;

    static MigrateErrorBody fromJson(const json::Reader &reader);
};

// The failures of the import routes, each with a description for people.
class ClaudeMigrateError : public Error
{
public:
    enum class Case {
        planStale,
        applyFailed,
        server,
        claudeNotFound,
        planNotFound,
        planExpired,
        migrationInProgress,
        engineOutdated,
    };

    static ClaudeMigrateError planStale(const QString &detail);
    static ClaudeMigrateError applyFailed(const QString &detail);
    static ClaudeMigrateError server(int code, const QString &message);
    static ClaudeMigrateError make(Case errorCase);

    // The case the routes give an error answer: `code` is the engine's error
    // code in lower case (empty without an error body).
    static ClaudeMigrateError forAnswer(int status, const QString &code, const QString &message);

    Case errorCase() const { return m_case; }
    // planStale's and applyFailed's detail, server's message.
    const QString &detail() const { return m_detail; }
    int code() const { return m_code; }
    QString description() const { return message(); }

    bool operator==(const ClaudeMigrateError &other) const
    {
        return m_case == other.m_case && m_detail == other.m_detail && m_code == other.m_code;
    }

private:
    ClaudeMigrateError(Case errorCase, QString detail, int code);
    static QString describe(Case errorCase, const QString &detail, int code);

    Case m_case;
    QString m_detail;
    int m_code = 0;
};

} // namespace vantor
