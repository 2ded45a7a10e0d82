#pragma once

#include "app/settings/SettingsPane.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::app {

// Every page the main window's detail column can show, in declaration order.
enum class ShellSection {
    dashboard,
    messages,
    meetings,
    customize,
    memoryAtlas,
    agents,
    publishedFiles,
    skills,
    schedules,
    projects,
    connectors,
    browser,
    mcpServers,
    settingsGeneral,
    settingsAdvanced,
    settingsPermissions,
    settingsBilling,
    settingsVoice,
    settingsMeetings,
    settingsRemote,
};

// The three sidebars the shell can show.
enum class ShellSidebarMode { chat, customize, settings };

namespace shellsection {

const QList<ShellSection> &allCases();
QString rawValue(ShellSection section);
// Exactly one of the twenty raw values, case-sensitive; nothing otherwise.
std::optional<ShellSection> fromRawValue(const QString &raw);
// The string-table key of the section's title.
const char *titleKey(ShellSection section);
// The localized title.
QString title(ShellSection section);
// The name of the section's glyph in the design system's icon table.
QString icon(ShellSection section);
std::optional<SettingsPane> settingsPane(ShellSection section);

// The settings section a tab number opens: no tab counts as general; the
// advanced pane lives on the general section; unknown numbers give general.
ShellSection settingsSection(std::optional<int> tab);

// The chat sidebar's rows; Projects only while the engine keeps projects.
QList<ShellSection> chatSections(bool projectsSupported);
const QList<ShellSection> &capabilitySections();
const QList<ShellSection> &settingsSections();
// The sidebar that shows a section; nothing for sections in no list
// (Tasks, Advanced, Remote Control).
std::optional<ShellSidebarMode> modeOf(ShellSection section, bool projectsSupported);

} // namespace shellsection

} // namespace vantor::app
