/*
 * Computes the texts and estimated heights of the run-status line from parts of a streaming
 * status, keeping no state between calls. Localized texts are looked up by id first and only then
 * get their numbers, so a translation carries the same "%lld" placeholders. Functions that may
 * have nothing to show answer with an empty optional, which callers turn into a hidden or blank
 * element.
 */
#include "chat/status/RunStatusText.h"

#include "core/ToolLabels.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>

namespace vantor {

namespace {

using Types = DaemonChatViewModelTypes;

// `text` with its "%lld" placeholders filled in order.
QString withCounts(const QString &text, std::initializer_list<qint64> counts)
{
    QString out = text;
    qsizetype from = 0;
    // The search resumes behind each inserted number: "%lld/%lld tasks" with 2 and 5 becomes
    // "2/%lld tasks", then "2/5 tasks". Counts left over are dropped, and placeholders left over
    // stay in the text.
    for (const qint64 count : counts) {
        const qsizetype at = out.indexOf(u"%lld", from);
        if (at < 0)
            break;
        const QString number = QString::number(count);
        out.replace(at, 4, number);
        from = at + number.size();
    }
    return out;
}

} // namespace

double RunStatusText::estimatedToolListHeight(const Types::StreamingStatus &status)
{
    double height = 0;
    for (const Types::ToolStatusEntry &tool : status.toolStatuses)
        height += toolDetailLine(tool) ? toolRowWithDetailHeight : toolRowHeight;
    // Gaps lie only between rows; without the check an empty list would come out at -4. One plain
    // and one detailed row give 18 + 34 + 4 = 56.
    if (status.toolStatuses.size() > 1)
        height += toolRowSpacing * double(status.toolStatuses.size() - 1);
    return height;
}

double RunStatusText::toolListHeight(const Types::StreamingStatus &status)
{
    // Six detailed rows estimate at 6 * 34 + 5 * 4 = 224 and are drawn at 220.
    return std::min(estimatedToolListHeight(status), maxToolListHeight);
}

bool RunStatusText::isRetryLine(const QString &line)
{
    return line.startsWith(u"Retrying");
}

QString RunStatusText::formatRetryLine(const QString &line)
{
    // The whole line has to match, so extra text before or after leaves it unformatted. The third
    // group takes part only when a colon and a reason follow the counts; a bare colon at the end
    // does not match.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
            QStringLiteral("Retrying request \\(attempt (\\d+)\\/(\\d+)\\)(?::\\s*(.+)|…?)")));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!pattern.isValid() || !match.hasMatch())
        return line;
    const QString counts = u"Retrying (" + match.captured(1) + u'/' + match.captured(2) + u')';
    if (match.hasCaptured(3))
        return counts + u" — " + match.captured(3);
    return counts;
}

QString RunStatusText::toolDisplayLabel(const QString &name)
{
    if (name == u"memory_recall")
        return QStringLiteral(QT_TRID_NOOP("Recalling episodic memory"));
    if (const char *label = toolLabelId(name))
        return QString::fromUtf8(label);
    return name;
}

std::optional<QString> RunStatusText::toolDetailLine(const Types::ToolStatusEntry &tool)
{
    // A running tool shows its arguments even if it already has a preview, and a finished tool
    // with a blank preview falls through to them as well.
    if (tool.status != Types::ToolRunStatus::running && tool.preview) {
        const QString preview = tool.preview->trimmed();
        // The ends are trimmed already, so only line feeds inside the preview become blanks and
        // the row keeps to one line.
        if (!preview.isEmpty())
            return QString(preview).replace(u'\n', u' ');
    }
    if (!tool.args)
        return std::nullopt;
    const QString args = tool.args->trimmed();
    if (args.isEmpty())
        return std::nullopt;
    return args;
}

std::optional<QString> RunStatusText::toolElapsedText(const Types::ToolStatusEntry &tool)
{
    if (!tool.elapsed || tool.status == Types::ToolRunStatus::denied)
        return std::nullopt;
    return QString::asprintf("(%.1fs)", *tool.elapsed);
}

std::optional<QString> RunStatusText::toolStatusWord(Types::ToolRunStatus status)
{
    switch (status) {
    case Types::ToolRunStatus::running:
        return qtTrId(QT_TRID_NOOP("running…"));
    case Types::ToolRunStatus::denied:
        return qtTrId(QT_TRID_NOOP("denied"));
    case Types::ToolRunStatus::completed:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> RunStatusText::idleSeconds(const Types::RunState::SoftIdle &idle,
                                                 const QDateTime &now)
{
    if (!idle.startedAt.isValid() || !now.isValid())
        return std::nullopt;
    // A base of 12.5 s and a start 1700 ms ago make 14.2, shown as 14.
    const double seconds = idle.baseElapsed + double(idle.startedAt.msecsTo(now)) / 1000.0;
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Converting a double outside the integer's range is undefined: clamp first.
    const double whole = std::trunc(seconds);
    // Also catches a `now` that lies before the start, which would otherwise count as negative
    // idle time.
    if (whole <= 0)
        return 0;
    if (whole >= double(maxIdleSeconds))
        return maxIdleSeconds;
    return qint64(whole);
}

std::optional<QString> RunStatusText::runStateText(const Types::RunState &state,
                                                   const QDateTime &now)
{
    using RunState = Types::RunState;
    if (const auto *idle = std::get_if<RunState::SoftIdle>(&state.value)) {
        const std::optional<qint64> seconds = idleSeconds(*idle, now);
        if (!seconds)
            return std::nullopt;
        return withCounts(qtTrId(QT_TRID_NOOP("Still thinking… (%llds idle)")), {*seconds});
    }
    if (const auto *retrying = std::get_if<RunState::Retrying>(&state.value))
        return withCounts(qtTrId(QT_TRID_NOOP("Retrying… (attempt %lld)")), {retrying->attempt});
    if (std::holds_alternative<RunState::HardIdle>(state.value))
        return qtTrId(QT_TRID_NOOP("Agent stalled — tap Stop if needed"));
    if (std::holds_alternative<RunState::Compacting>(state.value))
        return qtTrId(QT_TRID_NOOP("Tidying context…"));
    return std::nullopt;
}

QString RunStatusText::taskProgressText(const Types::TaskProgress &progress)
{
    return withCounts(qtTrId(QT_TRID_NOOP("%lld/%lld tasks")),
                      {progress.completed, progress.total});
}

} // namespace vantor
