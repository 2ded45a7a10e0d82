#pragma once

#include "engine/records/EngineControlRecords.h"
#include "platform/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::app {

// The state of the first-run permissions sheet: the engine's screen
// recording and accessibility permissions as the engine reports them, the
// wait for the engine, the requests with their retries and the hint towards
// the desktop's privacy settings. Every status comes from the engine; the
// model never reads the system's own state. Tasks that outlive the sheet
// find the model gone and write nothing.
class PermissionsSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString screenRecording READ screenRecording NOTIFY changed)
    Q_PROPERTY(QString accessibility READ accessibility NOTIFY changed)
    Q_PROPERTY(bool isProbing READ isProbing NOTIFY changed)
    Q_PROPERTY(bool waitingForEngine READ waitingForEngine NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY changed)
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY changed)
    Q_PROPERTY(bool allGranted READ allGranted NOTIFY changed)

public:
    using StatusCall = std::function<QCoro::Task<PermissionsStatus>()>;
    using RequestCall = std::function<QCoro::Task<PermissionResult>(QString)>;

    static constexpr int waitAttempts = 15;
    static constexpr int refreshAttempts = 3;
    static constexpr int requestTries = 3;
    static constexpr qint64 retryPauseMs = 1000;
    static constexpr qint64 followUpPauseMs = 3000;

    // For QML: the engine's permission routes on a client of its own, the
    // system clock, and a refresh whenever the application becomes active.
    explicit PermissionsSheetModel(QObject *parent = nullptr);
    PermissionsSheetModel(StatusCall status, RequestCall request, platform::Clock &clock,
                          QObject *parent = nullptr);

    QString screenRecording() const { return m_screenRecording; }
    QString accessibility() const { return m_accessibility; }
    bool isProbing() const { return m_isProbing; }
    bool waitingForEngine() const { return m_waitingForEngine; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    bool showScreenRecordingHint() const { return m_showScreenRecordingHint; }
    bool hintVisible() const;
    bool allGranted() const;

    QCoro::Task<> probeStatus(int maxAttempts, quint64 task = 0);
    QCoro::Task<> refresh();
    QCoro::Task<> waitForEngine();
    QCoro::Task<> requestPermission(QString permission);

    // The sheet: shown (the wait starts), hidden (the wait stops before its
    // next attempt), its buttons, and the application becoming active
    // (a refresh, only while the sheet is shown).
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();
    Q_INVOKABLE void refreshStatus();
    Q_INVOKABLE void grant(const QString &permission);
    void applicationBecameActive();

Q_SIGNALS:
    void changed();

private:
    template<typename T>
    void set(T &field, T value);

    StatusCall m_status;
    RequestCall m_request;
    platform::Clock &m_clock;
    QString m_screenRecording = u"unknown"_qs;
    QString m_accessibility = u"unknown"_qs;
    bool m_isProbing = false;
    bool m_waitingForEngine = false;
    std::optional<QString> m_errorMessage;
    bool m_showScreenRecordingHint = false;
    // The wait started when the sheet came on screen runs while its number
    // is the current one.
    quint64 m_shownTask = 0;
    // Between shown() and hidden().
    bool m_onScreen = false;
};

} // namespace vantor::app
