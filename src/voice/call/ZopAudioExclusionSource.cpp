/*
 * Gives the voice processes' ids in two ways: a single read, carried over to the GUI thread when
 * asked from another, and a stream that yields a list for each notice from the right sender. The
 * notice connection holds its stream only weakly, while the stream's termination handler holds a
 * token that removes the connection. Source and tokens share one atomic counter, from which the
 * live subscriptions are read.
 */
#include "voice/call/ZopAudioExclusionSource.h"

#include "platform/AppNotifications.h"
#include "voice/call/ZopProcessManager.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFutureInterface>
#include <QMutex>
#include <QThread>

#include <limits>

namespace vantor::voice {

namespace {

// Removes one notice subscription exactly once, whether the stream ends
// first or the token goes first, from whichever thread.
class ZopNoticeObserverToken
{
public:
    // Counts up here and down once in remove(), so it must be given a connection that was really
    // made.
    ZopNoticeObserverToken(QMetaObject::Connection connection,
                           std::shared_ptr<std::atomic_int> counter)
        : m_connection(std::move(connection))
        , m_counter(std::move(counter))
    {
        ++*m_counter;
    }
    // Covers a stream that is let go without its termination handler having run.
    ~ZopNoticeObserverToken() { remove(); }

    void remove()
    {
        QMetaObject::Connection connection;
        {
            QMutexLocker locker(&m_lock);
            if (!m_connection)
                return;
            // Emptied under the lock, so of two threads calling at once only one gets the
            // connection and counts down. The disconnect itself comes after the lock is released,
            // so Qt's own locks are never taken inside this one.
            connection = std::exchange(m_connection, {});
        }
        QObject::disconnect(connection);
        --*m_counter;
    }

private:
    QMutex m_lock;
    QMetaObject::Connection m_connection;
    // Shared, not a reference to the source, since a stream and its token may outlive the source.
    const std::shared_ptr<std::atomic_int> m_counter;
};

std::optional<qint32> zopPIDValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        break;
    default:
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // An unsigned 3000000000 passes the type check but exceeds 2147483647, and would turn negative
    // in the cast below.
    if (!ok || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

} // namespace

ZopAudioExclusionSource::ZopAudioExclusionSource(SnapshotPIDs snapshotPIDs,
                                                 platform::AppNotifications &center,
                                                 QObject *notificationObject)
    : m_snapshotPIDs(std::move(snapshotPIDs))
    , m_center(center)
    , m_notificationObject(notificationObject)
    , m_subscriptions(std::make_shared<std::atomic_int>(0))
{
}

std::shared_ptr<ZopAudioExclusionSource> ZopAudioExclusionSource::makeDefault()
{
    ZopProcessManager &manager = ZopProcessManager::shared();
    // Holds the manager by reference, so the shared instance has to outlive the source and any
    // snapshot still queued.
    return std::make_shared<ZopAudioExclusionSource>([&manager] { return manager.voicePIDs(); },
                                                     platform::AppNotifications::shared(),
                                                     &manager);
}

QCoro::Task<QList<qint32>> ZopAudioExclusionSource::currentPIDs()
{
    // On the GUI thread a direct read is enough, and without an application there is no event loop
    // to post to.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        co_return m_snapshotPIDs ? m_snapshotPIDs() : QList<qint32> {};
    // The manager keeps its state on the GUI thread: read it there.
    QFutureInterface<QList<qint32>> promise;
    promise.reportStarted();
    QFuture<QList<qint32>> future = promise.future();
    // Run on the application's thread through its event loop. The function is copied in, so the
    // queued call does not depend on this source still existing.
    QMetaObject::invokeMethod(app, [promise, snapshot = m_snapshotPIDs]() mutable {
        const QList<qint32> pids = snapshot ? snapshot() : QList<qint32> {};
        promise.reportResult(pids);
        promise.reportFinished();
    });
    const QList<qint32> pids = co_await std::move(future);
    co_return pids;
}

std::shared_ptr<meeting::PIDListStream> ZopAudioExclusionSource::pidUpdates()
{
    auto stream = std::make_shared<meeting::PIDListStream>(1);
    // Becomes null when the sender is destroyed, so a later object at the same address is not
    // taken for it. With no sender given, no notice ever matches.
    const QPointer<QObject> sender = m_notificationObject;
    // The weak pointer matters: a strong one would let the connection keep the stream alive after
    // its consumer dropped it.
    QMetaObject::Connection connection = QObject::connect(
            &m_center, &platform::AppNotifications::vdZopPIDChanged, &m_center,
            [weak = std::weak_ptr<meeting::PIDListStream>(stream),
             sender](QObject *object, const QVariantMap &userInfo) {
                if (!sender || object != sender.data())
                    return;
                if (const std::shared_ptr<meeting::PIDListStream> strong = weak.lock())
                    strong->yield(pidsFromNotification(userInfo));
            });
    auto token = std::make_shared<ZopNoticeObserverToken>(std::move(connection), m_subscriptions);
    // Once this returns, the handler holds the only reference to the token.
    stream->setOnTermination([token] { token->remove(); });
    return stream;
}

QList<qint32> ZopAudioExclusionSource::pidsFromNotification(const QVariantMap &userInfo)
{
    const auto pidsEntry = userInfo.constFind(QStringLiteral("pids"));
    // A "pids" entry of another type is treated like a missing one.
    if (pidsEntry != userInfo.cend() && pidsEntry->metaType().id() == QMetaType::QVariantList) {
        const QVariantList values = pidsEntry->toList();
        QList<qint32> pids;
        pids.reserve(values.size());
        bool allIntegers = true;
        for (const QVariant &value : values) {
            const std::optional<qint32> pid = zopPIDValue(value);
            // One bad entry discards the whole list: "pids" {12, "x"} with "pid" 7 gives {7}. An
            // empty "pids" list is valid and returned as empty, without looking at "pid".
            if (!pid) {
                allIntegers = false;
                break;
            }
            pids.append(*pid);
        }
        if (allIntegers)
            return pids;
    }
    const auto pidEntry = userInfo.constFind(QStringLiteral("pid"));
    if (pidEntry != userInfo.cend()) {
        if (const std::optional<qint32> pid = zopPIDValue(*pidEntry))
            return {*pid};
    }
    return {};
}

} // namespace vantor::voice
