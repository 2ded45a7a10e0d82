/*
 * Keeps an unread count and decides when it may drop to zero. Marks raise it; application
 * activation and window events lead to a check, run from the event loop, of whether the user is
 * looking. A check that comes too soon after the latest mark is put off until the grace period
 * ends, with at most one such call pending. Each change passes through a single step that tells
 * QML and, when the number differs from the last one sent, the taskbar. Separate static helpers
 * build and read the data that routes a notification to its session.
 */
#include "app/shell/NotificationBadgeCenter.h"

#include "app/shell/WindowCoordination.h"
#include "platform/LauncherBadge.h"
#include "platform/Log.h"
#include "platform/WindowObject.h"

#include <QDBusConnection>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

VANTOR_DEFINE_LOG(lcBadge, "badge")

namespace vantor::app {

NotificationBadgeCenter &NotificationBadgeCenter::shared()
{
    // Static, so the sink lambda below can use it without a capture.
    static platform::LauncherBadge launcher(QDBusConnection::sessionBus(),
                                            QStringLiteral("run.morvane.quillmar.desktop"));
    static NotificationBadgeCenter *instance = new NotificationBadgeCenter(
            platform::Clock::system(), &NotificationBadgeCenter::userIsLookingAtMainWindow,
            [](qint64 count) { return launcher.setCount(count); });
    return *instance;
}

NotificationBadgeCenter::NotificationBadgeCenter(platform::Clock &clock, LookingProbe isUserLooking,
                                                 BadgeSink setBadgeCount, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_isUserLooking(std::move(isUserLooking))
    , m_setBadgeCount(std::move(setBadgeCount))
{
}

QString NotificationBadgeCenter::badgeLabel(qint64 count)
{
    if (count <= 0)
        return {};
    // 99 still shows as "99", while 100 is the first count shown as "99+".
    if (count >= 100)
        return QStringLiteral("99+");
    return QString::number(count);
}

void NotificationBadgeCenter::markUnread()
{
    // A clear put off for an earlier mark must not take this one with it. With marks at 0 and 1000
    // ms, a clear due at 1250 ms would wipe the second after only 250 ms.
    m_deferredClear.cancel();
    ++m_unreadCount;
    m_lastMarkedUnreadAtMs = m_clock.monotonicMs();
    applyBadge();
}

void NotificationBadgeCenter::clear()
{
    m_unreadCount = 0;
    m_lastMarkedUnreadAtMs.reset();
    // This may run from inside the deferred call itself; dropping the handle leaves no pending
    // clear behind.
    m_deferredClear.cancel();
    m_deferredClear = {};
    applyBadge();
}

// Does nothing without a probe or while the user looks elsewhere. With respectGrace, a check 400
// ms after the latest mark schedules another in 850 ms; at 1250 ms or later, or with nothing
// unread, it clears at once.
void NotificationBadgeCenter::clearIfUserIsLooking(bool respectGrace)
{
    if (!m_isUserLooking || !m_isUserLooking())
        return;
    if (respectGrace && m_unreadCount > 0 && m_lastMarkedUnreadAtMs) {
        const qint64 elapsed = m_clock.monotonicMs() - *m_lastMarkedUnreadAtMs;
        if (elapsed < clearGraceIntervalMs) {
            scheduleDeferredClear(clearGraceIntervalMs - elapsed);
            return;
        }
    }
    clear();
}

void NotificationBadgeCenter::scheduleDeferredClear(qint64 delayMs)
{
    m_deferredClear.cancel();
    // Re-checks that the user still looks, but the grace period has passed.
    m_deferredClear = m_clock.callAfter(delayMs, this, [this] { clearIfUserIsLooking(false); });
}

void NotificationBadgeCenter::applyBadge()
{
    // Sent even when the taskbar is skipped below, so bound properties do not depend on the sink.
    // The sent count starts out unknown, so the first call reaches the taskbar even with a count
    // of zero.
    Q_EMIT badgeChanged();
    // Window events clear an empty badge often; the taskbar hears of changes only.
    if (!m_setBadgeCount || m_sentCount == m_unreadCount)
        return;
    // A failure is logged once per count, not retried for the same count.
    const bool sent = m_setBadgeCount(m_unreadCount);
    m_sentCount = m_unreadCount;
    if (sent)
        return;
    qCWarning(lcBadge).noquote()
            << QStringLiteral("[NotificationBadgeCenter] setBadgeCount(%1) failed: %2")
                       .arg(m_unreadCount)
                       .arg(QStringLiteral("the session bus did not take the signal"));
}

void NotificationBadgeCenter::startObserving()
{
    if (m_isObserving)
        return;
    // Keeps a repeated call from connecting the state signal twice, which would double the checks.
    m_isObserving = true;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        clearSoonIfLooking();
                });
        // Restoring a minimised window and a window becoming visible on
        // screen (X11's nearest thing to an occlusion change) arrive as
        // window events.
        app->installEventFilter(this);
    }
}

