/*
 * Turns a tool call's name and JSON arguments into the texts of an approval request. parse()
 * decodes the arguments, lets the branch for the tool set a readable displayLabel and the
 * rawCommand behind it, and finally lets a description given in the arguments replace the label.
 * The two email tools get a multi-line rawCommand from emailSummary(), which relies on the small
 * helpers for address lists and non-text values. Arguments that do not decode are shown as they
 * came.
 */
#include "core/ApprovalArguments.h"

#include "core/Json.h"

#include "core/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace vantor::ApprovalArgsParser {

namespace {

// Counted in graphemes, without the "..." added after a cut. Only tools without a branch of their
// own in parse() are held to it.
constexpr qint64 kLabelLimit = 100;

// A member's value when it is a JSON string, else the empty text.
QString textOf(const QJsonObject &args, const QString &key)
{
    const QJsonValue value = args.value(key);
    return value.isString() ? value.toString() : QString();
}

// Narrower than QString::trimmed(), which would strip line breaks as well. The end > begin test
// stops a text made only of blanks from being read before its start. For a tab, "ann" and a space,
// begin stops at 1 and end at 4, which leaves "ann".
QString trimSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Accepts a list or one comma-separated text. List elements are kept untrimmed, and those that are
// empty or not strings are skipped; pieces of a text are trimmed first, so " ann, ,bob" gives
// "ann" and "bob". Any other type gives an empty list.
QStringList addresses(const QJsonValue &value)
{
    QStringList result;
    if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            if (element.isString() && !element.toString().isEmpty())
                result.append(element.toString());
        }
    } else if (value.isString()) {
        for (const QString &piece : value.toString().split(u',')) {
            const QString address = trimSpacesAndTabs(piece);
            if (!address.isEmpty())
                result.append(address);
        }
    }
    return result;
}

// Compact JSON with sorted keys; a bare scalar is allowed.
QString compactJson(const QJsonValue &value)
{
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in an array
    // and the two one-byte brackets are cut off again: 5 becomes "[5]", then "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// Builds one line per filled field: recipient, Cc, Bcc, then thread or subject, then the extra
// arguments, and the body last without a label. Empty fields leave no line.
QString emailSummary(const QJsonObject &args, bool reply)
{
    QStringList lines;
    const QString recipient = textOf(args, QStringLiteral("recipient_email"));
    if (!recipient.isEmpty())
        lines.append(QStringLiteral("To: ") + recipient);
    for (const auto &[key, label] : {std::pair {u"cc", u"Cc"}, std::pair {u"bcc", u"Bcc"}}) {
        const QStringList collected = addresses(args.value(QString::fromUtf16(key)));
        if (!collected.isEmpty())
            lines.append(QString::fromUtf16(label) + QStringLiteral(": ")
                         + collected.join(QStringLiteral(", ")));
    }
    if (reply) {
        const QString thread = textOf(args, QStringLiteral("thread_id"));
        if (!thread.isEmpty())
            lines.append(QStringLiteral("Thread: ") + thread);
    } else {
        const QString subject = textOf(args, QStringLiteral("subject"));
        if (!subject.isEmpty())
            lines.append(QStringLiteral("Subject: ") + subject);
    }

    const QString bodyKey = reply ? QStringLiteral("message_body") : QStringLiteral("body");
    // Keys left out of the extra lines below. The lists differ by kind, so a "subject" passed to a
    // reply is printed as an extra. "description" is listed because parse() uses it for the label.
    const QStringList known = reply
            ? QStringList {u"recipient_email"_qs, u"cc"_qs,           u"bcc"_qs,
                           u"thread_id"_qs,       u"message_body"_qs, u"description"_qs}
            : QStringList {u"recipient_email"_qs, u"cc"_qs,   u"bcc"_qs,
                           u"subject"_qs,         u"body"_qs, u"description"_qs};
    QStringList extra;
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (!known.contains(it.key()))
            extra.append(it.key());
    }
    // Fixes the order of the extra lines by key, whatever order the object is walked in.
    std::sort(extra.begin(), extra.end(), text::codePointLess);
    for (const QString &key : std::as_const(extra)) {
        const QJsonValue value = args.value(key);
        lines.append(key + QStringLiteral(": ")
                     + (value.isString() ? value.toString() : compactJson(value)));
    }

    const QString body = textOf(args, bodyKey);
    if (!body.isEmpty())
        lines.append(body);
    return lines.join(u'\n');
}

} // namespace

