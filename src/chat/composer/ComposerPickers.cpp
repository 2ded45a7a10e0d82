/*
 * Decides what the agent picker, the project picker and the working-folder control show, and
 * passes those decisions to QML. The free functions at the top work on typed values and keep no
 * state. ComposerPickerSupport calls most of them for the views, turning QML maps into AgentItem
 * values on the way in and back into maps on the way out. ProjectAppearanceQml stands apart from
 * the pickers: it forwards each lookup of a project's icon or colour to a ProjectAppearanceStore
 * and raises a revision counter when the store signals a change.
 */
#include "chat/composer/ComposerPickers.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/AttachmentPresentation.h"
#include "engine/projects/ProjectThemeColor.h"
#include "platform/FileManager.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace vantor::ComposerPickers {

// Counts one row more than the named agents and a divider between neighbouring rows. Six agents
// need 7 * 45 + 6 = 321; seven would need 8 * 45 + 7 = 367 and are held at 360.
double agentListHeight(qsizetype n)
{
    return std::min(agentMaxDropdownHeight,
                    double(n + 1) * agentRowHeight + double(n) * dividerHeight);
}

// The 30 is added once, whatever the number of projects. Six projects need 7 * 40 + 30 = 310;
// seven would need 350 and are held at 320.
double projectListHeight(qsizetype n)
{
    return std::min(projectMaxDropdownHeight, double(n + 1) * projectRowHeight + 30);
}

QList<AgentItem> namedAgents(const QList<AgentItem> &agents)
{
    QList<AgentItem> named;
    for (const AgentItem &agent : agents) {
        if (!agent.id.isEmpty())
            named.append(agent);
    }
    return named;
}

// The first match wins if several agents lack an id, and an empty list still yields an agent, so
// callers need no check.
AgentItem defaultAgentItem(const QList<AgentItem> &agents)
{
    for (const AgentItem &agent : agents) {
        if (agent.id.isEmpty())
            return agent;
    }
    return AgentItem::defaultAgent();
}

AgentItem triggerAgent(const QList<AgentItem> &agents, const std::optional<AgentItem> &selected)
{
    return selected ? *selected : defaultAgentItem(agents);
}

// A selected agent without an id gives no name here, even if it has a displayName, although
// triggerAgent does return that agent.
std::optional<QString> triggerName(const std::optional<AgentItem> &selected)
{
    if (selected && !selected->id.isEmpty())
        return selected->displayName;
    return std::nullopt;
}

std::optional<ProjectEntity> selectedProject(const QList<ProjectEntity> &projects,
                                             const std::optional<QString> &selectedID)
{
    // No selection and an id that no project has give the same result, so callers cannot tell them
    // apart.
    if (!selectedID)
        return std::nullopt;
    for (const ProjectEntity &project : projects) {
        if (project.id == *selectedID)
            return project;
    }
    return std::nullopt;
}

FolderDisplay folderDisplay(const WorkFolderSelection &selection, bool isLocked)
{
    // The lock is tested before the origin: a locked folder shows the same chip wherever it came
    // from, and a locked control without a path shows nothing instead of the button.
    if (isLocked)
        return selection.path ? FolderDisplay::lockedChip : FolderDisplay::nothing;
    if (selection.path && selection.origin == WorkFolderOrigin::agentDefault)
        return FolderDisplay::agentDefaultChip;
    if (selection.path && selection.origin == WorkFolderOrigin::adHoc)
        return FolderDisplay::adHocChip;
    // Reached without a path, but also with a path whose origin is neither agentDefault nor adHoc.
    return FolderDisplay::workInFolderButton;
}

