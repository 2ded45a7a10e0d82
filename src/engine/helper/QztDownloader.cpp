#include "engine/helper/QztDownloader.h"

#include "platform/ApplicationTeardown.h"
#include "platform/AtomicFile.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vantor {

void CancellationToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

DMGDownloadError::DMGDownloadError(std::optional<int> statusCode)
    : Error(QStringLiteral("The release download failed: HTTP %1")
                    .arg(statusCode ? QString::number(*statusCode) : QStringLiteral("error")))
    , m_statusCode(statusCode)
    , m_reason(QStringLiteral("HTTP ") + (statusCode ? QString::number(*statusCode) : QString()))
{
}

namespace {

// The status of an HTTP answer; none for other schemes, which are not checked.
std::optional<int> httpStatus(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

bool isSuccess(const std::optional<int> &status)
{
    return !status || (*status >= 200 && *status <= 299);
}

// The download ends inside one of the reply's own signals; the reply and its
// manager go once that signal has returned.
struct DeleteLater
{
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

// Aborts from the event loop, never from inside a handler of the reply or of
// the caller's progress callback, so the download's end never runs nested
// in code that still uses it.
void abortLater(QNetworkReply *reply)
{
    QMetaObject::invokeMethod(
            reply, [reply] { reply->abort(); }, Qt::QueuedConnection);
}

} // namespace

QCoro::Task<> DefaultDMGDownloader::download(QUrl source, QString destination, Progress progress,
                                             CancellationToken *cancelToken)
{
    const QPointer<CancellationToken> cancel(cancelToken);
    if (cancel && cancel->isCancelled())
        throw OperationCancelledError();
    if (!source.isValid() || source.isRelative())
        throw DownloadTransportError(
                QStringLiteral("Invalid download address: %1").arg(source.toString()));

    // The body goes to a temporary file beside the destination; the
    // destination changes only when the whole body has arrived.
    platform::AtomicFileWriter file(destination);

    const std::unique_ptr<QNetworkAccessManager, DeleteLater> manager(new QNetworkAccessManager);
    QNetworkRequest request(source);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(int(std::min<qint64>(m_timeouts.idle.count(), INT_MAX)));

    bool cancelled = false;
    bool timedOut = false;
    QString writeError;
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->get(request));
    QNetworkReply *r = reply.get();

    QObject::connect(r, &QNetworkReply::readyRead, r, [&, r] {
        const QByteArray chunk = r->readAll();
        // The body of a rejected answer is dropped unread.
        if (!isSuccess(httpStatus(r)) || !writeError.isEmpty())
            return;
        try {
            file.write(chunk);
        } catch (const platform::FileWriteError &error) {
            writeError = error.reason();
            abortLater(r);
        }
    });
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [&, r](qint64 received, qint64 total) {
        if (total <= 0 || !progress || !isSuccess(httpStatus(r)))
            return;
        const double fraction = double(received) / double(total);
        if (!std::isfinite(fraction))
            return;
        progress(std::clamp(fraction, 0.0, 1.0));
    });
    QTimer totalTimer;
    totalTimer.setSingleShot(true);
    QObject::connect(&totalTimer, &QTimer::timeout, r, [&, r] {
        if (r->isFinished())
            return;
        timedOut = true;
        r->abort();
    });
    totalTimer.start(m_timeouts.total);
    QMetaObject::Connection cancelConnection;
    if (cancel) {
        // A cancellation after the transfer completed is ignored: the file
        // is still moved into place.
        cancelConnection =
                QObject::connect(cancel.data(), &CancellationToken::cancelled, r, [&, r] {
                    if (r->isFinished())
                        return;
                    cancelled = true;
                    abortLater(r);
                });
    }

    if (!r->isFinished()) {
        // Ended at quit as a cancel would: no event loop answers it then.
        const platform::EndsAtQuit waiting(r, r);
        auto finishing = qCoro(r, &QNetworkReply::finished);
        co_await finishing;
    }
    totalTimer.stop();
    // Nothing may reach this frame's locals once it is gone.
    QObject::disconnect(cancelConnection);
    r->disconnect();

    const std::optional<int> status = httpStatus(r);
    if (cancelled) {
        file.cancel();
        throw OperationCancelledError();
    }
    if (timedOut) {
        file.cancel();
        throw DownloadTransportError(QStringLiteral("The download took too long."));
    }
    if (!writeError.isEmpty()) {
        file.cancel();
        throw platform::FileWriteError(destination, writeError);
    }
    if (!isSuccess(status)) {
        file.cancel();
        throw DMGDownloadError(status);
    }
    if (r->error() != QNetworkReply::NoError) {
        file.cancel();
        // The idle timeout aborts the request, which Qt reports as cancelled.
        if (r->error() == QNetworkReply::OperationCanceledError)
            throw DownloadTransportError(QStringLiteral("The download stalled."));
        throw DownloadTransportError(
                QStringLiteral("The download failed: %1").arg(r->errorString()));
    }
    file.write(r->readAll());
    file.commit();
    if (progress)
        progress(1.0);
}

} // namespace vantor