// Tool names are compared exactly, case included. raw keeps the untouched arguments on every path.
ParsedApprovalArgs parse(const QString &toolName, const QString &arguments)
{
    ParsedApprovalArgs result;
    result.raw = arguments;

    QJsonObject args;
    try {
        // Arguments are free-form: read strictly, then looked at member by member.
        args = json::parseObject(arguments.toUtf8()).toQJson();
    } catch (const json::DecodeError &) {
        // Neither text is shortened here, and the early return skips the description step.
        result.displayLabel = arguments;
        result.rawCommand = arguments;
        return result;
    }
    const QString path = textOf(args, QStringLiteral("path"));
    const QString url = textOf(args, QStringLiteral("url"));

    if (toolName == u"bash") {
        result.displayLabel = result.rawCommand = textOf(args, QStringLiteral("command"));
    } else if (toolName == u"file_write") {
        result.displayLabel = QStringLiteral("Write file ") + path;
        result.rawCommand = path;
    } else if (toolName == u"file_edit") {
        result.displayLabel = QStringLiteral("Edit file ") + path;
        result.rawCommand = path;
    } else if (toolName == u"http") {
        // GET stands in only when method is missing or not a string. With just a url "x", the
        // label is "HTTP GET x" and rawCommand "GET x".
        const QJsonValue method = args.value(QStringLiteral("method"));
        const QString request =
                (method.isString() ? method.toString() : QStringLiteral("GET")) + u' ' + url;
        result.displayLabel = QStringLiteral("HTTP ") + request;
        result.rawCommand = request;
    } else if (toolName == u"browser_navigate") {
        result.displayLabel = QStringLiteral("Open ") + url;
        result.rawCommand = url;
    } else if (toolName == u"screenshot") {
        const QJsonValue region = args.value(QStringLiteral("region"));
        const QString r = region.isString() ? region.toString() : QStringLiteral("full screen");
        result.displayLabel = QStringLiteral("Screenshot: ") + r;
        result.rawCommand = r;
    } else if (toolName == u"process") {
        const QJsonValue command = args.value(QStringLiteral("command"));
        const QString c = command.isString() ? command.toString() : textOf(args, u"pid"_qs);
        result.displayLabel = QStringLiteral("Run process: ") + c;
        result.rawCommand = c;
    } else if (toolName == u"publish_to_web") {
        // The label prefers the purpose, then the path, but rawCommand is the path in all three
        // cases and may be empty.
        const QString purpose = textOf(args, QStringLiteral("purpose"));
        if (!purpose.isEmpty())
            result.displayLabel = QStringLiteral("Publish to web: ") + purpose;
        else if (!path.isEmpty())
            result.displayLabel = QStringLiteral("Publish ") + path + QStringLiteral(" to web");
        else
            result.displayLabel = QStringLiteral("Publish to web");
        result.rawCommand = path;
    } else if (toolName == u"generate_image") {
        const QString prompt = textOf(args, QStringLiteral("prompt"));
        result.displayLabel = prompt.isEmpty() ? QStringLiteral("Generate image")
                                               : QStringLiteral("Generate image: ") + prompt;
        result.rawCommand = prompt;
    } else if (toolName == u"edit_image") {
        const QString prompt = textOf(args, QStringLiteral("prompt"));
        if (!prompt.isEmpty())
            result.displayLabel = QStringLiteral("Edit image: ") + prompt;
        else if (!path.isEmpty())
            result.displayLabel = QStringLiteral("Edit image ") + path;
        else
            result.displayLabel = QStringLiteral("Edit image");
        // The preference is the reverse of the label's. With path "a.png" and prompt "crop", the
        // label is "Edit image: crop" and rawCommand is "a.png".
        result.rawCommand = path.isEmpty() ? prompt : path;
    } else if (toolName == u"gmail_send_email") {
        const QString recipient = textOf(args, QStringLiteral("recipient_email"));
        const QString subject = textOf(args, QStringLiteral("subject"));
        // The subject reaches the label only together with a recipient; without one it appears in
        // the summary alone.
        if (recipient.isEmpty())
            result.displayLabel = QStringLiteral("Send email");
        else
            result.displayLabel = QStringLiteral("Send email to ") + recipient
                    + (subject.isEmpty() ? QString() : QStringLiteral(": ") + subject);
        result.rawCommand = emailSummary(args, false);
        // The label names at most the recipient and subject, so the summary with the copies,
        // extras and body has to be shown too.
        result.alwaysShowRaw = true;
    } else if (toolName == u"gmail_reply_to_thread") {
        const QString recipient = textOf(args, QStringLiteral("recipient_email"));
        result.displayLabel = recipient.isEmpty() ? QStringLiteral("Reply to email thread")
                                                  : QStringLiteral("Reply to ") + recipient;
        result.rawCommand = emailSummary(args, true);
        result.alwaysShowRaw = true;
    } else {
        // Exactly 100 graphemes stay whole; 101 become the first 100 plus "...". Cutting by
        // grapheme keeps a combined character in one piece. rawCommand takes the shortened text as
        // well, so the full one is found only in raw.
        result.displayLabel = text::graphemeCount(arguments) <= kLabelLimit
                ? arguments
                : text::leftGraphemes(arguments, kLabelLimit) + QStringLiteral("...");
        result.rawCommand = result.displayLabel;
    }

    // Runs after the branches so that it overrides any label they set, while rawCommand stays. A
    // bash call with command "ls" and description " List files " ends with the label "List files"
    // and rawCommand "ls". A description of only whitespace is ignored.
    const QString description = textOf(args, QStringLiteral("description")).trimmed();
    if (!description.isEmpty()) {
        result.displayLabel = description;
        result.hasDescription = true;
    }
    return result;
}

} // namespace vantor::ApprovalArgsParser
