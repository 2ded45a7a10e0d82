#pragma once

#include "platform/Error.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace vantor {

// Lets the owner of a running operation stop it. The operation checks the
// flag before it starts and listens to `cancelled` while it waits; what
// happens after the wait is over is up to the operation. Lives on the thread
// of the operations it is given to.
class CancellationToken : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }
    // Sets the flag and emits `cancelled` once; later calls do nothing.
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// An operation stopped because its owner cancelled it.
class OperationCancelledError : public Error
{
public:
    OperationCancelledError()
        : Error(QStringLiteral("The operation was cancelled."))
    {
    }
};

// The release server answered with a status outside 200 to 299.
class DMGDownloadError : public Error
{
public:
    explicit DMGDownloadError(std::optional<int> statusCode);

    const std::optional<int> &statusCode() const { return m_statusCode; }
    // "HTTP " followed by the status.
    const QString &reason() const { return m_reason; }

    bool operator==(const DMGDownloadError &other) const
    {
        return m_statusCode == other.m_statusCode && m_reason == other.m_reason;
    }

private:
    std::optional<int> m_statusCode;
    QString m_reason;
};

// The transfer itself failed: no connection, a time-out, a broken stream, or
// the download could not be written to disk.
class DownloadTransportError : public Error
{
public:
    using Error::Error;
};

// Fetches one file from a URL into a local path.
class DMGDownloader
{
public:
    // Called with the fraction received (0 to 1); only while the total size
    // is known, and once with 1.0 after the file is in place.
    using Progress = std::function<void(double)>;

    virtual ~DMGDownloader() = default;

    // Replaces `destination` with the response body when the server answers
    // with a 2xx status; the destination's folder must exist. Throws
    // DMGDownloadError for another status, DownloadTransportError for a
    // failed transfer and OperationCancelledError when `cancel` fires before
    // the transfer has completed. On any failure the destination is left as
    // it was.
    virtual QCoro::Task<> download(QUrl source, QString destination, Progress progress,
                                   CancellationToken *cancel) = 0;
};

// Downloads over a network access manager of its own, one per download. The
// body streams to a temporary file beside the destination, which replaces
// the destination only when the whole body arrived with a 2xx status.
class DefaultDMGDownloader final : public DMGDownloader
{
public:
    struct Timeouts
    {
        // No bytes for this long ends the transfer.
        std::chrono::milliseconds idle {30000};
        // The transfer never lasts longer than this.
        std::chrono::milliseconds total {std::chrono::minutes(30)};
    };

    DefaultDMGDownloader() = default;
    explicit DefaultDMGDownloader(Timeouts timeouts)
        : m_timeouts(timeouts)
    {
    }

    QCoro::Task<> download(QUrl source, QString destination, Progress progress,
                           CancellationToken *cancel) override;

private:
    Timeouts m_timeouts;
};

} // namespace vantor
