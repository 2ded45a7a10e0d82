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
    // The step can only match a text that holds this character.
    QChar needs;
};

const std::array<Replacement, 7> &replacements()
{
    using Re = QRegularExpression;
    static const std::array<Replacement, 7> steps {{
            // Fenced code, across lines, shortest match.
            {Re(QStringLiteral("```.*?```"), Re::DotMatchesEverythingOption), QStringLiteral(" "),
             u'`'},
            // Inline code keeps its content.
            {Re(QStringLiteral("`([^`]*)`")), QStringLiteral("\\1"), u'`'},
            // Images, then links (their text stays).
            {Re(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\)")), QStringLiteral(" "), u'['},
            {Re(QStringLiteral("\\[([^\\]]+)\\]\\([^)]+\\)")), QStringLiteral("\\1"), u'['},
            // Heading, quote and bullet marks at the start of a line.
            {Re(QStringLiteral("^\\s{0,3}#{1,6}\\s*"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), u'#'},
            {Re(QStringLiteral("^\\s{0,3}>\\s?"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), u'>'},
            {Re(QStringLiteral("^\\s{0,3}[-*+]\\s+"),
                Re::MultilineOption | Re::UseUnicodePropertiesOption),
             QString(), QChar()},
    }};
    return steps;
}

} // namespace

QString islandPlainText(const QString &text, int limit)
{
    QString result = text;
    for (const Replacement &step : replacements()) {
        if (!step.needs.isNull() && !result.contains(step.needs))
            continue;
        result.replace(step.pattern, step.with);
    }
    result.remove(QStringLiteral("**"));
    result.remove(QStringLiteral("__"));
    result.remove(QStringLiteral("~~"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    result = result.split(spaces, Qt::SkipEmptyParts).join(u' ');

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
