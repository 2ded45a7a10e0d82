// What the chat session model's tests share: a model on its own defaults file
// and a manual clock, and the records they fill it with.
#pragma once

#include "chat/model/DaemonChatViewModel.h"
#include "engine/client/ProjectCatalogListing.h"
#include "engine/history/SessionHistory.h"
#include "engine/projects/ProjectsStore.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

#include <memory>

namespace vantor::chattest {

using Model = DaemonChatViewModel;

struct Fixture
{
    QTemporaryDir dir;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::ManualClock clock;
    // An engine home of its own; empty until a test writes session files.
    SessionHistory history {dir.filePath(QStringLiteral("engine"))};
    Model model {nullptr, &history, nullptr, nullptr,
                 Model::Environment {&defaults, &clock, QStringLiteral("/home/u/Dadeziz"), {}}};
};

inline DaemonSession session(const QString &id, const QString &title = {})
{
    DaemonSession s;
    s.id = id;
    s.title = title;
    s.createdAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return s;
}

inline Model::AgentItem agent(const QString &name, const QString &displayName = {})
{
    Model::AgentItem item;
    item.id = name;
    item.name = name;
    item.displayName = displayName.isEmpty() ? name : displayName;
    return item;
}

// A transcript message of the "writer" agent.
inline Message message(const QString &id, const QString &content = {})
{
    Message m;
    m.id = id;
    m.author.id = QStringLiteral("agent-writer");
    m.content = content;
    return m;
}

// An approval card ("approval-" + request id) for a call of `tool`.
inline Message approvalCard(const QString &requestID, const QString &tool = QStringLiteral("bash"))
{
    Message m = message(QStringLiteral("approval-") + requestID);
    AgentAction action;
    action.type = AgentAction::ActionType::approval;
    action.approval = ApprovalInfo {requestID, tool, QStringLiteral("{}"), {}};
    m.agentAction = action;
    return m;
}

// A question card ("question-" + request id).
inline Message questionCard(const QString &requestID)
{
    Message m = message(QStringLiteral("question-") + requestID);
    AgentAction action;
    action.type = AgentAction::ActionType::question;
    action.question = QuestionInfo {requestID, {}, std::nullopt};
    m.agentAction = action;
    return m;
}

// A projects store over a fixed catalogue, told by hand whether the engine
// keeps projects.
struct ProjectsFixture
{
    class Catalog final : public ProjectCatalogListing
    {
    public:
        QList<ProjectEntity> projects;
        QCoro::Task<QList<ProjectEntity>> listProjects() const override { co_return projects; }
    };

    std::shared_ptr<Catalog> catalog = std::make_shared<Catalog>();
    ProjectsStore store {DaemonClient(1), catalog};

    void setSupported(bool supported)
    {
        DaemonStatus status;
        if (supported)
            status.capabilities = QStringList {ProjectsStore::capability.toString()};
        store.applyDaemonStatus(status);
    }
};

} // namespace vantor::chattest
