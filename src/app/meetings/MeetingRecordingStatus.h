#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::meeting {
class MeetingController;
struct MeetingAudioRouteActivity;
struct MeetingMicrophoneWarning;
} // namespace vantor::meeting

namespace vantor::app {

// What the recording status panel shows of the meeting controller: the
// header's state and stop button, the last audio-route change, the
// microphone warning; and its two actions. Main thread only.
class MeetingRecordingStatusModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("meeting/control/MeetingController.h")
    Q_PROPERTY(vantor::meeting::MeetingController *controller READ controller WRITE setController
                       NOTIFY changed)
    // Sealing or finalizing: the header reads the finalizing text.
    Q_PROPERTY(bool finalizing READ finalizing NOTIFY changed)
    // Only while recording.
    Q_PROPERTY(bool canStop READ canStop NOTIFY changed)
    // "", "switching", "continued" or "degraded".
    Q_PROPERTY(QString routeKind READ routeKind NOTIFY changed)
    Q_PROPERTY(QString routeText READ routeText NOTIFY changed)
    // "", "noSignal" or "lowSignal".
    Q_PROPERTY(QString warningKind READ warningKind NOTIFY changed)
    Q_PROPERTY(QString warningText READ warningText NOTIFY changed)
    // When the recording began (milliseconds since the epoch); 0 outside one.
    Q_PROPERTY(qint64 startedAtMs READ startedAtMs NOTIFY changed)

public:
    explicit MeetingRecordingStatusModel(QObject *parent = nullptr);

    meeting::MeetingController *controller() const;
    void setController(meeting::MeetingController *controller);
    bool finalizing() const;
    bool canStop() const;
    QString routeKind() const;
    QString routeText() const;
    QString warningKind() const;
    QString warningText() const;
    qint64 startedAtMs() const;
    // How long the recording has run, "00:28", as the island counts it;
    // empty outside a recording.
    Q_INVOKABLE QString elapsedText() const;

    // A start still under way is cancelled; otherwise the lifecycle is asked
    // for an explicit stop.
    Q_INVOKABLE void stop();

    // The rows' kinds and texts for a route report and a warning.
    static QString routeKindOf(const std::optional<meeting::MeetingAudioRouteActivity> &activity);
    static QString routeTextOf(const std::optional<meeting::MeetingAudioRouteActivity> &activity);
    static QString warningKindOf(const std::optional<meeting::MeetingMicrophoneWarning> &warning);
    static QString warningTextOf(const std::optional<meeting::MeetingMicrophoneWarning> &warning);

Q_SIGNALS:
    void changed();

private:
    QPointer<meeting::MeetingController> m_controller;
};

} // namespace vantor::app
