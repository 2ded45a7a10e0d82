#pragma once

#include "design/models/KeyedListModel.h"
#include "island/store/IslandState.h"

#include <QDateTime>
#include <QVariantMap>

namespace vantor::island {

class IslandMeetingControl;
class IslandStateStore;

// The island's listed rows for the views, one entry per session id, each a
// map of everything its row and cards show. A rebuild touches only the rows
// whose content changed and removes, moves or inserts the rows whose ids
// went, moved or came, so the other delegates are left alone. Main thread
// only.
class IslandRowModel : public design::KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names: the
    // session id ("rowID") and the map the row shows ("rowData", present()).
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

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        QString id;
        QVariantMap data;
        bool operator==(const Row &) const = default;
    };
    QList<Row> m_rows;
};

} // namespace vantor::island
