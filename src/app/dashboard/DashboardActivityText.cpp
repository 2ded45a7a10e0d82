#include "app/dashboard/DashboardActivityText.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace vantor::app {

namespace {

const QRegularExpression &markdownImagePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(!\[([^\]]*)\]\([^)]+\))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &markdownLinkPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[([^\]]+)\]\([^)]+\))"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The position after the first `count` user-perceived characters of
// `text`, or -1 when it has no more than `count`. A boundary inside a
// window of the text is one of the whole text (it depends only on what
// comes before it and the character after it), so a long text is looked at
// only as far as the window reaches, unless its clusters are long.
qsizetype boundaryWithin(QStringView text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype position = 0;
    for (qsizetype seen = 0; seen < count; ++seen) {
        position = finder.toNextBoundary();
        if (position < 0)
            return -1;
    }
    return position < text.size() ? position : -1;
}

qsizetype positionAfterGraphemes(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return -1; // never more characters than code units
    const qsizetype window = count * 8 + 64;
    if (window < text.size()) {
        const qsizetype inWindow = boundaryWithin(QStringView(text).left(window), count);
        if (inWindow >= 0)
            return inWindow;
    }
    return boundaryWithin(text, count);
}

// Drops the markdown marks * _ ` > #, turns every run of white space
// (line breaks and tabs included) into one blank and trims both ends, in one
// pass. QChar::isSpace is the Unicode white space that "\s" matches.
QString collapsedWithoutMarks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'*':
        case u'_':
        case u'`':
        case u'>':
        case u'#':
            continue;
        default:
            break;
        }
        if (c.isSpace()) {
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank) {
            out += QLatin1Char(' ');
            pendingBlank = false;
        }
        out += c;
    }
    return out;
}

} // namespace

std::optional<QString> DashboardActivityText::plainPreview(const QString &text, qsizetype limit)
{
    // Line breaks and tabs are white space to the collapse below, so they
    // need no pass of their own; images and links only where one can be.
    QString out = text;
    if (out.contains(u"](")) {
        out.replace(markdownImagePattern(), QStringLiteral("\\1"));
        out.replace(markdownLinkPattern(), QStringLiteral("\\1"));
    }
    out = collapsedWithoutMarks(out);
    if (out.isEmpty())
        return std::nullopt;
    if (limit < 0)
        limit = 0;
    const qsizetype cut = positionAfterGraphemes(out, limit);
    if (cut < 0)
        return out;
    return out.left(cut).trimmed() + QStringLiteral("...");
}

QString DashboardActivityText::prefixedActivityText(const QString &prefix, const QString &body)
{
    const QString trimmedPrefix = prefix.trimmed();
    const QString bodyText = plainPreview(body, kTextLimit).value_or(body.trimmed());
    if (trimmedPrefix.isEmpty())
        return bodyText;
    if (!bodyText.isEmpty())
        return trimmedPrefix + QStringLiteral(": ") + bodyText;
    return trimmedPrefix;
}

QString DashboardActivityText::channelDisplayName(const QString &source)
{
    const QString key = source.trimmed().toLower();
    if (key == u"slack")
        return QStringLiteral("Slack");
    if (key == u"wecom")
        return QStringLiteral("WeCom");
    if (key == u"schedule")
        return qtTrId("Channel.Scheduled");
    if (key == u"dadeziz" || key == u"vantor" || key == u"web" || key.isEmpty())
        return QStringLiteral("Vantor");
    return source;
}

QString DashboardActivityText::agentReplyText(const QString &agent, const QString &source,
                                              const QString &text)
{
    if (const std::optional<QString> preview = plainPreview(text, kTextLimit))
        return prefixedActivityText(agent, *preview);
    if (!source.isEmpty())
        return localizedFormat("%@ replied via %@", {agent, source});
    return localizedFormat("%@ replied", {agent});
}

QString DashboardActivityText::inboundMessageText(const QString &agent, const QString &source,
                                                  const QString &sender, const QString &text)
{
    if (const std::optional<QString> preview = plainPreview(text, kTextLimit)) {
        QString prefix = channelDisplayName(source);
        if (!sender.isEmpty())
            prefix += QStringLiteral(" / ") + sender;
        return prefixedActivityText(prefix, *preview);
    }
    if (!sender.isEmpty())
        return localizedFormat("Message from %@ via %@ → %@", {sender, source, agent});
    return localizedFormat("New message via %@ → %@", {source, agent});
}

QString DashboardActivityText::notificationText(const QString &title, const QString &body,
                                                const std::optional<QString> &agent)
{
    const QString prefix = agent.value_or(QString());
    if (const std::optional<QString> detail = plainPreview(body, kNotificationDetailLimit))
        return prefixedActivityText(prefix, title + QStringLiteral(" - ") + *detail);
    return prefixedActivityText(prefix, title);
}

QString DashboardActivityText::localizedFormat(const char *key, const QStringList &arguments)
{
    return fillPlaceholders(qtTrId(key), arguments);
}

QString DashboardActivityText::fillPlaceholders(const QString &text, const QStringList &arguments)
{
    QString out;
    out.reserve(text.size());
    qsizetype nextArgument = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size()) {
            const QChar marker = text.at(i + 1);
            if (marker == u'@' && nextArgument < arguments.size()) {
                out += arguments.at(nextArgument++);
                ++i;
                continue;
            }
            if (marker >= u'1' && marker <= u'9') {
                const qsizetype index = marker.unicode() - u'1';
                if (index < arguments.size()) {
                    out += arguments.at(index);
                    ++i;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

} // namespace vantor::app
