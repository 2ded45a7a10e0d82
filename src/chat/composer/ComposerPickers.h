#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "chat/model/ChatModelTypes.h"
#include "engine/projects/ProjectAppearanceStore.h"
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

// The QML face of the projects' look on this computer (QML singleton
// "ProjectAppearanceStore"): every call reads or writes the one
// ProjectAppearanceStore, and `revision` moves at each of its changes so that
// bindings that read through these calls follow them.
class ProjectAppearanceQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProjectAppearanceStore)
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY appearanceChanged)

public:
    // The face of `store`, or of the shared store when none is given.
    explicit ProjectAppearanceQml(ProjectAppearanceStore *store = nullptr,
                                  QObject *parent = nullptr);
    static ProjectAppearanceQml *create(QQmlEngine *, QJSEngine *);

    int revision() const { return m_revision; }
    // The icon-set name of the project's glyph: its stored icon, else the folder's.
    Q_INVOKABLE QString glyphName(const QString &projectID) const;
    // The raw name of the project's icon ("folder" when none is known).
    Q_INVOKABLE QString iconName(const QString &projectID) const;
    // The custom colour when one is stored, else the theme colour of the
    // name (gray for any other name).
    Q_INVOKABLE QColor color(const QString &projectID, const QString &colorName) const;
    // The stored custom colour as "#RRGGBB", empty without one.
    Q_INVOKABLE QString customColorHex(const QString &projectID) const;
    // The thirty icons in grid order: [{ name, glyph }].
    Q_INVOKABLE QVariantList icons() const;
    Q_INVOKABLE QString glyphOfIcon(const QString &iconName) const;
    static QColor namedColor(const QString &colorName);

Q_SIGNALS:
    void appearanceChanged();

private:
    ProjectAppearanceStore *m_store;
    int m_revision = 0;
};

// The pickers' and the folder control's rules for the views (QML singleton
// "ComposerPickerSupport"). Agents are maps of id, name, displayName,
// avatar and the flags and counts (AgentAvatarImages::agentToVariant);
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
    // The avatar of the agent the trigger shows.
    Q_INVOKABLE vantor::AvatarAgent triggerAgent(const QVariantList &agents,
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
