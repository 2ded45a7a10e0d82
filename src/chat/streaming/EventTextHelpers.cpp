/*
 * Cleans, shortens and joins texts, sorts a few engine words into known kinds and looks up
 * translations. Both previews tidy the text first and cut it afterwards through cutToCharacters,
 * so the limit applies to what is shown and not to the raw input.
 */
#include "chat/streaming/EventTextHelpers.h"

#include "core/Text.h"
#include "core/ToolLabels.h"

namespace vantor {

namespace {

const QChar kEllipsis(0x2026);

// The ellipsis comes on top of the limit: with a limit of 5, "abcdefg" becomes "abcde…", six
// characters, while "abcde" stays as it is.
QString cutToCharacters(const QString &text, qsizetype limit)
{
    if (text::graphemeCount(text) <= limit)
        return text;
    return text::leftGraphemes(text, limit) + kEllipsis;
}

} // namespace

QString EventTextHelpers::collapsedPreview(const QString &text, qsizetype limit)
{
    QString joined;
    joined.reserve(text.size());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // A space is only noted here and written when the next visible character arrives, so
            // whitespace at either end leaves no trace: "  a \n b " becomes "a b".
            pendingSpace = !joined.isEmpty();
            continue;
        }
        if (pendingSpace)
            joined.append(u' ');
        pendingSpace = false;
        joined.append(c);
    }
    return cutToCharacters(joined, limit);
}

QString EventTextHelpers::firstLinePreview(const QString &text, qsizetype limit)
{
    const qsizetype newline = text.indexOf(u'\n');
    // Trimming also removes the carriage return that a CR LF line end leaves behind. A text that
    // starts with a line feed gives an empty line.
    const QString line = (newline < 0 ? text : text.left(newline)).trimmed();
    return cutToCharacters(line, limit);
}

std::optional<QString> EventTextHelpers::islandSourceTag(const std::optional<QString> &source)
{
    if (source && *source == u"schedule")
        return QStringLiteral("schedule");
    return std::nullopt;
}

bool EventTextHelpers::isMessagingChannelSource(const QString &source)
{
    static const QStringList channels {u"slack"_qs,    u"wecom"_qs, u"feishu"_qs,
                                       u"lark"_qs,     u"line"_qs,  u"wechat"_qs,
                                       u"telegram"_qs, u"teams"_qs, u"discord"_qs};
    return channels.contains(source.trimmed().toLower());
}

QString EventTextHelpers::activityText(const QString &base, const std::optional<QString> &detail)
{
    if (!detail || detail->isEmpty())
        return base;
    return base + u" \u00B7 " + *detail;
}

QString EventTextHelpers::toolActivityText(const QString &toolName,
                                           const std::optional<QString> &arguments)
{
    // Missing arguments are read like empty ones; when the reading has no text, the tool's name
    // stands alone.
    return activityText(toolName, toolArgumentReading(arguments.value_or(QString())).text);
}

std::optional<QString> EventTextHelpers::explicitAgentName(const std::optional<QString> &agent)
{
    if (!agent)
        return std::nullopt;
    const QString trimmed = agent->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"default", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

QString EventTextHelpers::questionNotificationBody(const QList<Question> &questions)
{
    if (!questions.isEmpty()) {
        // Later questions are not consulted, even when the first has neither text nor header.
        const Question &first = questions.constFirst();
        if (const QString text = first.question.trimmed(); !text.isEmpty())
            return text;
        if (const QString header = first.header.trimmed(); !header.isEmpty())
            return header;
    }
    return localized("notification.question.body", u"An agent has a question for you.");
}

QString EventTextHelpers::localized(const char *id, QStringView english)
{
    const QString translated = qtTrId(id);
    // Without a table Qt hands the id back.
    return translated == QLatin1StringView(id) ? english.toString() : translated;
}

QString EventTextHelpers::formatTemplate(const QString &templateText, const QString &argument)
{
    const qsizetype at = templateText.indexOf(u"%@");
    if (at < 0)
        return templateText;
    // The 2 skips the marker itself. "%@ of %@" with "3" gives "3 of %@": a second marker stays in
    // the text.
    return templateText.left(at) + argument + templateText.mid(at + 2);
}

} // namespace vantor
