#include "island/text/IslandPlainText.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <array>

namespace vantor::island {

namespace {

struct Replacement
{
    QRegularExpression pattern;
    QString with;
    // The step can only match a text that holds one of these characters.
    QLatin1StringView needs;
};

const std::array<Replacement, 7> &replacements()
{
    using Re = QRegularExpression;
    static const std::array<Replacement, 7> steps {{
            // Fenced code, across lines, shortest match.
            {Re(QStringLiteral("```.*?```"), Re::DotMatchesEverythingOption), QStringLiteral(" "),
             QLatin1StringView("`")},
            // Inline code keeps its content.
            {Re(QStringLiteral("`([^`]*)`")), QStringLiteral("\\1"), QLatin1StringView("`")},
            // Images, then links (their text stays).
            {Re(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\)")), QStringLiteral(" "),
             QLatin1StringView("[")},
            {Re(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)")), QStringLiteral("\\1"),
             QLatin1StringView("[")},
            // Heading, quote and bullet marks at the start of a line.
            {Re(QStringLiteral("^\\s{0,3}#{1,6}\\s*"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), QLatin1StringView("#")},
            {Re(QStringLiteral("^\\s{0,3}>\\s?"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), QLatin1StringView(">")},
            {Re(QStringLiteral("^\\s{0,3}[-*+]\\s+"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), QLatin1StringView("-*+")},
    }};
    return steps;
}

bool plainTextHoldsAnyOf(const QString &text, QLatin1StringView characters)
{
    for (const char c : characters) {
        if (text.contains(QLatin1Char(c)))
            return true;
    }
    return false;
}

// Runs of white space become one space, none at either end.
QString plainTextCollapsedSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out.append(u' ');
        pendingSpace = false;
        out.append(c);
    }
    return out;
}

} // namespace

QString islandPlainText(const QString &text, int limit)
{
    QString result = text;
    // Most lines hold no mark at all: a step runs only where it can match.
    for (const Replacement &step : replacements()) {
        if (plainTextHoldsAnyOf(result, step.needs))
            result.replace(step.pattern, step.with);
    }
    result.remove(QStringLiteral("**"));
    result.remove(QStringLiteral("__"));
    result.remove(QStringLiteral("~~"));
    result = plainTextCollapsedSpaces(result);

    if (limit <= 0)
        return result.isEmpty() ? result : QString(QChar(0x2026));
    // No more characters than code units: a short text is never cut.
    if (result.size() < limit)
        return result;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, result);
    int count = 0;
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        if (count == limit) {
            const qsizetype cut = graphemes.position();
            if (cut < result.size())
                return result.left(cut) + QChar(0x2026);
            return result;
        }
    }
    return result;
}

QString islandElapsedText(const QDateTime &start, const QDateTime &now)
{
    const qint64 seconds = std::max<qint64>(0, start.msecsTo(now) / 1000);
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    const qint64 s = seconds % 60;
    if (h == 0)
        return QString::asprintf("%02lld:%02lld", m, s);
    return QString::asprintf("%lld:%02lld:%02lld", h, m, s);
}

} // namespace vantor::island
