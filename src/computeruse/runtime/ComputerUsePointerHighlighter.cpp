#include "computeruse/runtime/ComputerUsePointerHighlighter.h"

namespace vantor {

ComputerUsePointerHighlighter::ComputerUsePointerHighlighter(QObject *parent)
    : QObject(parent)
{
}

ComputerUsePointerHighlighter &ComputerUsePointerHighlighter::shared()
{
    static ComputerUsePointerHighlighter *instance = new ComputerUsePointerHighlighter;
    return *instance;
}

void ComputerUsePointerHighlighter::show(PointerHighlightKind kind,
                                         const std::optional<QString> &statusText, QPoint at)
{
    const Shown shown {kind, statusText, at};
    m_shown.append(shown);
    if (m_shown.size() > maxRecorded)
        m_shown.removeFirst();
    Q_EMIT highlightShown(shown);
}

void ComputerUsePointerHighlighter::reset()
{
    ++m_resetCount;
    m_gate.reset();
}

} // namespace vantor
