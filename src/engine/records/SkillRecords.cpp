/*
 * Maps skill listings, skill details and the name-conflict error from engine JSON, and the first
 * two back again. Summary and detail share four optional fields, which both toJson methods write
 * through insertSkillTail, while each fromJson reads them itself. A change to one of those shared
 * keys therefore touches three places: the helper and both readers.
 */
#include "engine/records/SkillRecords.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;

namespace {

QJsonArray secretsJson(const QList<SecretSpec> &secrets)
{
    QJsonArray out;
    for (const SecretSpec &secret : secrets)
        out.append(secret.toJson());
    return out;
}

// Adds the optional fields common to SkillSummary and SkillDetail to an object that already holds
// the required ones. Absent values add no key.
void insertSkillTail(QJsonObject &o, const std::optional<QString> &installSource,
                     const std::optional<QString> &marketplaceSlug,
                     const std::optional<QList<SecretSpec>> &requiredSecrets,
                     const std::optional<QStringList> &configuredSecrets)
{
    json::insertIfPresent(o, u"install_source", installSource);
    json::insertIfPresent(o, u"marketplace_slug", marketplaceSlug);
    // Tests presence, not content: a present but empty list is written as [], and only an absent
    // one drops the key. That keeps "no secrets" distinct from "not reported".
    if (requiredSecrets)
        o.insert(u"required_secrets", secretsJson(*requiredSecrets));
    if (configuredSecrets)
        o.insert(u"configured_secrets", QJsonArray::fromStringList(*configuredSecrets));
}

} // namespace

SecretSpec SecretSpec::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Positional: key and label are both strings, so their order must match the struct.
    return {r.string(u"key"), r.string(u"label"), r.boolean(u"required")};
}

QJsonObject SecretSpec::toJson() const
{
    return {{u"key"_qs, key}, {u"label"_qs, label}, {u"required"_qs, required}};
}

SkillSummary SkillSummary::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    SkillSummary s;
    s.name = r.string(u"name");
    s.description = r.string(u"description");
    s.source = r.string(u"source");
    s.installSource = r.optString(u"install_source");
    s.marketplaceSlug = r.optString(u"marketplace_slug");
    // Stays optional instead of defaulting to an empty list, so toJson can leave the key out
    // again.
    s.requiredSecrets = r.optObjectList<SecretSpec>(u"required_secrets", &SecretSpec::fromJson);
    s.configuredSecrets = r.optStringList(u"configured_secrets");
    s.defaultAgentDisabled = r.optBool(u"default_agent_disabled");
    return s;
}

QJsonObject SkillSummary::toJson() const
{
    QJsonObject o {{u"name"_qs, name}, {u"description"_qs, description}, {u"source"_qs, source}};
    insertSkillTail(o, installSource, marketplaceSlug, requiredSecrets, configuredSecrets);
    // Only the summary carries this flag, so it is written here and not in the shared helper.
    json::insertIfPresent(o, u"default_agent_disabled", defaultAgentDisabled);
    return o;
}

SkillDetail SkillDetail::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    SkillDetail s;
    s.name = r.string(u"name");
    s.description = r.string(u"description");
    // The prompt is required here and has no counterpart in SkillSummary; a detail cannot be read
    // from an object that lacks it.
    s.prompt = r.string(u"prompt");
    s.source = r.string(u"source");
    s.installSource = r.optString(u"install_source");
    s.marketplaceSlug = r.optString(u"marketplace_slug");
    s.requiredSecrets = r.optObjectList<SecretSpec>(u"required_secrets", &SecretSpec::fromJson);
    s.configuredSecrets = r.optStringList(u"configured_secrets");
    return s;
}

QJsonObject SkillDetail::toJson() const
{
    QJsonObject o {{u"name"_qs, name},
                   {u"description"_qs, description},
                   {u"prompt"_qs, prompt},
                   {u"source"_qs, source}};
    insertSkillTail(o, installSource, marketplaceSlug, requiredSecrets, configuredSecrets);
    return o;
}

SkillsListResponse SkillsListResponse::fromJson(const json::Reader &r)
{
    return {r.readableObjectList<SkillSummary>(u"skills", &SkillSummary::fromJson, u"skill")};
}

// The base class is initialised before the members, so the message copies the name out of
// existingName_ before that parameter is moved from. Using the parameter in the body instead would
// find it already moved.
SkillAlreadyExistsError::SkillAlreadyExistsError(QString existingName_,
                                                 QString existingDescription_,
                                                 QString existingPrompt_, QString newDescription_,
                                                 QString newPrompt_)
    : Error(QStringLiteral("skill already exists: %1").arg(existingName_))
    , existingName(std::move(existingName_))
    , existingDescription(std::move(existingDescription_))
    , existingPrompt(std::move(existingPrompt_))
    , newDescription(std::move(newDescription_))
    , newPrompt(std::move(newPrompt_))
{
}

SkillAlreadyExistsError SkillAlreadyExistsError::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Arguments in parentheses are evaluated in an unspecified order, so when several keys are
    // bad, which one gets reported may vary. The sequence must still match the constructor, since
    // all five are strings.
    return SkillAlreadyExistsError(r.string(u"existing_name"), r.string(u"existing_description"),
                                   r.string(u"existing_prompt"), r.string(u"new_description"),
                                   r.string(u"new_prompt"));
}

} // namespace vantor
