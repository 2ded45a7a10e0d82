#pragma once

#include "chat/model/ChatModelTypes.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantor {

// The texts, rows and sizes of the run-status line under the transcript,
// computed from one streaming status. Pure functions, callable from any
// thread; the views only bind to what they answer.
struct RunStatusText
{
    using Types = DaemonChatViewModelTypes;

    // From this many tools on, the tool list scrolls.
    static constexpr qsizetype scrollingToolCount = 5;
    // The scrolling tool list is never taller than this.
    static constexpr double maxToolListHeight = 220;
    // Estimated heights of a tool row with and without its detail line, and
    // the gap between two rows.
    static constexpr double toolRowHeight = 18;
    static constexpr double toolRowWithDetailHeight = 34;
    static constexpr double toolRowSpacing = 4;

    // The summed estimated heights of the status's tool rows and their gaps.
    static double estimatedToolListHeight(const Types::StreamingStatus &status);
    // How high the scrolling tool list is drawn: the estimate, at most 220.
    static double toolListHeight(const Types::StreamingStatus &status);

    // Activity lines that start with "Retrying" (case-sensitive) are retry lines.
    static bool isRetryLine(const QString &line);
    // "Retrying request (attempt 2/5): rate limited" reads
    // "Retrying (2/5) — rate limited", "Retrying request (attempt 2/5)…"
    // reads "Retrying (2/5)"; any other line comes back unchanged.
    static QString formatRetryLine(const QString &line);

    // The translation id of a tool's label; a name the table does not know
    // is its own id (and so shows unchanged).
    static QString toolDisplayLabel(const QString &name);
    // The second line of a tool row: the trimmed preview of a finished tool
    // (line feeds as blanks), else its trimmed arguments; none when both are
    // blank or absent.
    static std::optional<QString> toolDetailLine(const Types::ToolStatusEntry &tool);
    // "(2.3s)" for a known elapsed time, none for a denied tool.
    static std::optional<QString> toolElapsedText(const Types::ToolStatusEntry &tool);
    // The localized status word: "running…", "denied", none when completed.
    static std::optional<QString> toolStatusWord(Types::ToolRunStatus status);

    // Whole seconds an idle run has been idle at `now`: `baseElapsed` plus
    // the seconds since `startedAt`, truncated toward zero. None when that is
    // not a finite number; kept within 0 ... maxIdleSeconds otherwise.
    static constexpr qint64 maxIdleSeconds = qint64(1) << 40;
    static std::optional<qint64> idleSeconds(const Types::RunState::SoftIdle &idle,
                                             const QDateTime &now);
    // The subtitle of a run state at `now`; none for an active run (and for
    // an idle time that is no number).
    static std::optional<QString> runStateText(const Types::RunState &state, const QDateTime &now);

    // "%lld/%lld tasks" with the completed and the raw total count.
    static QString taskProgressText(const Types::TaskProgress &progress);
};

} // namespace vantor
