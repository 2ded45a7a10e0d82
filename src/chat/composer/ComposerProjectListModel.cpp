/*
 * Holds the project picker's rows and updates them from a freshly fetched list. The constructor
 * puts in the no-project row and setProjects builds every later list with that row first, which
 * projectCount relies on when it subtracts one. Views read through data, while bindings call
 * project and follow revision.
 */
#include "chat/composer/ComposerProjectListModel.h"

namespace vantor {

ComposerProjectListModel::ComposerProjectListModel(QObject *parent)
    : KeyedRowsModel(parent)
{
    // Appended without model signals, which is fine only because no view can be attached during
    // construction.
    m_rows.append(ComposerProjectRow {.isNoProject = true});
}

QVariant ComposerProjectListModel::data(const QModelIndex &index, int role) const
{
    const ComposerProjectRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case ProjectIDRole:
        return row->projectID;
    case Qt::DisplayRole:
    case NameRole:
        return row->name;
    case DescriptionRole:
        return row->description;
    case ColorRole:
        return row->color;
    case IsNoProjectRole:
        return row->isNoProject;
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
    // The values are given by position, so they must follow the field order of ComposerProjectRow.
    for (const ProjectEntity &project : projects)
        next.append({project.id, project.name, project.description, project.color, false});
    // An unchanged list leaves the rows, the revision and the bindings alone.
    if (next == m_rows)
        return;
    // The no-project row's key is the empty id no project has.
    KeyedRowsModel::setRows(std::move(next));
    // Raised after the rows are replaced, so bindings woken by projectsChanged look up the new
    // ones.
    ++m_revision;
    Q_EMIT projectsChanged();
}

QString ComposerProjectListModel::keyOf(const ComposerProjectRow &row) const
{
    return row.isNoProject ? QString() : row.projectID;
}

QVariant ComposerProjectListModel::project(const QVariant &projectID) const
{
    // Null and undefined give an invalid variant, as an unknown id does.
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
