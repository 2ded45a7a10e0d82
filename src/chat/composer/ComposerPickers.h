#pragma once

#include "chat/model/ChatModelTypes.h"
#include "engine/records/ProjectRecords.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace vantor {

// What the composer's agent and project pickers and its working-folder
// control show, decided from their inputs on every drawing.
namespace ComposerPickers {

using AgentItem = DaemonChatViewModelTypes::AgentItem;
using WorkFolderSelection = DaemonChatViewModelTypes::WorkFolderSelection;
using WorkFolderOrigin = DaemonChatViewModelTypes::WorkFolderOrigin;

inline constexpr double agentMaxDropdownHeight = 360;
inline constexpr double agentRowHeight = 45;
inline constexpr double dividerHeight = 1;
inline constexpr double projectMaxDropdownHeight = 320;
inline constexpr double projectRowHeight = 40;

// min(360, 45 (n + 1) + n) for n named agents.
double agentListHeight(qsizetype namedAgentCount);
// min(320, 40 (n + 1) + 30) for n projects.
double projectListHeight(qsizetype projectCount);

// The agents with an id, in order.
QList<AgentItem> namedAgents(const QList<AgentItem> &agents);
// The first agent without an id, else a placeholder shown as "Default".
AgentItem defaultAgentItem(const QList<AgentItem> &agents);
// The selected agent when there is one (even without an id), else the default.
AgentItem triggerAgent(const QList<AgentItem> &agents, const std::optional<AgentItem> &selected);
// The selected agent's display name; none for the default label.
std::optional<QString> triggerName(const std::optional<AgentItem> &selected);
std::optional<ProjectEntity> selectedProject(const QList<ProjectEntity> &projects,
                                             const std::optional<QString> &selectedID);

// What the working-folder control shows.
enum class FolderDisplay { nothing, lockedChip, agentDefaultChip, adHocChip, workInFolderButton };
FolderDisplay folderDisplay(const WorkFolderSelection &selection, bool isLocked);
// The last path component ("/" for the root); a name longer than 26
// characters becomes its first 12, "..." and its last 13.
QString folderDisplayName(const QString &path);

} // namespace ComposerPickers

// The thirty project icons, in the order the icon chooser lists them;
// `folder` is the default.
enum class ProjectIcon {
    folder,
    briefcase,
    house,
    heart,
    star,
    book,
    graduationCap,
    code,
    palette,
    camera,
    music,
    plane,
    coffee,
    utensils,
    dumbbell,
    leaf,
    wallet,
    gift,
    lightbulb,
    rocket,
    gamepad,
    globe,
    chart,
    users,
    flask,
    penTool,
    shoppingCart,
    trees,
    notebook,
    target
};

namespace ProjectIcons {
const QList<ProjectIcon> &all();
// The case name.
QString rawValue(ProjectIcon icon);
// The icon whose case name equals the stored name exactly; none otherwise.
std::optional<ProjectIcon> fromRawValue(const QString &name);
// The icon-set name that draws it. Every icon draws the folder glyph until
// the icon set's own glyphs are chosen.
QString glyph(ProjectIcon icon);
} // namespace ProjectIcons

// The projects' look on this computer. Custom colours are not kept yet: a
// project is drawn in the colour its engine record names.
class ProjectAppearanceStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible: every engine gets the shared store.
    explicit ProjectAppearanceStore(QObject *parent);
    static ProjectAppearanceStore *create(QQmlEngine *, QJSEngine *);
    static ProjectAppearanceStore &shared();

    QHash<QString, QString> iconNamesByProjectID() const { return m_iconNames; }
    // The icon-set name of the project's glyph: its stored icon, else the
    // folder.
    Q_INVOKABLE QString glyphName(const QString &projectID) const;
    // The project's colour: the one its colour name (matched exactly) names
    // among red, orange, yellow, green, blue, purple and gray; gray for any
    // other name or none.
    Q_INVOKABLE QColor color(const QString &projectID, const QString &colorName) const;
    static QColor namedColor(const QString &colorName);

Q_SIGNALS:
    void appearanceChanged();

private:
    QHash<QString, QString> m_iconNames;
};

// The pickers' and the folder control's rules for the views (QML singleton
// "ComposerPickerSupport"). Agents are maps as AgentAvatars takes them;
// projects are maps of id, name, description and color.
class ComposerPickerSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum FolderDisplay { Nothing, LockedChip, AgentDefaultChip, AdHocChip, WorkInFolderButton };
    Q_ENUM(FolderDisplay)
    enum FolderOrigin { Standard, AgentDefault, AdHoc, ResumedSession };
    Q_ENUM(FolderOrigin)

    using QObject::QObject;

    Q_INVOKABLE double agentListHeight(int namedAgentCount) const;
    Q_INVOKABLE double projectListHeight(int projectCount) const;
    Q_INVOKABLE QVariantList namedAgents(const QVariantList &agents) const;
    Q_INVOKABLE QVariantMap defaultAgentItem(const QVariantList &agents) const;
    Q_INVOKABLE QVariantMap triggerAgent(const QVariantList &agents,
                                         const QVariant &selected) const;
    Q_INVOKABLE QString triggerLabel(const QVariant &selected) const;
    // Whether `agent` is the selected one (the default row: no selection or
    // one without an id).
    Q_INVOKABLE bool isSelectedAgent(const QVariant &agent, const QVariant &selected) const;
    // The selected project's map, or null.
    Q_INVOKABLE QVariant selectedProject(const QVariantList &projects,
                                         const QVariant &selectedID) const;
    Q_INVOKABLE int folderDisplay(const QVariant &path, int origin, bool isLocked) const;
    Q_INVOKABLE QString folderDisplayName(const QString &path) const;
    // The strip's pill: symbol and second line of a sent attachment.
    Q_INVOKABLE QString pillSymbol(const QString &filename) const;
    Q_INVOKABLE QString pillSubtitle(const QString &filename, qint64 byteSize) const;
    // The file manager shows the file (selected) or opens the folder.
    Q_INVOKABLE void revealInFileManager(const QString &path) const;
    Q_INVOKABLE void openFolder(const QVariant &path) const;
    Q_INVOKABLE QUrl fileURL(const QString &path) const { return QUrl::fromLocalFile(path); }
    // "<name> · <size>", through the string tables.
    Q_INVOKABLE QString attachmentTooltip(const QString &filename, qint64 byteSize) const;
};

} // namespace vantor
