#include "chat/transcript/QuestionListModel.h"

#include <QVariantList>
#include <QVariantMap>

namespace vantor {

namespace {

QVariantList optionList(const QList<QuestionOption> &options)
{
    QVariantList list;
    list.reserve(options.size());
    for (const QuestionOption &option : options) {
        QVariantMap map {{QStringLiteral("label"), option.label},
                         {QStringLiteral("description"), option.description},
                         {QStringLiteral("recommended"), option.recommended}};
        if (option.preview && !option.preview->isEmpty())
            map.insert(QStringLiteral("preview"), *option.preview);
        list.append(map);
    }
    return list;
}

} // namespace

int QuestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QuestionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Question &row = m_rows.at(index.row());
    switch (role) {
    case QuestionIDRole:
        return row.id;
    case HeaderRole:
        return row.header;
    case Qt::DisplayRole:
    case QuestionRole:
        return row.question;
    case MultiSelectRole:
        return row.multiSelect;
    case AllowOtherRole:
        return row.allowOther;
    case OptionsRole:
        return optionList(row.options);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionListModel::roleNames() const
{
    return {{QuestionIDRole, "questionID"}, {HeaderRole, "header"},
            {QuestionRole, "question"},     {MultiSelectRole, "multiSelect"},
            {AllowOtherRole, "allowOther"}, {OptionsRole, "optionList"}};
}

void QuestionListModel::setRows(QList<Question> rows)
{
    replaceRows(m_rows, std::move(rows), [](const Question &row) { return row.id; });
}

} // namespace vantor
