/*
 * Checks a prepared request, turns it into a Qt network request with the cloud's TLS settings and
 * redirect rule, and sends it on a TransferSession. Both senders run checkSendable first, so a bad
 * address or header throws before the session is touched. openStream then hands the live reply to
 * its caller, while exchange owns the reply, waits for its end and copies body, final address,
 * status and headers into an Answer. An HTTP refusal comes back as an ordinary Answer for the
 * caller to judge; only transport failures and oversized bodies become CloudTransportError.
 */
#include "cloud/client/CloudTransport.h"

#include "cloud/records/MorvaneClientError.h"
#include "platform/Log.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkReply>
#include <QSslCertificate>

#include <memory>

VANTOR_DEFINE_LOG(lcCloudTls, "cloud")

namespace vantor::cloud {

namespace {

// Name of the dynamic property that carries the reason for an abort from the progress handler to
// the code after the wait in exchange.
constexpr const char *kTooLargeProperty = "vantorAnswerTooLarge";

// A NUL byte counts as well as CR and LF, since none of the three may stand in a header line.
bool holdsLineBreak(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

void checkSendable(const Request &request)
{
    const QString scheme = request.url.scheme();
    // A URL can be valid for QUrl and still lack a host, as a relative one does, so the host is
    // tested on its own. User info is cut from the message to keep a password in the address out
    // of error texts.
    if (!request.url.isValid() || (scheme != u"https" && scheme != u"http")
        || request.url.host().isEmpty())
        throw MorvaneClientError::httpError(
                0, QStringLiteral("Invalid URL: ") + request.url.toString(QUrl::RemoveUserInfo));
    for (const auto &[name, value] : request.headers) {
        // A colon in a name would end it early on the wire. The error quotes only the name,
        // percent-encoded so that a line break shows as %0A; the value, which may be a credential,
        // is left out.
        if (name.isEmpty() || name.contains(':') || holdsLineBreak(name) || holdsLineBreak(value))
            throw MorvaneClientError::httpError(
                    0,
                    QStringLiteral("Invalid header: ")
                            + QString::fromLatin1(name.toPercentEncoding()));
    }
}

} // namespace

// An absent header gives nullopt, while a header sent with an empty value gives an empty array, so
// callers that need text must test for both.
std::optional<QByteArray> Response::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

const QSslConfiguration &tlsConfiguration()
{
    // The lambda runs on the first call only, so later changes to the environment variable or to
    // Qt's default configuration have no effect on cloud requests.
    static const QSslConfiguration configuration = [] {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        const QString caFile = qEnvironmentVariable("VANTOR_CLOUD_TEST_CA");
        if (!caFile.isEmpty()) {
            // A path that yields no certificates gives an empty list, not an error: the warning
            // then shows a count of 0 and only the default authorities apply.
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile);
            qCWarning(lcCloudTls).noquote()
                    << platform::LogLine(QStringLiteral("cloud"),
                                         QStringLiteral("trusting the test authorities"))
                               .kv(u"file", caFile)
                               .kv(u"certificates", qint64(extra.size()));
            tls.addCaCertificates(extra);
        }
        return tls;
    }();
    return configuration;
}

namespace {

// The network request of an exchange: the cloud's TLS settings, its redirect
// rule, the cache choice and the headers.
QNetworkRequest networkRequest(const Request &wanted)
{
    QNetworkRequest request(wanted.url);
    request.setSslConfiguration(tlsConfiguration());
    // With the same-origin rule Qt does not follow a redirect to another host, so the credential
    // headers set below do not travel there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         wanted.redirects == Redirects::none
                                 ? QNetworkRequest::ManualRedirectPolicy
                                 : QNetworkRequest::SameOriginRedirectPolicy);
    if (wanted.reloadIgnoringCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
    // setRawHeader overwrites, so of two entries with the same name in the list the last one is
    // sent.
    for (const auto &[name, value] : wanted.headers)
        request.setRawHeader(name, value);
    return request;
}

} // namespace

// Not a coroutine: a failed check throws straight out of the call. The body comes from `body`
// alone; `upload` is not read here.
QNetworkReply *openStream(TransferSession &session, const Request &wanted)
{
    checkSendable(wanted);
    return session.send(networkRequest(wanted), wanted.verb, wanted.body, wanted.timeout);
}

// The request is taken by value so that it lives in the coroutine frame across the wait. The
// session is only referenced and has to outlive the task.
QCoro::Task<Answer> exchange(TransferSession &session, Request wanted)
{
    checkSendable(wanted);
    // These settings match what networkRequest builds for openStream; the two forms follow the
    // same rules only while both places are changed together.
    QNetworkRequest request(wanted.url);
    request.setSslConfiguration(tlsConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         wanted.redirects == Redirects::none
                                 ? QNetworkRequest::ManualRedirectPolicy
                                 : QNetworkRequest::SameOriginRedirectPolicy);
    if (wanted.reloadIgnoringCache)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
    for (const auto &[name, value] : wanted.headers)
        request.setRawHeader(name, value);

    QNetworkReply *sent = nullptr;
    // A device takes precedence over `body`. Its length is set by hand, so `uploadSize` has to
    // equal the bytes the device will deliver.
    if (wanted.upload) {
        request.setHeader(QNetworkRequest::ContentLengthHeader, wanted.uploadSize);
        sent = session.send(request, wanted.verb, wanted.upload, wanted.timeout);
    } else {
        sent = session.send(request, wanted.verb, wanted.body, wanted.timeout);
    }
    // Frees the reply on every way out, throws included. It uses deleteLater because the coroutine
    // may resume from inside the reply's own finished signal, where a direct delete would destroy
    // the sender.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
            sent, [](QNetworkReply *r) { r->deleteLater(); });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [r = reply.get()](qint64 received, qint64 total) {
                         // The announced total stops a large answer early; when the length is
                         // unknown Qt passes -1 and the received count decides. The bound is
                         // 33554432 bytes: exactly that many pass, one more aborts.
                         if (received > kMaxAnswerBytes || total > kMaxAnswerBytes) {
                             // The mark has to be set before abort, which emits finished and may
                             // resume the waiting coroutine before it returns.
                             r->setProperty(kTooLargeProperty, true);
                             r->abort();
                         }
                     });
    co_await reply.get();

    // Tested before the error code, because the abort above leaves OperationCanceledError, which
    // would otherwise be reported as a timeout.
    if (reply->property(kTooLargeProperty).toBool())
        throw CloudTransportError(
                QNetworkReply::UnknownContentError,
                QStringLiteral("The answer is larger than %1 bytes").arg(kMaxAnswerBytes), false);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt reports statuses such as 404 as errors too. Those with a status present pass through as
    // answers, so that validate can read the refusal's body; a connection that breaks after the
    // status arrived still throws.
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError
        && !(status.isValid() && TransferSession::isHttpStatusError(error))) {
        // Qt ends a transfer that stalls past its timeout as a cancellation.
        const bool timedOut = reply->property(TransferSession::kTotalTimeoutProperty).toBool()
                || error == QNetworkReply::TimeoutError
                || error == QNetworkReply::OperationCanceledError;
        throw CloudTransportError(error, networkFailureText(error, timedOut, reply->errorString()),
                                  timedOut);
    }

    Answer answer;
    answer.body = reply->readAll();
    // The address after any followed redirects, which can differ from the one requested.
    answer.response.url = reply->url();
    answer.response.isHttp = status.isValid();
    // Without an HTTP status the variant is invalid and this gives 0, so isHttp has to be read
    // first.
    answer.response.statusCode = status.toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.response.headers.append({pair.first, pair.second});
    co_return answer;
}

} // namespace vantor::cloud
