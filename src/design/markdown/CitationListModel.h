#pragma once

#include "design/markdown/SourcesParser.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// A reply's citations as the citations list shows them, in the reply's
// order, keyed by their numbers (unique within a reply).
class CitationListModel : public design::KeyedRowsModel<ParsedCitation>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A message row's state fills its citations")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        // The number as text, so that large numbers stay exact.
        CitationIDRole = Qt::UserRole + 1,
        TitleRole,
        // The link, fully encoded.
        URLRole,
    };
    Q_ENUM(Role)

    explicit CitationListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const ParsedCitation &row) const override { return QString::number(row.id); }
};

} // namespace vantor
