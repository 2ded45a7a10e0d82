#pragma once

#include "design/models/KeyedListModel.h"
#include "engine/records/ProjectRecords.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One row of the composer's project picker.
struct ComposerProjectRow
{
    // The project's id; empty for the no-project row.
    QString projectID;
    QString name;
    QString description;
    // One of the project theme colour names.
    QString color;
    bool isNoProject = false;

    bool operator==(const ComposerProjectRow &) const = default;
};

// The rows of the composer's project picker: the no-project row first, then
// every project in the given order, keyed by their ids, so that the fetch
// each opening makes keeps the open list's rows. One made in QML holds the
// no-project row alone.
class ComposerProjectListModel : public design::KeyedRowsModel<ComposerProjectRow>
{
    Q_OBJECT
    QML_ELEMENT
    // The projects, without the no-project row.
    Q_PROPERTY(int projectCount READ projectCount NOTIFY projectsChanged)
    // Moves at every change of the rows, for bindings that read `project`.
    Q_PROPERTY(int revision READ revision NOTIFY projectsChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ProjectIDRole = Qt::UserRole + 1,
        NameRole,
        DescriptionRole,
        ColorRole,
        IsNoProjectRole,
    };
    Q_ENUM(Role)

    explicit ComposerProjectListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int projectCount() const { return int(m_rows.size()) - 1; }
    int revision() const { return m_revision; }
    void setProjects(const QList<ProjectEntity> &projects);
    // The project of `projectID` as a map of id, name, description and color
    // (as the project tag takes it); undefined when no project has it.
    Q_INVOKABLE QVariant project(const QVariant &projectID) const;

Q_SIGNALS:
    void projectsChanged();

private:
    using KeyedRowsModel::setRows;
    QString keyOf(const ComposerProjectRow &row) const override;
    int m_revision = 0;
};

} // namespace vantor
