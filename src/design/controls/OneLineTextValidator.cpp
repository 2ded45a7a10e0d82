/*
 * Rewrites the edited text in place and reports it as acceptable in every case, so input is
 * altered but never refused.
 */
#include "design/controls/OneLineTextValidator.h"

#include "core/Text.h"

namespace vantor::design {

OneLineTextValidator::OneLineTextValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State OneLineTextValidator::validate(QString &input, int &pos) const
{
    qsizetype cursor = pos;
    const QString kept = text::oneLineText(input, &cursor);
    // A shared buffer means nothing was replaced, so text and cursor stay untouched.
    if (kept.constData() == input.constData())
        return Acceptable;
    pos = int(cursor);
    input = kept;
    return Acceptable;
}

} // namespace vantor::design
