/*
 * Feeds a card's questions, and for each question a nested list of its options, to QML as keyed
 * rows. setRows() fills one options model per question id before it hands the questions to the
 * base class, then drops the models of ids that are gone. data() gives out the nested model
 * through OptionsRole, with m_optionModels linking the two levels.
 */
#include "chat/transcript/QuestionListModel.h"

#include <QSet>

namespace vantor {

QVariant QuestionOptionListModel::data(const QModelIndex &index, int role) const
{
    const QuestionOptionRow *row = rowAt(index);
    if (!row)
        return {};
    const QuestionOption &option = row->option;
    switch (role) {
    case LabelRole:
        return option.label;
    case DescriptionRole:
        return option.description;
    case PreviewRole:
        return option.preview.value_or(QString());
    case RecommendedRole:
        return option.recommended;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionOptionListModel::roleNames() const
{
    return {{LabelRole, "label"},
            {DescriptionRole, "description"},
            {PreviewRole, "preview"},
            {RecommendedRole, "recommended"}};
}

void QuestionOptionListModel::setOptions(const QList<QuestionOption> &options)
{
    QList<QuestionOptionRow> rows;
    rows.reserve(options.size());
    QSet<QString> taken;
    for (qsizetype at = 0; at < options.size(); ++at) {
        const QString &label = options.at(at).label;
        // The first option with a label is keyed by it and a repeat by its index: Yes, No, Yes
        // gives the keys Yes, No and #2.
        const QString key = taken.contains(label) ? QStringLiteral("#%1").arg(at) : label;
        taken.insert(key);
        rows.append({key, options.at(at)});
    }
    setRows(std::move(rows));
}

QVariant QuestionListModel::data(const QModelIndex &index, int role) const
{
    const Question *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case QuestionIDRole:
        return row->id;
    case HeaderRole:
        return row->header;
    case Qt::DisplayRole:
    case QuestionRole:
        return row->question;
    case MultiSelectRole:
        return row->multiSelect;
    case AllowOtherRole:
        return row->allowOther;
    case OptionsRole:
        return QVariant::fromValue<QObject *>(m_optionModels.value(row->id));
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionListModel::roleNames() const
{
    return {{QuestionIDRole, "questionID"}, {HeaderRole, "header"},
            {QuestionRole, "question"},     {MultiSelectRole, "multiSelect"},
            {AllowOtherRole, "allowOther"}, {OptionsRole, "options"}};
}

void QuestionListModel::setRows(QList<Question> rows)
{
    // The options' models first, so that a new question's block finds its
    // own filled in when it is made.
    QSet<QString> ids;
    for (const Question &row : std::as_const(rows)) {
        ids.insert(row.id);
        // operator[] adds a null entry for a new id, and the reference lets the lines below fill
        // it in place. A known id keeps its model object, so delegates bound to it see its rows
        // change rather than a new model.
        QuestionOptionListModel *&options = m_optionModels[row.id];
        if (!options)
            options = new QuestionOptionListModel(this);
        options->setOptions(row.options);
    }
    KeyedRowsModel::setRows(std::move(rows));
    // A gone question's options go once its block has.
    for (auto it = m_optionModels.begin(); it != m_optionModels.end();) {
        if (ids.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater() keeps the object alive until control is back in the event loop, so code
        // further up the call stack can still finish with the pointer.
        it.value()->deleteLater();
        it = m_optionModels.erase(it);
    }
}

} // namespace vantor
