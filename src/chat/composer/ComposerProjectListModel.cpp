#include "chat/composer/ComposerProjectListModel.h"

namespace vantor {

ComposerProjectListModel::ComposerProjectListModel(QObject *parent)
    : KeyedListModel(parent)
{
    m_rows.append(ComposerProjectRow {.isNoProject = true});
}

int ComposerProjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ComposerProjectListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ComposerProjectRow &row = m_rows.at(index.row());
    switch (role) {
    case ProjectIDRole:
        return row.projectID;
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case DescriptionRole:
        return row.description;
    case ColorRole:
        return row.color;
    case IsNoProjectRole:
        return row.isNoProject;
    default:
        return {};
    }
}

QHash<int, QByteArray> ComposerProjectListModel::roleNames() const
{
    return {{ProjectIDRole, "projectID"},
            {NameRole, "name"},
            {DescriptionRole, "description"},
            {ColorRole, "color"},
            {IsNoProjectRole, "isNoProject"}};
}

void ComposerProjectListModel::setProjects(const QList<ProjectEntity> &projects)
{
    QList<ComposerProjectRow> next {ComposerProjectRow {.isNoProject = true}};
    for (const ProjectEntity &project : projects)
        next.append({project.id, project.name, project.description, project.color, false});
    if (next == m_rows)
        return;
    // The no-project row's key is the empty id no project has.
    replaceRows(m_rows, std::move(next), [](const ComposerProjectRow &row) {
        return row.isNoProject ? QString() : row.projectID;
    });
    ++m_revision;
    Q_EMIT projectsChanged();
}

QVariant ComposerProjectListModel::project(const QVariant &projectID) const
{
    if (projectID.typeId() != QMetaType::QString)
        return {};
    for (const ComposerProjectRow &row : m_rows) {
        if (!row.isNoProject && row.projectID == projectID.toString())
            return QVariantMap {{QStringLiteral("id"), row.projectID},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("description"), row.description},
                                {QStringLiteral("color"), row.color}};
    }
    return {};
}

} // namespace vantor
