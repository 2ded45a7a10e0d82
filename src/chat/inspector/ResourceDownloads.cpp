// Downloads of remote resource images: http and https only, 15 s without
// bytes ends one, at most 20 MiB, refused early on the declared length and
// stopped as soon as the received bytes pass it.

#include "chat/inspector/ResourceFileKinds.h"

#include "platform/ApplicationTeardown.h"
#include "platform/TransferSession.h"

#include <QNetworkReply>
#include <QPointer>

#include <qcorosignal.h>

#include <chrono>
#include <memory>

namespace vantor {

TransferSession &resourceDownloadSession()
{
    using namespace std::chrono_literals;
    static auto *session = new TransferSession(
            {u"resources"_qs, std::chrono::milliseconds(ResourceFiles::downloadIdleTimeoutMs),
             std::chrono::hours(24 * 7), TransferSession::kConnectionsPerManager, false});
    return *session;
}

QCoro::Task<std::optional<QByteArray>> downloadBytes(QString url)
{
    std::optional<QByteArray> bytes = co_await downloadBytes(url, resourceDownloadSession());
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> downloadBytes(QString url, TransferSession &session)
{
    if (url.size() > ResourceFiles::maxDownloadURLLength)
        co_return std::nullopt;
    const QUrl target(url, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != u"http" && scheme != u"https") || target.host().isEmpty())
        co_return std::nullopt;

    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
            session.send(request, "GET", std::nullopt), [](QNetworkReply *r) {
                r->disconnect();
                r->abort();
                r->deleteLater();
            });
    QNetworkReply *reply = owner.get();

    // Everything the handlers touch lives on the heap with the reply's
    // handlers, never in this frame.
    struct Progress
    {
        QByteArray result;
        QByteArray chunk;
        bool refused = false;
        bool headersChecked = false;
    };
    auto progress = std::make_shared<Progress>();
    progress->result.reserve(ResourceFiles::downloadChunkBytes);
    progress->chunk.reserve(ResourceFiles::downloadChunkBytes);

    auto refuse = [reply, progress] {
        progress->refused = true;
        reply->abort();
    };
    // The answer's status and declared length, once its headers are in.
    auto checkHeaders = [reply, progress, refuse] {
        if (progress->headersChecked || progress->refused)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        const int code = status.toInt();
        // A redirect's own headers are not the answer's.
        if (code >= 300 && code <= 399)
            return;
        progress->headersChecked = true;
        if (code < 200 || code > 299) {
            refuse();
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > ResourceFiles::maxDownloadBytes)
            refuse();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, refuse](const QUrl &to) {
        const QString next = to.scheme().toLower();
        if (next == u"http" || next == u"https")
            Q_EMIT reply->redirectAllowed();
        else
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkHeaders);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, progress, checkHeaders] {
        checkHeaders();
        if (progress->refused) {
            reply->readAll();
            return;
        }
        while (reply->bytesAvailable() > 0 && !progress->refused) {
            const qint64 room = ResourceFiles::downloadChunkBytes - progress->chunk.size();
            progress->chunk.append(reply->read(room));
            if (progress->chunk.size() >= ResourceFiles::downloadChunkBytes) {
                progress->result.append(progress->chunk);
                progress->chunk.clear();
                if (progress->result.size() > ResourceFiles::maxDownloadBytes) {
                    progress->result.clear();
                    progress->refused = true;
                    reply->abort();
                }
            }
        }
    });

    if (!reply->isFinished()) {
        // Ended at quit as a cancel would: no event loop answers it then.
        const platform::EndsAtQuit waiting(reply, reply);
        co_await qCoro(reply, &QNetworkReply::finished);
    }
    reply->disconnect();
    checkHeaders();
    if (progress->refused || !progress->headersChecked || reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    // Bytes that came with the end of the answer.
    progress->chunk.append(reply->readAll());
    progress->result.append(progress->chunk);
    if (progress->result.size() > ResourceFiles::maxDownloadBytes)
        co_return std::nullopt;
    co_return std::move(progress->result);
}

} // namespace vantor
