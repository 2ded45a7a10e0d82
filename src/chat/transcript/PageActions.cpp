/*
 * Turns the JSON that the transcript page posts into typed values, and fetches the bytes of its
 * images. readPageMessage splits a post into its action name and the whole object; the small typed
 * readers then take single members out of that object. The readers convert nothing: a member of
 * the wrong type reads as none, as a missing one does. fetchRemoteImageData is a coroutine whose
 * signal handlers collect the body while it is suspended, and which judges the result once the
 * reply has finished.
 */
#include "chat/transcript/PageActions.h"

#include "platform/ApplicationTeardown.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoroSignal>

#include <cmath>

namespace vantor::PageActions {

namespace {

// isKnownAction knows an action only by its entry here, so a new page action needs one.
constexpr QStringView kActions[] = {
        u"ready",
        u"rendered",
        u"painted",
        u"scrolled",
        u"phases",
        u"drawn",
        u"copy",
        u"previewResource",
        u"edit",
        u"retry",
        u"branch",
        u"branchToAgent",
        u"replyAnchor",
        u"sideChatAnchor",
        u"quoteToComposer",
        u"showMore",
        u"approval",
        u"question",
        u"openLink",
        u"appearanceChanged",
        u"visibleMessage",
        u"loadEarlier",
        u"scrollState",
        u"imagePreviewVisibility",
        u"downloadArtifact",
        u"copyImage",
        u"copyImageURL",
        u"saveImage",
        u"keyboardWanted",
        u"returnKeyboard",
        u"disclosure",
};

} // namespace

bool isKnownAction(QStringView action)
{
    for (QStringView known : kActions) {
        if (known == action)
            return true;
    }
    return false;
}

// The name is not compared with kActions here; isKnownAction is a separate step. The returned body
// is the complete object and still holds "action".
std::optional<PageMessage> readPageMessage(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue action = object.value(QLatin1StringView("action"));
    if (!action.isString())
        return std::nullopt;
    return PageMessage {action.toString(), object};
}

// An empty text counts as present: "" gives an empty string, not none, and the number 5 is not
// turned into "5".
std::optional<QString> text(const QJsonObject &body, QStringView key)
{
    const QJsonValue value = body.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> integer(const QJsonObject &body, QStringView key)
{
    const QJsonValue value = body.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // Truncation comes before the range test: 3.9 gives 3 and -3.9 gives -3. The test must precede
    // the cast, because converting an out-of-range double to an integer is undefined in C++.
    const double number = std::trunc(value.toDouble());
    // 2^63 itself is out of range; NaN and infinities fail both tests.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
        return std::nullopt;
    return qint64(number);
}

std::optional<bool> boolean(const QJsonObject &body, QStringView key)
{
    const QJsonValue value = body.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// Checks presence and type only; the offsets are carried over as posted. A "reply" of the wrong
// type does not reject the anchor, it just reads as absent.
std::optional<MessageTextAnchor> anchorFromPageMessage(const QJsonObject &body)
{
    const std::optional<QString> id = text(body, u"anchorId");
    const std::optional<QString> messageID = text(body, u"messageId");
    const std::optional<QString> selected = text(body, u"selectedText");
    const std::optional<qint64> start = integer(body, u"startOffset");
    const std::optional<qint64> end = integer(body, u"endOffset");
    if (!id || !messageID || !selected || !start || !end)
        return std::nullopt;
    return MessageTextAnchor {*id, *messageID, *selected, *start, *end, text(body, u"reply")};
}

// [{"id":"a","values":["x",3]},{"values":["y"]}] gives one answer, "a" with ["x"]. Order and
// repeated ids are kept.
QList<QuestionAnswer> questionAnswers(const QJsonObject &body)
{
    QList<QuestionAnswer> out;
    const QJsonValue answers = body.value(QLatin1StringView("answers"));
    if (!answers.isArray())
        return out;
    for (const QJsonValue &element : answers.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const std::optional<QString> id = text(object, u"id");
        if (!id)
            continue;
        QuestionAnswer answer {*id, {}};
        const QJsonValue values = object.value(QLatin1StringView("values"));
        if (values.isArray()) {
            for (const QJsonValue &value : values.toArray()) {
                if (value.isString())
                    answer.values.append(value.toString());
            }
        }
        out.append(answer);
    }
    return out;
}

bool isApprovalDecision(QStringView decision)
{
    return decision == u"allow" || decision == u"always_allow" || decision == u"deny";
}

QString artifactFileName(const QString &filename)
{
    if (filename.endsWith(QLatin1StringView(".html")))
        return filename;
    return filename + QLatin1StringView(".html");
}

bool isWebLink(const QString &text)
{
    if (!text.startsWith(QLatin1StringView("http:"))
        && !text.startsWith(QLatin1StringView("https:")))
        return false;
    // StrictMode rejects malformed text instead of repairing it. The host test turns away
    // "http:name", which parses as a scheme and a path.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

std::optional<QByteArray> dataUrlBytes(QStringView source)
{
    // What stands before the comma is not looked at: "abc,QUJD" decodes to "ABC".
    const qsizetype comma = source.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // Only the Base64 alphabet counts; whitespace, line breaks and stray
    // characters are skipped.
    QByteArray clean;
    clean.reserve(source.size() - comma);
    for (QChar c : source.mid(comma + 1)) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
            || u == u'+' || u == u'/' || u == u'=')
            clean.append(char(u));
    }
    // After the filter above, a failure here comes from the structure, such as misplaced padding.
    // Nothing left after the comma decodes to an empty array, not to none.
    const auto decoded =
            QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The URL is taken by value so that the coroutine keeps its own copy across the suspension; the
// network pointer is used only before it.
QCoro::Task<std::optional<QByteArray>> fetchRemoteImageData(QNetworkAccessManager *network,
                                                            QUrl url)
{
    if (!network || (url.scheme() != u"http" && url.scheme() != u"https"))
        co_return std::nullopt;
    // Credentials in the address are not sent either.
    url.setUserInfo(QString());
    QNetworkRequest request(url);
    // Qt counts this time while no bytes move, so a slow transfer that keeps flowing may last
    // longer.
    request.setTransferTimeout(remoteImageTimeoutMs);
    // A picture of the page is fetched as an anonymous client: no cookies
    // sent or kept, no stored or prompted credentials.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // Guarded, since the reply can be destroyed while the coroutine waits.
    QPointer<QNetworkReply> reply = network->get(request);
    // Without a read buffer bound the network thread reads ahead of us
    // without limit: a fast endless body on a busy GUI thread piles up
    // gigabytes before the size check below ever runs.
    reply->setReadBufferSize(remoteImageReadAhead);
    // Shared by the handlers and the coroutine; each lambda's copy of the pointer keeps it alive.
    struct Transfer
    {
        QByteArray bytes;
        bool refused = false;
    };
    auto transfer = std::make_shared<Transfer>();
    // The flag is set before abort(), because abort() emits finished() and the code waiting for
    // that reads the flag.
    const auto refuse = [reply, transfer] {
        transfer->refused = true;
        transfer->bytes.clear();
        if (reply)
            reply->abort();
    };
    // Refuses as soon as the headers tell enough, before the body is downloaded. A status that is
    // not there yet passes here and is tested again at the end.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            refuse();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > remoteImageLimit)
            refuse();
    });
    // The declared length may be absent or wrong, so the received bytes are counted too. Exactly
    // remoteImageLimit bytes are still accepted.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, refuse] {
        if (transfer->refused)
            return;
        transfer->bytes.append(reply->readAll());
        if (transfer->bytes.size() > remoteImageLimit)
            refuse();
    });
    // A reply that has already finished will not emit finished() again, and waiting for it would
    // never end.
    if (!reply->isFinished()) {
        // Ended at quit as a cancel would: no event loop answers it then.
        const platform::EndsAtQuit waiting(reply.get(), reply.get());
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    }
    if (!reply)
        co_return std::nullopt;
    // Deletion is deferred to the event loop, so the reply can still be read below.
    reply->deleteLater();
    if (transfer->refused || reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        co_return std::nullopt;
    // Takes what arrived after the last readyRead, which is why the limit is tested once more.
    transfer->bytes.append(reply->readAll());
    if (transfer->bytes.size() > remoteImageLimit)
        co_return std::nullopt;
    co_return std::move(transfer->bytes);
}

} // namespace vantor::PageActions
