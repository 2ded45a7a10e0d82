#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QIODevice;
class QNetworkAccessManager;

namespace vantor {

// One kind of HTTP traffic with its own timeouts (the engine's turn streams,
// its control calls, the cloud's requests): a pool of QNetworkAccessManagers
// that keeps no cookies. Qt opens at most six HTTP/1 connections per host per
// manager and queues the rest, so a session that must carry more parallel
// exchanges spreads them over several managers, always picking the least busy
// one.
//
// Managers belong to the thread that first sends on the session; the
// application's HTTP traffic runs on the main thread.
class TransferSession
{
public:
    struct Config
    {
        QString name;
        // No bytes for this long ends an exchange.
        std::chrono::milliseconds idleTimeout;
        // An exchange never lasts longer than this.
        std::chrono::milliseconds totalTimeout;
        // Parallel connections to one host before requests queue.
        int maxConnectionsPerHost = kConnectionsPerManager;
        // The shared session follows the platform's default caching rules;
        // the client's own sessions bypass any cache.
        bool bypassCache = true;
    };

    // Qt's limit of parallel HTTP/1 connections per host and manager.
    static constexpr int kConnectionsPerManager = 6;

    explicit TransferSession(Config config);
    ~TransferSession();
    TransferSession(const TransferSession &) = delete;
    TransferSession &operator=(const TransferSession &) = delete;

    const Config &config() const { return m_config; }
    int managerCount() const;

    // Sends `verb` with `body` (no body when absent; an empty body goes out as
    // "Content-Length: 0"). `requestIdleTimeout` shortens the idle timeout for
    // this request. The caller owns the reply. A reply ended by the total
    // timeout carries the property kTotalTimeoutProperty.
    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb,
                        const std::optional<QByteArray> &body,
                        std::optional<std::chrono::milliseconds> requestIdleTimeout = {});
    // The same with the body streamed from `body` (opened for reading, left
    // open, and alive until the reply has finished), so a large file is never
    // held in memory.
    QNetworkReply *send(QNetworkRequest request, const QByteArray &verb, QIODevice *body,
                        std::optional<std::chrono::milliseconds> requestIdleTimeout = {});

    static constexpr const char *kTotalTimeoutProperty = "vantorTotalTimeout";

    // True for the errors Qt derives from an HTTP status of 400 or more: the
    // reply then still carries the whole answer.
    static bool isHttpStatusError(QNetworkReply::NetworkError error);

    // The process-wide sessions, each made once on first use.
    static TransferSession &longSession();    // turn streams: 86400 s, 64 connections
    static TransferSession &controlSession(); // 5 s
    static TransferSession &captureSession(); // 25 s
    static TransferSession &configSession();  // 20 s
    // Plain requests with the platform's defaults (60 s idle).
    static TransferSession &shared();

    static Config longConfig();
    static Config controlConfig();
    static Config captureConfig();
    static Config configConfig();

private:
    struct Pool;
    struct Slot;
    std::shared_ptr<Slot> acquire();
    void prepare(QNetworkRequest &request,
                 std::optional<std::chrono::milliseconds> requestIdleTimeout) const;
    QNetworkReply *track(QNetworkReply *reply, const std::shared_ptr<Slot> &slot);

    Config m_config;
    std::unique_ptr<Pool> m_pool;
};

} // namespace vantor
