#include "SharedPage.h"

#include "platform/LogRedaction.h"

#include <QRegularExpression>
#include <QString>
#include <QUuid>

namespace stub {

namespace {

// What stands where a file path was.
constexpr QStringView removedPath = u"[file path removed]";

// The text without one leading mark of a message injected into a running
// turn.
QString withoutInjectedMark(const QString &text)
{
    static const QString mark = QStringLiteral("[New message from user]\n");
    return text.startsWith(mark) ? text.mid(mark.size()) : text;
}

// The text after a leading block of quoted passages, trimmed; unchanged
// when it does not start with a block that closes.
QString withoutQuotedPassages(const QString &text)
{
    static const QString opening = QStringLiteral("<vantor_replies>");
    static const QString closing = QStringLiteral("</vantor_replies>");
    if (!text.startsWith(opening))
        return text;
    const qsizetype end = text.indexOf(closing);
    return end < 0 ? text : text.mid(end + closing.size()).trimmed();
}

// Every file path in the text replaced: a file link, a path from the root
// of two names or more ("/home/demo/plan.md", not "and/or" or "24/7"), one
// from the home folder ("~/notes") and a drive's ("C:\Users\demo").
QString withoutPaths(QString text)
{
    static const QRegularExpression paths(QStringLiteral(
            R"re(file://[^\s"'<>]+|(?<![\w.:/~\\-])(?:~/[^\s"'<>]*|/[^\s/"'<>]+/[^\s"'<>]*))re"
            R"re(|(?<!\w)[A-Za-z]:\\[^\s"'<>]+)re"));
    static const QRegularExpression trailing(QStringLiteral(R"([.,;:!?)\]]+$)"));
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator found = paths.globalMatch(text);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        // Punctuation that ends the sentence is not the path's.
        const QString path = match.captured(0);
        const QRegularExpressionMatch end = trailing.match(path);
        out += text.mid(from, match.capturedStart(0) - from);
        out += removedPath;
        if (end.hasMatch())
            out += end.captured(0);
        from = match.capturedEnd(0);
    }
    out += text.mid(from);
    return out;
}

} // namespace

bool isMeetingNotesSession(const std::string &sessionId)
{
    const QString id = QString::fromStdString(sessionId);
    static const QString prefix = QStringLiteral("meeting-");
    if (!id.startsWith(prefix))
        return false;
    const QStringView rest = QStringView(id).mid(prefix.size());
    return rest.size() == 36 && !QUuid::fromString(rest).isNull();
}

std::string publishedMessageText(const std::string &sessionId, const std::string &role,
                                 const std::string &text, bool opening)
{
    QString shown = QString::fromStdString(text);
    if (role == "user") {
        if (opening && isMeetingNotesSession(sessionId))
            shown = QStringLiteral(
                    "Meeting transcript submitted. The agent is writing your notes.");
        else
            shown = withoutQuotedPassages(withoutInjectedMark(shown));
    }
    return vantor::platform::redactSecrets(withoutPaths(shown)).toStdString();
}

} // namespace stub
