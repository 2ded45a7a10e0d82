#pragma once

#include "app/navigation/ShellSection.h"
#include "app/settings/SettingsPane.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor {
struct DaemonSession;
}

namespace vantor::app {

// The pages the detail column shows. `empty` is an empty view (customize,
// and projects while the engine keeps none).
enum class DetailPage {
    dashboard,
    chat,
    meetings,
    empty,
    memoryAtlas,
    agents,
    publishedFiles,
    skills,
    schedules,
    projects,
    integrations,
    settings,
};

// The integrations page's three panes; each is a page of its own.
enum class IntegrationsPane { connectors, browser, mcp };

// Which page fills the detail column for a section, and how.
struct DetailRoute
{
    DetailPage page = DetailPage::empty;
    // The window's title: the section's title, empty for the task list.
    QString title;
    std::optional<IntegrationsPane> integrationsPane;
    // The settings page's pane; the seven settings sections share one page.
    std::optional<SettingsPane> settingsPane;
    // The page gets the shell's toast queue.
    bool usesToasts = false;

    friend bool operator==(const DetailRoute &, const DetailRoute &) = default;
};

DetailRoute detailRoute(ShellSection section, bool projectsSupported);

// The title of the first loaded session whose id is `sessionID` exactly;
// none when no loaded session has it.
std::optional<QString> sessionTitle(const QList<DaemonSession> &sessions, const QString &sessionID);

} // namespace vantor::app
