/*
 * Sends HTTP requests over a pool of network managers, picking the least busy one for each
 * request. Both send() overloads take the same path: acquire() picks a slot and counts the request
 * on it, prepare() puts the idle timeout and cache rules on the request, and track() starts the
 * total timer and lowers the count when the reply finishes. The counts change under the pool's
 * mutex. The static accessors each build one lasting session from a fixed configuration.
 */
#include "platform/TransferSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <mutex>

using namespace std::chrono_literals;

namespace vantor {

struct TransferSession::Slot
{
    // Null until acquire() first picks this slot.
    QNetworkAccessManager *manager = nullptr;
    int inFlight = 0;
};

struct TransferSession::Pool
{
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> entries;
};

TransferSession::TransferSession(Config config)
    : m_config(std::move(config))
    , m_pool(std::make_unique<Pool>())
{
    // Rounds up, so a limit that is no multiple of six is still reached: 64 gives (64 + 5) / 6 =
    // 11 managers, 6 gives 1. There is at least one whatever the limit, because acquire()
    // dereferences the minimum without a check.
    const int managers = std::max(1,
                                  (m_config.maxConnectionsPerHost + kConnectionsPerManager - 1)
                                          / kConnectionsPerManager);
    for (int i = 0; i < managers; ++i)
        m_pool->entries.push_back(std::make_shared<Slot>());
}

TransferSession::~TransferSession()
{
    // Slots that were never picked hold null, which delete ignores.
    for (const auto &slot : m_pool->entries)
        delete slot->manager;
}

int TransferSession::managerCount() const
{
    return int(m_pool->entries.size());
}

std::shared_ptr<TransferSession::Slot> TransferSession::acquire()
{
    std::lock_guard lock(m_pool->mutex);
    // Among equal counts the first slot wins, so requests sent one after another stay on one
    // manager and can reuse its connections. With counts 1, 0, 0 the second slot is taken.
    std::shared_ptr<Slot> slot = *std::min_element(
            m_pool->entries.begin(), m_pool->entries.end(),
            [](const auto &a, const auto &b) { return a->inFlight < b->inFlight; });
    if (!slot->manager) {
        slot->manager = new QNetworkAccessManager();
        // Nothing is kept between exchanges: no cache and no cookies.
        slot->manager->setCookieJar(nullptr);
    }
    // Raised under the same lock as the choice, so the next caller already sees this slot as
    // busier.
    ++slot->inFlight;
    return slot;
}

void TransferSession::prepare(QNetworkRequest &request,
                              std::optional<std::chrono::milliseconds> requestIdleTimeout) const
{
    auto idle = m_config.idleTimeout;
    // A request can shorten the session's limit but not extend it: with 60 s configured, asking
    // for 10 s gives 10 s and asking for 90 s leaves 60 s.
    if (requestIdleTimeout)
        idle = std::min(idle, *requestIdleTimeout);
    request.setTransferTimeout(int(std::min<qint64>(idle.count(), INT_MAX)));
    if (m_config.bypassCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
}

QNetworkReply *TransferSession::send(QNetworkRequest request, const QByteArray &verb,
                                     const std::optional<QByteArray> &body,
                                     std::optional<std::chrono::milliseconds> requestIdleTimeout)
{
    const std::shared_ptr<Slot> slot = acquire();
    prepare(request, requestIdleTimeout);
    QNetworkReply *reply = body ? slot->manager->sendCustomRequest(request, verb, *body)
                                : slot->manager->sendCustomRequest(request, verb);
    return track(reply, slot);
}

QNetworkReply *TransferSession::send(QNetworkRequest request, const QByteArray &verb,
                                     QIODevice *body,
                                     std::optional<std::chrono::milliseconds> requestIdleTimeout)
{
    const std::shared_ptr<Slot> slot = acquire();
    prepare(request, requestIdleTimeout);
    return track(slot->manager->sendCustomRequest(request, verb, body), slot);
}

QNetworkReply *TransferSession::track(QNetworkReply *reply, const std::shared_ptr<Slot> &slot)
{
    // As a child of the reply, the timer goes away with it. It runs from the moment of sending,
    // and arriving bytes do not restart it.
    auto *total = new QTimer(reply);
    total->setSingleShot(true);
    QObject::connect(total, &QTimer::timeout, reply, [reply] {
        // Set before abort(), which emits finished() itself, so handlers of that signal can
        // already tell this timeout from another abort.
        reply->setProperty(kTotalTimeoutProperty, true);
        reply->abort();
    });
    total->start(std::min<std::chrono::milliseconds>(m_config.totalTimeout,
                                                     std::chrono::milliseconds(INT_MAX)));
    // The handler holds the slot weakly, so a pending reply does not keep it alive.
    std::weak_ptr<Slot> weak = slot;
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak, total, this] {
        total->stop();
        if (const auto s = weak.lock()) {
            std::lock_guard lock(m_pool->mutex);
            --s->inFlight;
        }
    });
    return reply;
}

bool TransferSession::isHttpStatusError(QNetworkReply::NetworkError error)
{
    // Status 400 arrives as a protocol error.
    const int code = int(error);
    // Qt maps 4xx answers to 201-299 and 5xx answers to 401-499: a 404 arrives as 203, a 503 as
    // 403. Connection and proxy errors lie below 200 and give false.
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
            || error == QNetworkReply::ProtocolInvalidOperationError;
}

TransferSession::Config TransferSession::longConfig()
{
    return {u"long"_qs, 86400s, 86400s, 64, true};
}

TransferSession::Config TransferSession::controlConfig()
{
    // With both limits equal, even an exchange that keeps receiving bytes ends after 5 s.
    return {u"control"_qs, 5s, 5s, kConnectionsPerManager, true};
}

TransferSession::Config TransferSession::captureConfig()
{
    return {u"capture"_qs, 25s, 25s, kConnectionsPerManager, true};
}

TransferSession::Config TransferSession::configConfig()
{
    return {u"config"_qs, 20s, 20s, kConnectionsPerManager, true};
}

// The sessions live until the process ends, as the engine's clients do.
TransferSession &TransferSession::longSession()
{
    static auto *session = new TransferSession(longConfig());
    return *session;
}

TransferSession &TransferSession::controlSession()
{
    static auto *session = new TransferSession(controlConfig());
    return *session;
}

TransferSession &TransferSession::captureSession()
{
    static auto *session = new TransferSession(captureConfig());
    return *session;
}

TransferSession &TransferSession::configSession()
{
    static auto *session = new TransferSession(configConfig());
    return *session;
}

TransferSession &TransferSession::shared()
{
    // The platform's shared session: 60 s without bytes ends a request, an
    // exchange may last up to seven days.
    static auto *session = new TransferSession(
            {u"shared"_qs, 60s, std::chrono::hours(24 * 7), kConnectionsPerManager, false});
    return *session;
}

} // namespace vantor
