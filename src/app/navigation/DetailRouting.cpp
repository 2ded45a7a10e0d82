/*
 * Maps a section of the shell to the page, title and pane that fill the detail column, and looks
 * up a loaded session's title by its id. Both functions read nothing but their arguments and keep
 * no state, so a caller asks again whenever the section, the support for projects or the session
 * list has changed.
 */
#include "app/navigation/DetailRouting.h"

#include "engine/records/DaemonSession.h"

namespace vantor::app {

DetailRoute detailRoute(ShellSection section, bool projectsSupported)
{
    DetailRoute route;
    route.title = section == ShellSection::messages ? QString() : shellsection::title(section);
    // There is no default case: a section without one of its own would keep the route's initial
    // `empty` page, and a compiler that checks enum switches can report the gap.
    switch (section) {
    case ShellSection::dashboard:
        route.page = DetailPage::dashboard;
        break;
    case ShellSection::messages:
        route.page = DetailPage::chat;
        break;
    case ShellSection::meetings:
        route.page = DetailPage::meetings;
        break;
    case ShellSection::customize:
        route.page = DetailPage::empty;
        break;
    case ShellSection::memoryAtlas:
        route.page = DetailPage::memoryAtlas;
        break;
    case ShellSection::agents:
        route.page = DetailPage::agents;
        break;
    case ShellSection::publishedFiles:
        route.page = DetailPage::publishedFiles;
        route.usesToasts = true;
        break;
    case ShellSection::skills:
        route.page = DetailPage::skills;
        break;
    case ShellSection::schedules:
        route.page = DetailPage::schedules;
        break;
    case ShellSection::projects:
        // Without support the section still has a route: the empty page and no toasts, under the
        // title set above.
        route.page = projectsSupported ? DetailPage::projects : DetailPage::empty;
        route.usesToasts = projectsSupported;
        break;
    case ShellSection::connectors:
        route.page = DetailPage::integrations;
        route.integrationsPane = IntegrationsPane::connectors;
        break;
    case ShellSection::browser:
        route.page = DetailPage::integrations;
        route.integrationsPane = IntegrationsPane::browser;
        break;
    case ShellSection::mcpServers:
        route.page = DetailPage::integrations;
        route.integrationsPane = IntegrationsPane::mcp;
        break;
    case ShellSection::settingsGeneral:
    case ShellSection::settingsAdvanced:
    case ShellSection::settingsPermissions:
    case ShellSection::settingsBilling:
    case ShellSection::settingsVoice:
    case ShellSection::settingsMeetings:
    case ShellSection::settingsRemote:
        route.page = DetailPage::settings;
        route.settingsPane = shellsection::settingsPane(section);
        route.usesToasts = true;
        break;
    }
    return route;
}

std::optional<QString> sessionTitle(const QList<DaemonSession> &sessions, const QString &sessionID)
{
    for (const DaemonSession &session : sessions) {
        // The comparison is exact, letter case included. The optional lets a caller tell an
        // unknown id from a session whose title is empty.
        if (session.id == sessionID)
            return session.title;
    }
    return std::nullopt;
}

} // namespace vantor::app
