#pragma once

#include "design/theme/ColorTheme.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// Every colour theme in picker order, as a theme picker lists them. The
// themes are fixed, so the rows never change.
class ColorThemeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Theme.colorThemes lists the themes")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // What Theme.colorTheme takes ("vantor", "nord", ...).
        RawValueRole = Qt::UserRole + 1,
        DisplayNameRole,
    };
    Q_ENUM(Role)

    explicit ColorThemeListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ColorTheme> m_themes;
};

} // namespace vantor::design
