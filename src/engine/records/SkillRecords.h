#pragma once

#include "core/Json.h"
#include "platform/Error.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// One secret a skill needs.
struct SecretSpec
{
    QString key;
    QString label;
    bool required = false;

    static SecretSpec fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SecretSpec &) const = default;
};

// One installed skill as the engine lists it.
struct SkillSummary
{
    QString name;
    QString description;
    QString source;
    // "bundled", "marketplace", "local", ...
    std::optional<QString> installSource;
    std::optional<QString> marketplaceSlug;
    std::optional<QList<SecretSpec>> requiredSecrets;
    // The keys of the secrets already stored.
    std::optional<QStringList> configuredSecrets;
    std::optional<bool> defaultAgentDisabled;

    static SkillSummary fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SkillSummary &) const = default;
};

// One installed skill with its prompt.
struct SkillDetail
{
    QString name;
    QString description;
    QString prompt;
    QString source;
    std::optional<QString> installSource;
    std::optional<QString> marketplaceSlug;
    std::optional<QList<SecretSpec>> requiredSecrets;
    std::optional<QStringList> configuredSecrets;

    static SkillDetail fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SkillDetail &) const = default;
};

// The answer of GET "/skills".
struct SkillsListResponse
{
    QList<SkillSummary> skills;
    static SkillsListResponse fromJson(const json::Reader &reader);
};

// The engine refused a skill because one of that name exists (status 409):
// both versions, for the user to compare.
class SkillAlreadyExistsError : public Error
{
public:
    SkillAlreadyExistsError(QString existingName, QString existingDescription,
                            QString existingPrompt, QString newDescription, QString newPrompt);
    // From the 409 body; every key is required (json::DecodeError otherwise).
    static SkillAlreadyExistsError fromJson(const json::Reader &reader);

    QString existingName;
    QString existingDescription;
    QString existingPrompt;
    QString newDescription;
    QString newPrompt;
};

} // namespace vantor
