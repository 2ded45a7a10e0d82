#include "engine/client/DaemonClient.h"

namespace vantor {

namespace {

EnginePath projectPath(const QString &id)
{
    return EnginePath(u"/projects") / id;
}

// The body of the create route: absent values are left out.
QJsonObject createProjectBody(const QString &name, const std::optional<QString> &description,
                              const std::optional<QString> &color,
                              const std::optional<QString> &instructions)
{
    QJsonObject o;
    o.insert(u"name", name);
    json::insertIfPresent(o, u"description", description);
    json::insertIfPresent(o, u"color", color);
    json::insertIfPresent(o, u"instructions", instructions);
    return o;
}

} // namespace

QCoro::Task<QList<ProjectEntity>> DaemonClient::listProjects() const
{
    const EnginePath path(u"/projects");
    const ProjectListResponse response = co_await get<ProjectListResponse>(path);
    co_return response.projects;
}

QCoro::Task<ProjectEntity> DaemonClient::project(QString id) const
{
    co_return co_await get<ProjectEntity>(projectPath(id));
}

QCoro::Task<ProjectEntity> DaemonClient::createProject(QString name,
                                                       std::optional<QString> description,
                                                       std::optional<QString> color,
                                                       std::optional<QString> instructions) const
{
    const EnginePath path(u"/projects");
    const QJsonObject body = createProjectBody(name, description, color, instructions);
    co_return co_await postDecoding<ProjectEntity>(path, body);
}

QCoro::Task<ProjectEntity> DaemonClient::updateProject(QString id, ProjectUpdatePatch patch) const
{
    co_return co_await putDecoding<ProjectEntity>(projectPath(id), patch.toJson());
}

QCoro::Task<> DaemonClient::deleteProject(QString id) const
{
    const QueryItems confirm {{u"confirm"_qs, u"true"_qs}};
    co_await deleteWithQuery(projectPath(id), confirm);
}

QCoro::Task<> DaemonClient::setSessionProject(QString sessionID, QString projectID,
                                              std::optional<QString> agent) const
{
    const QJsonObject body {{u"project_id"_qs, projectID}};
    co_await checked(writeRequest("PATCH", sessionURL(sessionID, agent), body));
}

QCoro::Task<SessionPage> DaemonClient::listSessionsPage(ProjectSessionPageRequest request) const
{
    co_return co_await listSessionsPage(request.limit, request.offset, std::nullopt,
                                        std::move(request.projectID));
}

} // namespace vantor
