#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// One answer option of a question put to the user.
struct QuestionOption
{
    QString label;
    QString description;
    std::optional<QString> preview;
    bool recommended = false;

    bool operator==(const QuestionOption &) const = default;
};

// One question an agent puts to the user.
struct Question
{
    QString id;
    QString header;
    QString question;
    bool multiSelect = false;
    bool allowOther = false;
    QList<QuestionOption> options;

    bool operator==(const Question &) const = default;
};

} // namespace vantor
