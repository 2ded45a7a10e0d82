/*
 * Describes the shell's sections from one static table, and sorts them into the sidebar's modes.
 * Names, titles, icons and settings panes are read from a section's table row, while the lists
 * further down decide which sections a sidebar mode has and in what order. modeOf works backwards
 * from those lists, so a section's mode follows from its membership. A new section needs a table
 * row, and a place in one of the lists if it is to have a mode.
 */
#include "app/navigation/ShellSection.h"

#include <QCoreApplication>

namespace vantor::app {

namespace shellsection {

namespace {

// The table holds translation ids rather than translated text, so title() can translate at each
// call. The raw name is separate from both the enumerator and the title id: messages has the raw
// name "Tasks", and settingsMeetings has "Meeting Settings" with the id "Meeting settings".
struct SectionInfo
{
    ShellSection section;
    const char16_t *raw;
    const char *titleKey;
    const char16_t *icon;
    // Set only on the settings rows.
    std::optional<SettingsPane> pane;
};

// One row per section, in declaration order.
const SectionInfo kSections[] = {
        {ShellSection::dashboard, u"Dashboard", "Home.Title", u"house", {}},
        {ShellSection::messages, u"Tasks", "Tasks", u"listTodo", {}},
        {ShellSection::meetings, u"Meetings", "Meetings", u"mic", {}},
        {ShellSection::customize, u"Customize", "Customize", u"shapes", {}},
        {ShellSection::memoryAtlas, u"Memory Atlas", "MemoryAtlas.Title", u"brain", {}},
        {ShellSection::agents, u"Agents", "Agents", u"bot", {}},
        {ShellSection::publishedFiles, u"Artifacts", "Artifacts", u"package", {}},
        {ShellSection::skills, u"Skills", "Skills", u"bookOpenText", {}},
        {ShellSection::schedules, u"Schedules", "Schedules", u"calendar.badge.clock", {}},
        {ShellSection::projects, u"Projects", "Projects.Title", u"folderKanban", {}},
        {ShellSection::connectors, u"Connectors", "Connectors", u"cable", {}},
        {ShellSection::browser, u"Browser", "Browser", u"globe", {}},
        {ShellSection::mcpServers, u"MCP Servers", "MCP Servers", u"server", {}},
        {ShellSection::settingsGeneral, u"General", "General", u"settings", SettingsPane::general},
        {ShellSection::settingsAdvanced, u"Advanced", "Advanced", u"cog", SettingsPane::advanced},
        {ShellSection::settingsPermissions, u"Permissions", "Permissions", u"hand",
         SettingsPane::permissions},
        {ShellSection::settingsBilling, u"Plans & Billing", "Plans & Billing", u"creditCard",
         SettingsPane::billing},
        {ShellSection::settingsVoice, u"Voice", "Voice", u"waveform", SettingsPane::voice},
        {ShellSection::settingsMeetings, u"Meeting Settings", "Meeting settings", u"mic",
         SettingsPane::meetings},
        {ShellSection::settingsRemote, u"Remote Control", "Remote Control", u"smartphone",
         SettingsPane::remote},
};

// Uses the enumerator's value as the row number without a bounds check, so the table must have a
// row for each value, in the same order. A row out of place would give its neighbours the wrong
// names and icons.
const SectionInfo &info(ShellSection section)
{
    return kSections[int(section)];
}

} // namespace

const QList<ShellSection> &allCases()
{
    // Built once, on the first call; later calls return the same list, in table order.
    static const QList<ShellSection> cases = [] {
        QList<ShellSection> list;
        for (const SectionInfo &row : kSections)
            list.append(row.section);
        return list;
    }();
    return cases;
}

QString rawValue(ShellSection section)
{
    return QString::fromUtf16(info(section).raw);
}

// The match is exact, including case and spaces: "MCP Servers" gives mcpServers, while "mcp
// servers" gives nullopt.
std::optional<ShellSection> fromRawValue(const QString &raw)
{
    for (const SectionInfo &row : kSections) {
        if (raw == QStringView(row.raw))
            return row.section;
    }
    return std::nullopt;
}

const char *titleKey(ShellSection section)
{
    return info(section).titleKey;
}

QString title(ShellSection section)
{
    return qtTrId(info(section).titleKey);
}

QString icon(ShellSection section)
{
    return QString::fromUtf16(info(section).icon);
}

std::optional<SettingsPane> settingsPane(ShellSection section)
{
    return info(section).pane;
}

// Turns a settings tab number into the section that shows it, with settingsGeneral as the answer
// for a number that names no pane.
ShellSection settingsSection(std::optional<int> tab)
{
    // No tab counts as tab 0.
    const std::optional<SettingsPane> pane = settingsPaneFromRaw(tab.value_or(0));
    if (!pane)
        return ShellSection::settingsGeneral;
    switch (*pane) {
    // The advanced pane opens under General, so this isn't the exact reverse of settingsPane():
    // settingsAdvanced maps to the advanced pane, but that pane maps back to settingsGeneral.
    case SettingsPane::general:
    case SettingsPane::advanced:
        return ShellSection::settingsGeneral;
    case SettingsPane::voice:
        return ShellSection::settingsVoice;
    case SettingsPane::meetings:
        return ShellSection::settingsMeetings;
    case SettingsPane::permissions:
        return ShellSection::settingsPermissions;
    case SettingsPane::billing:
        return ShellSection::settingsBilling;
    case SettingsPane::remote:
        return ShellSection::settingsRemote;
    }
    return ShellSection::settingsGeneral;
}

QList<ShellSection> chatSections(bool projectsSupported)
{
    QList<ShellSection> list {ShellSection::dashboard, ShellSection::meetings,
                              ShellSection::schedules, ShellSection::publishedFiles,
                              ShellSection::customize, ShellSection::memoryAtlas};
    // Index 2 puts projects between meetings and schedules, so this position depends on the order
    // of the list above.
    if (projectsSupported)
        list.insert(2, ShellSection::projects);
    return list;
}

const QList<ShellSection> &capabilitySections()
{
    static const QList<ShellSection> list {ShellSection::agents, ShellSection::skills,
                                           ShellSection::connectors, ShellSection::browser,
                                           ShellSection::mcpServers};
    return list;
}

const QList<ShellSection> &settingsSections()
{
    static const QList<ShellSection> list {
            ShellSection::settingsGeneral, ShellSection::settingsVoice,
            ShellSection::settingsMeetings, ShellSection::settingsPermissions,
            ShellSection::settingsBilling};
    return list;
}

// Projects has a mode only while projects are supported. The customize section itself belongs to
// the chat sidebar; the customize mode is for the capability sections.
std::optional<ShellSidebarMode> modeOf(ShellSection section, bool projectsSupported)
{
    if (chatSections(projectsSupported).contains(section))
        return ShellSidebarMode::chat;
    if (capabilitySections().contains(section))
        return ShellSidebarMode::customize;
    if (settingsSections().contains(section))
        return ShellSidebarMode::settings;
    // Sections in none of the three lists end here, such as messages, settingsAdvanced and
    // settingsRemote, so callers must handle an empty result.
    return std::nullopt;
}

} // namespace shellsection

} // namespace vantor::app
