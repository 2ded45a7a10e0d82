#include "app/settings/PermissionsSheetModel.h"

#include "engine/client/DaemonClient.h"
#include "platform/ClockSleep.h"

#include <QGuiApplication>
#include <QPointer>

namespace vantor::app {

PermissionsSheetModel::PermissionsSheetModel(QObject *parent)
    : PermissionsSheetModel({}, {}, platform::Clock::system(), parent)
{
    // One client for both calls: the sheet's own, not the root view's.
    auto client = std::make_shared<DaemonClient>();
    m_status = [client]() { return client->permissions(); };
    m_request = [client](QString permission) { return client->requestPermission(permission); };
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationBecameActive();
                });
    }
}

PermissionsSheetModel::PermissionsSheetModel(StatusCall status, RequestCall request,
                                             platform::Clock &clock, QObject *parent)
    : QObject(parent)
    , m_status(std::move(status))
    , m_request(std::move(request))
    , m_clock(clock)
{
}

template<typename T>
void PermissionsSheetModel::set(T &field, T value)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

bool PermissionsSheetModel::hintVisible() const
{
    return m_showScreenRecordingHint && m_screenRecording != u"granted"_qs;
}

bool PermissionsSheetModel::allGranted() const
{
    return m_screenRecording == u"granted"_qs && m_accessibility == u"granted"_qs;
}

QCoro::Task<> PermissionsSheetModel::probeStatus(int maxAttempts, quint64 task)
{
    QPointer<PermissionsSheetModel> self(this);
    platform::Clock &clock = m_clock;
    const StatusCall status = m_status;
    set(m_errorMessage, std::optional<QString>());
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        // Only the wait of a sheet on screen can be called off.
        if (!self || (task != 0 && task != m_shownTask))
            co_return;
        std::optional<PermissionsStatus> answer;
        try {
            QCoro::Task<PermissionsStatus> reading = status();
            answer = co_await reading;
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (answer) {
            set(m_screenRecording, answer->screenRecording);
            set(m_accessibility, answer->accessibility);
            if (m_screenRecording == u"granted"_qs)
                set(m_showScreenRecordingHint, false);
            co_return;
        }
        if (attempt == maxAttempts - 1)
            break;
        // A model that goes ends the pause at once, instead of keeping this
        // frame waiting for a retry that no one sees.
        platform::ClockSleep pausing(clock, retryPauseMs, this,
                                     platform::ClockSleep::EndsWithContext);
        co_await pausing;
    }
    if (!self || (task != 0 && task != m_shownTask))
        co_return;
    set(m_errorMessage,
        std::optional<QString>(qtTrId("Engine not reachable — start it first, then refresh")));
}

QCoro::Task<> PermissionsSheetModel::refresh()
{
    QPointer<PermissionsSheetModel> self(this);
    set(m_isProbing, true);
    QCoro::Task<> probing = probeStatus(refreshAttempts);
    co_await probing;
    if (self)
        set(m_isProbing, false);
}

QCoro::Task<> PermissionsSheetModel::waitForEngine()
{
    QPointer<PermissionsSheetModel> self(this);
    set(m_waitingForEngine, true);
    QCoro::Task<> probing = probeStatus(waitAttempts, m_shownTask);
    co_await probing;
    if (self)
        set(m_waitingForEngine, false);
}

QCoro::Task<> PermissionsSheetModel::requestPermission(QString permission)
{
    QPointer<PermissionsSheetModel> self(this);
    platform::Clock &clock = m_clock;
    const RequestCall request = m_request;
    set(m_errorMessage, std::optional<QString>());
    std::optional<PermissionResult> answer;
    for (int attempt = 0; attempt < requestTries; ++attempt) {
        try {
            QCoro::Task<PermissionResult> requesting = request(permission);
            answer = co_await requesting;
        } catch (const std::exception &) {
        }
        if (!self)
            co_return;
        if (answer)
            break;
        if (attempt < requestTries - 1) {
            platform::ClockSleep pausing(clock, retryPauseMs, this,
                                         platform::ClockSleep::EndsWithContext);
            co_await pausing;
            if (!self)
                co_return;
        }
    }
    if (!answer) {
        set(m_errorMessage,
            std::optional<QString>(qtTrId("Failed to request permission — engine not reachable")));
        co_return;
    }
    const bool screen = permission == u"screen_recording"_qs;
    if (answer->status == u"granted"_qs) {
        if (screen)
            set(m_screenRecording, u"granted"_qs);
        else if (permission == u"accessibility"_qs)
            set(m_accessibility, u"granted"_qs);
        co_return;
    }
    if (screen && answer->status == u"requires_settings"_qs) {
        set(m_showScreenRecordingHint, true);
        co_return;
    }
    platform::ClockSleep pausing(clock, followUpPauseMs, this,
                                 platform::ClockSleep::EndsWithContext);
    co_await pausing;
    if (!self)
        co_return;
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
    if (self && screen && m_screenRecording != u"granted"_qs)
        set(m_showScreenRecordingHint, true);
}

void PermissionsSheetModel::shown()
{
    ++m_shownTask;
    m_onScreen = true;
    waitForEngine();
}

void PermissionsSheetModel::hidden()
{
    ++m_shownTask;
    m_onScreen = false;
}

void PermissionsSheetModel::refreshStatus()
{
    refresh();
}

void PermissionsSheetModel::grant(const QString &permission)
{
    requestPermission(permission);
}

void PermissionsSheetModel::applicationBecameActive()
{
    // The sheet stays loaded after it closes: only a sheet on screen asks
    // the engine again.
    if (!m_onScreen || m_waitingForEngine || m_isProbing)
        return;
    refresh();
}

} // namespace vantor::app