namespace {
// The text split into user-perceived characters.
QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at position 0 and returns -1 once past the end, so each step yields one
    // whole character and empty text yields none.
    while (finder.toNextBoundary() >= 0) {
        parts.append(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return parts;
}
} // namespace

QString folderDisplayName(const QString &path)
{
    QString trimmed = path;
    // QFileInfo::fileName() is empty for a path that ends in a slash, so "/home/notes//" is first
    // cut to "/home/notes". The size test keeps the last character, which leaves "/" for the root.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QString name = trimmed == u"/" ? trimmed : QFileInfo(trimmed).fileName();
    // Counting and cutting by grapheme keeps an emoji or an accented letter whole where the name
    // is split. A name of 40 characters comes out as 12 + 3 + 13 = 28.
    const QStringList characters = graphemes(name);
    if (characters.size() <= 26)
        return name;
    return characters.first(12).join(QString()) + u"..." + characters.last(13).join(QString());
}

} // namespace vantor::ComposerPickers

namespace vantor {

namespace {

using AgentItem = ComposerPickers::AgentItem;

// Entries that cannot be read as an agent are left out, so the result may be shorter than the
// input.
QList<AgentItem> agentList(const QVariantList &agents)
{
    QList<AgentItem> list;
    for (const QVariant &value : agents) {
        if (std::optional<AgentItem> agent = AgentAvatarImages::agentFromVariant(value))
            list.append(*agent);
    }
    return list;
}

QVariantList variantList(const QList<AgentItem> &agents)
{
    QVariantList list;
    for (const AgentItem &agent : agents)
        list.append(AgentAvatarImages::agentToVariant(agent));
    return list;
}

} // namespace

ProjectAppearanceQml *ProjectAppearanceQml::create(QQmlEngine *, QJSEngine *)
{
    // One face for every engine, like the store behind it.
    static ProjectAppearanceQml *face = new ProjectAppearanceQml();
    // The static pointer outlives each engine. Without C++ ownership, an engine could delete the
    // face while another still uses it.
    QQmlEngine::setObjectOwnership(face, QQmlEngine::CppOwnership);
    return face;
}

ProjectAppearanceQml::ProjectAppearanceQml(ProjectAppearanceStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store ? store : &ProjectAppearanceStore::shared())
{
    // The counter moves before the signal, so a binding that runs again on appearanceChanged
    // already reads the new revision.
    auto bump = [this] {
        ++m_revision;
        Q_EMIT appearanceChanged();
    };
    connect(m_store, &ProjectAppearanceStore::iconNamesChanged, this, bump);
    connect(m_store, &ProjectAppearanceStore::customColorsChanged, this, bump);
}

QString ProjectAppearanceQml::glyphName(const QString &projectID) const
{
    return ProjectIcons::glyph(m_store->icon(projectID));
}

QString ProjectAppearanceQml::iconName(const QString &projectID) const
{
    return ProjectIcons::rawValue(m_store->icon(projectID));
}

QColor ProjectAppearanceQml::color(const QString &projectID, const QString &colorName) const
{
    return m_store->color(projectID, colorName);
}

QString ProjectAppearanceQml::customColorHex(const QString &projectID) const
{
    return m_store->customColorHex(projectID).value_or(QString());
}

QVariantList ProjectAppearanceQml::icons() const
{
    QVariantList list;
    for (ProjectIcon icon : ProjectIcons::all())
        list.append(QVariantMap {{u"name"_qs, ProjectIcons::rawValue(icon)},
                                 {u"glyph"_qs, ProjectIcons::glyph(icon)}});
    return list;
}

QString ProjectAppearanceQml::glyphOfIcon(const QString &iconName) const
{
    // A name that is no known icon falls back to the folder glyph.
    return ProjectIcons::glyph(ProjectIcons::fromRawValue(iconName).value_or(ProjectIcon::folder));
}

QColor ProjectAppearanceQml::namedColor(const QString &colorName)
{
    return ProjectThemeColor::colorOfName(colorName);
}

double ComposerPickerSupport::agentListHeight(int n) const
{
    // QML may pass a negative count; it is treated as an empty list, which gives one row, 45.
    return ComposerPickers::agentListHeight(std::max(0, n));
}

double ComposerPickerSupport::projectListHeight(int n) const
{
    return ComposerPickers::projectListHeight(std::max(0, n));
}

QVariantList ComposerPickerSupport::namedAgents(const QVariantList &agents) const
{
    return variantList(ComposerPickers::namedAgents(agentList(agents)));
}

QVariantMap ComposerPickerSupport::defaultAgentItem(const QVariantList &agents) const
{
    return AgentAvatarImages::agentToVariant(ComposerPickers::defaultAgentItem(agentList(agents)));
}

AvatarAgent ComposerPickerSupport::triggerAgent(const QVariantList &agents,
                                                const QVariant &selected) const
{
    return AvatarAgent::of(ComposerPickers::triggerAgent(
            agentList(agents), AgentAvatarImages::agentFromVariant(selected)));
}

QString ComposerPickerSupport::triggerLabel(const QVariant &selected) const
{
    return ComposerPickers::triggerName(AgentAvatarImages::agentFromVariant(selected))
            .value_or(qtTrId("Dashboard.AgentPicker.DefaultLabel"));
}

// An agent that cannot be read is never selected. Rows with an id are compared by id alone, so a
// changed name or avatar does not lose the selection.
bool ComposerPickerSupport::isSelectedAgent(const QVariant &agent, const QVariant &selected) const
{
    const std::optional<AgentItem> row = AgentAvatarImages::agentFromVariant(agent);
    const std::optional<AgentItem> chosen = AgentAvatarImages::agentFromVariant(selected);
    if (!row)
        return false;
    if (row->id.isEmpty())
        return !chosen || chosen->id.isEmpty();
    return chosen && chosen->id == row->id;
}

QVariant ComposerPickerSupport::selectedProject(const QVariantList &projects,
                                                const QVariant &selectedID) const
{
    // Null and undefined stop here. Converted to a string they would become empty and match a
    // project map that has no id.
    if (selectedID.typeId() != QMetaType::QString)
        return {};
    for (const QVariant &project : projects) {
        // The caller's own map is handed back, with whatever other keys it holds.
        if (project.toMap().value(u"id"_qs).toString() == selectedID.toString())
            return project;
    }
    return {};
}

int ComposerPickerSupport::folderDisplay(const QVariant &path, int origin, bool isLocked) const
{
    ComposerPickers::WorkFolderSelection selection;
    // An empty string counts as no path, so a locked control given "" shows nothing.
    if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
        selection.path = path.toString();
    // The clamp keeps the cast within 0 to 3, the range of FolderOrigin; an origin of 7 is read as
    // 3.
    selection.origin = ComposerPickers::WorkFolderOrigin(std::clamp(origin, 0, 3));
    // The views read this number as ComposerPickerSupport::FolderDisplay, so that enum and
    // ComposerPickers::FolderDisplay must keep the same order.
    return int(ComposerPickers::folderDisplay(selection, isLocked));
}

QString ComposerPickerSupport::folderDisplayName(const QString &path) const
{
    return ComposerPickers::folderDisplayName(path);
}

QString ComposerPickerSupport::pillSymbol(const QString &filename) const
{
    // Sent attachments know no MIME type, and an archive shows as a document.
    if (AttachmentPresentation::pathExtension(filename).toLower() == u"zip")
        return QStringLiteral("doc");
    return AttachmentPresentation::fileKindSymbol(filename, QString());
}

QString ComposerPickerSupport::pillSubtitle(const QString &filename, qint64 byteSize) const
{
    return AttachmentPresentation::subtitle(filename, QString(), byteSize);
}

void ComposerPickerSupport::revealInFileManager(const QString &path) const
{
    // Without a path the click does nothing.
    if (!path.isEmpty())
        platform::FileManager().revealFile(path);
}

void ComposerPickerSupport::openFolder(const QVariant &path) const
{
    // A null or undefined path from QML opens nothing.
    if (path.typeId() == QMetaType::QString)
        platform::FileManager::openFolder(path.toString());
}

QString ComposerPickerSupport::attachmentTooltip(const QString &filename, qint64 byteSize) const
{
    // Both values go into one arg() call, so a file name that contains "%2" is not taken for a
    // placeholder.
    return qtTrId("Attachment.Tooltip")
            .arg(filename, AttachmentPresentation::formatByteSize(byteSize));
}

} // namespace vantor
