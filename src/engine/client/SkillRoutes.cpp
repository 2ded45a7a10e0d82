/*
 * Reads, edits and deletes skills by name, switches them off or on for the default agent, and
 * manages their secrets. Most calls hand a path to a shared helper that sends and decodes;
 * updateSkill runs the exchange itself because it has to look at the status before general
 * validation.
 */
#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

EnginePath skillPath(const QString &name)
{
    return EnginePath(u"/skills") / name;
}

constexpr int conflictStatus = 409;

} // namespace

QCoro::Task<QList<SkillSummary>> DaemonClient::listSkills() const
{
    const EnginePath path(u"/skills");
    const SkillsListResponse response = co_await get<SkillsListResponse>(path);
    co_return response.skills;
}

QCoro::Task<SkillDetail> DaemonClient::skillDetail(QString name) const
{
    co_return co_await get<SkillDetail>(skillPath(name));
}

QCoro::Task<> DaemonClient::updateSkill(QString name, QString description, QString prompt,
                                        bool force) const
{
    QueryItems items;
    if (force)
        items.append({u"force"_qs, u"true"_qs});
    const QJsonObject body {{u"description"_qs, description}, {u"prompt"_qs, prompt}};
    // Sent with exchange, not checked, so that the raw answer comes back and a conflict can be
    // told apart here.
    const EngineAnswer answer =
            co_await exchange(writeRequest("PUT", makeURL(skillPath(name), items), body));
    // The conflict test has to precede validate, so that a 409 surfaces as SkillAlreadyExistsError
    // with the engine's details. Other answers go on to validate.
    if (answer.response.isHttp && answer.response.statusCode == conflictStatus)
        throw SkillAlreadyExistsError::fromJson(engine::parseEngineObject(answer.body));
    validate(answer.body, answer.response);
}

QCoro::Task<> DaemonClient::deleteSkill(QString name) const
{
    const QueryItems confirm {{u"confirm"_qs, u"true"_qs}};
    co_await deleteWithQuery(skillPath(name), confirm);
}

// Adds the skill to the disabled route; clearSkillDisabledForDefaultAgent sends the same field
// with a delete to undo it.
QCoro::Task<> DaemonClient::setSkillDisabledForDefaultAgent(QString name) const
{
    const QMap<QString, QString> fields {{u"skill"_qs, name}};
    co_await postFields(EnginePath(u"/skills/disabled"), fields);
}

QCoro::Task<> DaemonClient::clearSkillDisabledForDefaultAgent(QString name) const
{
    const QMap<QString, QString> fields {{u"skill"_qs, name}};
    co_await deleteFields(EnginePath(u"/skills/disabled"), fields);
}

QCoro::Task<> DaemonClient::putSkillSecrets(QString name, QMap<QString, QString> values) const
{
    co_await putJSONObject(skillPath(name) / u"secrets"_qs, std::move(values));
}

QCoro::Task<> DaemonClient::deleteSkillSecrets(QString name) const
{
    co_await deleteResource(skillPath(name) / u"secrets"_qs);
}

// The key is one more path step below secrets. Without that step the request would be the one
// deleteSkillSecrets sends, which addresses the whole set.
QCoro::Task<> DaemonClient::deleteSkillSecret(QString name, QString key) const
{
    co_await deleteResource(skillPath(name) / u"secrets"_qs / key);
}

QCoro::Task<UsageResponse> DaemonClient::skillUsage(QString name) const
{
    co_return co_await get<UsageResponse>(skillPath(name) / u"usage"_qs);
}

} // namespace vantor
