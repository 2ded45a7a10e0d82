#pragma once

#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace vantor::app {

// One window of the application dropdown's list.
struct RunningAppRow
{
    // The process; 0 when the window does not tell it.
    qint32 pid = 0;
    QString name;
    // Empty when the application has none.
    QString bundleID;
    // A small picture of the application's icon as an image address, or "".
    QString icon;
    std::uint32_t window = 0;
    // Empty when the window has none.
    QString title;

    bool operator==(const RunningAppRow &) const = default;
};

// The windows the quick bar's application dropdown offers, in the bar's
// order (by application, then by title), keyed by the window: a window
// that is renamed changes its row where it is (or moves it), a window
// that closes removes only its row.
class RunningAppListModel : public design::KeyedRowsModel<RunningAppRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The quick bar's model fills its running applications")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        PidRole = Qt::UserRole + 1,
        NameRole,
        BundleIDRole,
        IconRole,
        WindowRole,
        TitleRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QString keyOf(const RunningAppRow &row) const override;
};

} // namespace vantor::app
