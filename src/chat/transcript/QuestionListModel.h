#pragma once

#include "core/Question.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The question card's questions in the request's order, keyed by the
// question's id: the same request given again changes nothing, so the
// card's blocks (and a half-typed "Other" answer's field) stay.
class QuestionListModel : public design::KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The question card fills its questions")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        QuestionIDRole = Qt::UserRole + 1,
        HeaderRole,
        QuestionRole,
        MultiSelectRole,
        AllowOtherRole,
        // Maps of "label", "description", "preview" and "recommended"; an
        // empty preview is left out.
        OptionsRole,
    };
    Q_ENUM(Role)

    using design::KeyedListModel::KeyedListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Question> &rows() const { return m_rows; }
    void setRows(QList<Question> rows);

private:
    QList<Question> m_rows;
};

} // namespace vantor
