#include "design/controls/OneLineTextValidator.h"

#include "core/Text.h"

namespace vantor::design {

OneLineTextValidator::OneLineTextValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State OneLineTextValidator::validate(QString &input, int &pos) const
{
    const QString kept = text::oneLineText(input);
    if (kept.size() == input.size())
        return Acceptable;
    int droppedBeforeCursor = 0;
    for (int i = 0; i < std::min<int>(pos, int(input.size())); ++i)
        droppedBeforeCursor += text::isControlCharacter(input.at(i));
    pos -= droppedBeforeCursor;
    input = kept;
    return Acceptable;
}

} // namespace vantor::design
