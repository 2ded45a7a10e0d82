#include "core/RunStatus.h"

#include <QRegularExpression>

namespace vantor {

QString runStatusDisplayText(const QString &agent, const QString &status,
                             const std::optional<QString> &message)
{
    // Spaces and tabs only: a message may end in a meaningful line break.
    QStringView text = message ? QStringView(*message) : QStringView();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);

    if (!text.isEmpty()) {
        if (!agent.isEmpty()) {
            const QString prefix = u'[' + agent + QStringLiteral("] ");
            if (text.startsWith(prefix))
                text = text.mid(prefix.size());
        }
        return text.toString();
    }

    if (status == u"complete")
        return QStringLiteral("Completed");
    if (status == u"thinking")
        return QStringLiteral("Thinking\u2026");
    if (status == u"tool")
        return QStringLiteral("Calling tool\u2026");
    if (status == u"processing")
        return QStringLiteral("Processing\u2026");
    return QStringLiteral("Working\u2026"); // "started" and any other word
}

namespace RunStatusParsing {

namespace {

// The first capture of `pattern` in `text`, when it matches.
std::optional<QString> firstCapture(const QRegularExpression &pattern, const QString &text)
{
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

namespace {

// Digits read as a number of seconds; none when they do not read.
std::optional<double> secondsFrom(const std::optional<QString> &digits)
{
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = digits->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// \d takes any decimal digit, as the engine's own patterns do; digits other
// than ASCII then fail to read and give none.
const QRegularExpression &idleForPattern()
{
    static const QRegularExpression idleFor(QStringLiteral("for (\\d+)s"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return idleFor;
}

} // namespace

std::optional<double> idleElapsedSeconds(const QString &detail)
{
    return secondsFrom(firstCapture(idleForPattern(), detail));
}

std::optional<double> idleSeconds(const QString &detail)
{
    static const QRegularExpression seconds(QStringLiteral("(\\d+)s"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    auto digits = firstCapture(idleForPattern(), detail);
    if (!digits)
        digits = firstCapture(seconds, detail);
    return secondsFrom(digits);
}

std::optional<qint64> retryAttempt(const QString &detail)
{
    static const QRegularExpression attempt(QStringLiteral("attempt (\\d+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const auto digits = firstCapture(attempt, detail);
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<CompactionStatus> compactionStatus(const QString &code)
{
    if (code == u"compaction_started")
        return CompactionStatus::started;
    if (code == u"compaction_finished")
        return CompactionStatus::finished;
    return std::nullopt;
}

} // namespace RunStatusParsing

} // namespace vantor
