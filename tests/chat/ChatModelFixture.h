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
