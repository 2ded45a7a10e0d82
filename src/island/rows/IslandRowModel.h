#pragma once

#include "island/store/IslandState.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QVariantMap>

namespace vantor::island {

class IslandMeetingControl;
class IslandStateStore;

// The island's listed rows for the views, one entry per session id, each a
// map of everything its row and cards show. A rebuild that keeps the ids in
// their order touches only the rows whose content changed, so the other
// delegates are left alone. Main thread only.
class IslandRowModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    enum Role { idRole = Qt::UserRole + 1, rowRole };

    struct Context
    {
        const IslandStateStore *store = nullptr;
        const IslandMeetingControl *meeting = nullptr;
        QDateTime now;
        bool focusMode = false;
        int queueCount = 0;
    };

    explicit IslandRowModel(QObject *parent = nullptr);

    // Everything one row shows.
    static QVariantMap present(const IslandSession &session, const Context &context);

    void update(const QList<IslandSession> &sessions, const Context &context);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int rowCountValue() const { return int(m_rows.size()); }
    // The listed row with the id; empty when it is not listed.
    Q_INVOKABLE QVariantMap row(const QString &id) const;
    // How many rows were changed in place and how often the list was reset.
    int rowUpdates() const { return m_rowUpdates; }
    int resets() const { return m_resets; }

Q_SIGNALS:
    void countChanged();

private:
    QList<QString> m_ids;
    QList<QVariantMap> m_rows;
    int m_rowUpdates = 0;
    int m_resets = 0;
};

} // namespace vantor::island
