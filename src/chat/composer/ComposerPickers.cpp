#include "chat/composer/ComposerPickers.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/AttachmentPresentation.h"
#include "platform/FileManager.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace vantor::ComposerPickers {

double agentListHeight(qsizetype n)
{
    return std::min(agentMaxDropdownHeight,
                    double(n + 1) * agentRowHeight + double(n) * dividerHeight);
}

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

std::optional<QString> triggerName(const std::optional<AgentItem> &selected)
{
    if (selected && !selected->id.isEmpty())
        return selected->displayName;
    return std::nullopt;
}

std::optional<ProjectEntity> selectedProject(const QList<ProjectEntity> &projects,
                                             const std::optional<QString> &selectedID)
{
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
    if (isLocked)
        return selection.path ? FolderDisplay::lockedChip : FolderDisplay::nothing;
    if (selection.path && selection.origin == WorkFolderOrigin::agentDefault)
        return FolderDisplay::agentDefaultChip;
    if (selection.path && selection.origin == WorkFolderOrigin::adHoc)
        return FolderDisplay::adHocChip;
    return FolderDisplay::workInFolderButton;
}

namespace {
// The text split into user-perceived characters.
QStringList graphemes(const QString &text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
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
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QString name = trimmed == u"/" ? trimmed : QFileInfo(trimmed).fileName();
    const QStringList characters = graphemes(name);
    if (characters.size() <= 26)
        return name;
    return characters.first(12).join(QString()) + u"..." + characters.last(13).join(QString());
}

} // namespace vantor::ComposerPickers

namespace vantor {

namespace {

using AgentItem = ComposerPickers::AgentItem;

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

ProjectAppearanceStore *ProjectAppearanceStore::create(QQmlEngine *, QJSEngine *)
{
    ProjectAppearanceStore *store = &shared();
    QQmlEngine::setObjectOwnership(store, QQmlEngine::CppOwnership);
    return store;
}

ProjectAppearanceStore::ProjectAppearanceStore(QObject *parent)
    : QObject(parent)
{
}

ProjectAppearanceStore &ProjectAppearanceStore::shared()
{
    static ProjectAppearanceStore store(nullptr);
    return store;
}

QString ProjectAppearanceStore::glyphName(const QString &projectID) const
{
    const auto icon = ProjectIcons::fromRawValue(m_iconNames.value(projectID));
    return ProjectIcons::glyph(icon.value_or(ProjectIcon::folder));
}

QColor ProjectAppearanceStore::color(const QString &, const QString &colorName) const
{
    return namedColor(colorName);
}

QColor ProjectAppearanceStore::namedColor(const QString &colorName)
{
    static const QHash<QString, QRgb> named {
            {QStringLiteral("red"), 0xE5484D},    {QStringLiteral("orange"), 0xF2801A},
            {QStringLiteral("yellow"), 0xEAB308}, {QStringLiteral("green"), 0x2EA36B},
            {QStringLiteral("blue"), 0x3D82F0},   {QStringLiteral("purple"), 0x8B5CF0},
            {QStringLiteral("gray"), 0x8F8F98}};
    return QColor(named.value(colorName, 0x8F8F98));
}

namespace ProjectIcons {

const QList<ProjectIcon> &all()
{
    static const QList<ProjectIcon> icons = [] {
        QList<ProjectIcon> list;
        for (int i = int(ProjectIcon::folder); i <= int(ProjectIcon::target); ++i)
            list.append(ProjectIcon(i));
        return list;
    }();
    return icons;
}

QString rawValue(ProjectIcon icon)
{
    static const QStringList names {
            u"folder"_qs,  u"briefcase"_qs,     u"house"_qs,  u"heart"_qs,     u"star"_qs,
            u"book"_qs,    u"graduationCap"_qs, u"code"_qs,   u"palette"_qs,   u"camera"_qs,
            u"music"_qs,   u"plane"_qs,         u"coffee"_qs, u"utensils"_qs,  u"dumbbell"_qs,
            u"leaf"_qs,    u"wallet"_qs,        u"gift"_qs,   u"lightbulb"_qs, u"rocket"_qs,
            u"gamepad"_qs, u"globe"_qs,         u"chart"_qs,  u"users"_qs,     u"flask"_qs,
            u"penTool"_qs, u"shoppingCart"_qs,  u"trees"_qs,  u"notebook"_qs,  u"target"_qs};
    return names.value(int(icon));
}

std::optional<ProjectIcon> fromRawValue(const QString &name)
{
    for (ProjectIcon icon : all()) {
        if (rawValue(icon) == name)
            return icon;
    }
    return std::nullopt;
}

QString glyph(ProjectIcon)
{
    return QStringLiteral("folder");
}

} // namespace ProjectIcons

double ComposerPickerSupport::agentListHeight(int n) const
{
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

QVariantMap ComposerPickerSupport::triggerAgent(const QVariantList &agents,
                                                const QVariant &selected) const
{
    return AgentAvatarImages::agentToVariant(ComposerPickers::triggerAgent(
            agentList(agents), AgentAvatarImages::agentFromVariant(selected)));
}

QString ComposerPickerSupport::triggerLabel(const QVariant &selected) const
{
    return ComposerPickers::triggerName(AgentAvatarImages::agentFromVariant(selected))
            .value_or(qtTrId("Dashboard.AgentPicker.DefaultLabel"));
}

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
    if (selectedID.typeId() != QMetaType::QString)
        return {};
    for (const QVariant &project : projects) {
        if (project.toMap().value(u"id"_qs).toString() == selectedID.toString())
            return project;
    }
    return {};
}

int ComposerPickerSupport::folderDisplay(const QVariant &path, int origin, bool isLocked) const
{
    ComposerPickers::WorkFolderSelection selection;
    if (path.typeId() == QMetaType::QString && !path.toString().isEmpty())
        selection.path = path.toString();
    selection.origin = ComposerPickers::WorkFolderOrigin(std::clamp(origin, 0, 3));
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
    if (path.typeId() == QMetaType::QString)
        platform::FileManager::openFolder(path.toString());
}

QString ComposerPickerSupport::attachmentTooltip(const QString &filename, qint64 byteSize) const
{
    return qtTrId("Attachment.Tooltip")
            .arg(filename, AttachmentPresentation::formatByteSize(byteSize));
}

} // namespace vantor