bool NotificationBadgeCenter::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::WindowStateChange || event->type() == QEvent::Expose)
        && platform::isApplicationWindow(watched)) {
        clearSoonIfLooking();
    }
    // The event is only observed: the base class returns false, so it still reaches its window.
    return QObject::eventFilter(watched, event);
}

void NotificationBadgeCenter::clearSoonIfLooking()
{
    // After the event has been handled, so the window's state is current.
    QTimer::singleShot(0, this, [this] { clearIfUserIsLooking(true); });
}

// Takes the coordinator's main window if it can become main, otherwise the first top-level window
// that can and is visible and not minimised.
bool NotificationBadgeCenter::userIsLookingAtMainWindow()
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    QWindow *window = MainWindowCoordinator::findMainWindow();
    if (!window || !MainWindowCoordinator::canBecomeMain(window)) {
        window = nullptr;
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (MainWindowCoordinator::canBecomeMain(candidate) && candidate->isVisible()
                && !candidate->windowStates().testFlag(Qt::WindowMinimized)) {
                window = candidate;
                break;
            }
        }
    }
    // Checked again because the coordinator's own window skips the tests in the loop above.
    if (!window || !window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized))
        return false;
    return window->isExposed();
}

// An empty session ID or kind is left out, but an empty agent is kept, so a reader can tell it
// from an absent one.
QVariantMap NotificationBadgeCenter::makeUserInfo(const std::optional<QString> &sessionID,
                                                  const std::optional<QString> &agent,
                                                  const std::optional<QString> &kind)
{
    QVariantMap info;
    if (sessionID && !sessionID->isEmpty())
        info.insert(QStringLiteral("sessionID"), *sessionID);
    if (agent)
        info.insert(QStringLiteral("agent"), *agent);
    if (kind && !kind->isEmpty())
        info.insert(QStringLiteral("kind"), *kind);
    return info;
}

NotificationBadgeCenter::Route NotificationBadgeCenter::parseUserInfo(const QVariantMap &userInfo)
{
    Route route;
    const QVariant scope = userInfo.value(QStringLiteral("scope"));
    // The exact type is required because toString() would also convert other values, such as a
    // number. An "app" scope wins over any session ID in the same map.
    if (scope.metaType() == QMetaType::fromType<QString>() && scope.toString() == u"app") {
        route.target = Route::Target::app;
        return route;
    }
    // The application posts "sessionID"; "sessionId" is taken when that is
    // absent.
    const QString key = userInfo.contains(QStringLiteral("sessionID"))
            ? QStringLiteral("sessionID")
            : QStringLiteral("sessionId");
    // The key is chosen by presence alone: a "sessionID" of the wrong type gives no route, even if
    // "sessionId" holds a usable string.
    const QVariant sessionID = userInfo.value(key);
    if (sessionID.metaType() != QMetaType::fromType<QString>())
        return route;
    // " s1 " routes to "s1", while a string of blanks leaves the target at none.
    const QString trimmed = sessionID.toString().trimmed();
    if (trimmed.isEmpty())
        return route;
    // An agent that is not a string is treated as absent; the session route still stands, and the
    // scope is parsed without it.
    std::optional<QString> agent;
    const QVariant agentValue = userInfo.value(QStringLiteral("agent"));
    if (agentValue.metaType() == QMetaType::fromType<QString>())
        agent = agentValue.toString();
    route.target = Route::Target::session;
    route.sessionID = trimmed;
    route.scope = SessionScope::parse(agent);
    return route;
}

} // namespace vantor::app
