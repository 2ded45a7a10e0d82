#pragma once

#include "core/Question.h"
#include "design/models/KeyedListModel.h"

#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One option of a question with its key in the list.
struct QuestionOptionRow
{
    QString key;
    QuestionOption option;
    bool operator==(const QuestionOptionRow &) const = default;
};

// The options of one question of the card, in the question's order, keyed by
// their labels (by their place for a label an earlier option took).
class QuestionOptionListModel : public design::KeyedRowsModel<QuestionOptionRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The question card's questions fill their options")

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        LabelRole = Qt::UserRole + 1,
        DescriptionRole,
        // Empty without a preview.
        PreviewRole,
        RecommendedRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setOptions(const QList<QuestionOption> &options);

private:
    using KeyedRowsModel::setRows;
    QString keyOf(const QuestionOptionRow &row) const override { return row.key; }
};

// The question card's questions in the request's order, keyed by the
// question's id: the same request given again changes nothing, so the
// card's blocks (and a half-typed "Other" answer's field) stay.
class QuestionListModel : public design::KeyedRowsModel<Question>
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
        // The question's QuestionOptionListModel: the same object while the
        // question is listed.
        OptionsRole,
    };
    Q_ENUM(Role)

    using KeyedRowsModel::KeyedRowsModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<Question> rows);

private:
    QString keyOf(const Question &row) const override { return row.id; }
    QHash<QString, QuestionOptionListModel *> m_optionModels;
};

} // namespace vantor
