#pragma once

#include "computeruse/runtime/PointerHighlightEventGate.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

namespace vantor {

// The application-wide pointer highlighter: flashes where the agent clicked,
// pressed or moved the pointer. Until its panels exist it draws nothing; it
// keeps the raw tool-status gate and a bounded record of what it was asked to
// show, which the computer-use status item and tests read.
class ComputerUsePointerHighlighter : public QObject
{
    Q_OBJECT

public:
    struct Shown
    {
        PointerHighlightKind kind;
        std::optional<QString> statusText;
        QPoint at;
        bool operator==(const Shown &) const = default;
    };

    // How many of the newest requests are kept.
    static constexpr qsizetype maxRecorded = 64;

    explicit ComputerUsePointerHighlighter(QObject *parent = nullptr);

    // Created on first use on the GUI thread; lives until the process ends.
    static ComputerUsePointerHighlighter &shared();

    PointerHighlightEventGate &gate() { return m_gate; }

    // A highlight of `kind` at `at` (global screen coordinates), with an
    // optional status line beside it.
    void show(PointerHighlightKind kind, const std::optional<QString> &statusText, QPoint at);
    // Removes every highlight and empties the gate.
    void reset();

    const QList<Shown> &shown() const { return m_shown; }
    int resetCount() const { return m_resetCount; }

Q_SIGNALS:
    void highlightShown(const vantor::ComputerUsePointerHighlighter::Shown &shown);

private:
    PointerHighlightEventGate m_gate;
    QList<Shown> m_shown;
    int m_resetCount = 0;
};

} // namespace vantor
