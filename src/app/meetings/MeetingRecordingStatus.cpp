/*
 * Turns the meeting controller's phase, audio-route activity and microphone warning into the
 * flags, texts and times that a QML panel binds to. Nothing is cached: the getters read the
 * controller when asked, and one shared changed() signal, forwarded from three controller signals,
 * tells the bindings to read again. The controller is held by a weak pointer, so once it is gone
 * the getters answer false, 0 or an empty text.
 */
#include "app/meetings/MeetingRecordingStatus.h"

#include "island/text/IslandPlainText.h"
#include "meeting/control/MeetingController.h"
#include "meeting/control/MeetingStatusTexts.h"

namespace vantor::app {

using meeting::MeetingAudioRouteActivity;
using meeting::MeetingController;
using meeting::MeetingMicrophoneWarning;

MeetingRecordingStatusModel::MeetingRecordingStatusModel(QObject *parent)
    : QObject(parent)
{
}

MeetingController *MeetingRecordingStatusModel::controller() const
{
    return m_controller.data();
}

void MeetingRecordingStatusModel::setController(MeetingController *controller)
{
    if (controller == m_controller)
        return;
    // Drops every connection from the old controller to this model, so that its later signals
    // cannot announce changes for the new one.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller) {
        // The braced list needs all three signals to have the same member type; a signal with
        // other parameters needs its own connect().
        for (auto signal :
             {&MeetingController::phaseChanged, &MeetingController::audioRouteActivityChanged,
              &MeetingController::microphoneWarningChanged})
            connect(controller, signal, this, &MeetingRecordingStatusModel::changed);
    }
    // Also emitted when the controller is set to null, so that the bindings fall back to their
    // empty values.
    Q_EMIT changed();
}

bool MeetingRecordingStatusModel::finalizing() const
{
    if (!m_controller)
        return false;
    const MeetingController::Phase phase = m_controller->phase();
    return phase == MeetingController::Phase::sealing
            || phase == MeetingController::Phase::finalizing;
}

qint64 MeetingRecordingStatusModel::startedAtMs() const
{
    const std::optional<QDateTime> started =
            m_controller ? m_controller->recordingStartedAt() : std::nullopt;
    return started ? started->toMSecsSinceEpoch() : 0;
}

// Measured against the clock at the moment of the call. No signal fires as time passes, so the
// view has to call again to make the count move.
QString MeetingRecordingStatusModel::elapsedText() const
{
    const std::optional<QDateTime> started =
            m_controller ? m_controller->recordingStartedAt() : std::nullopt;
    return started ? island::islandElapsedText(*started, QDateTime::currentDateTimeUtc())
                   : QString();
}

bool MeetingRecordingStatusModel::canStop() const
{
    return m_controller && m_controller->phase() == MeetingController::Phase::recording;
}

QString
MeetingRecordingStatusModel::routeKindOf(const std::optional<MeetingAudioRouteActivity> &activity)
{
    if (!activity)
        return {};
    switch (activity->kind) {
    case MeetingAudioRouteActivity::Kind::switching:
        return QStringLiteral("switching");
    case MeetingAudioRouteActivity::Kind::continued:
        return QStringLiteral("continued");
    case MeetingAudioRouteActivity::Kind::degraded:
        return QStringLiteral("degraded");
    }
    return {};
}

QString
MeetingRecordingStatusModel::routeTextOf(const std::optional<MeetingAudioRouteActivity> &activity)
{
    return activity ? meeting::meetingRouteActivityText(*activity) : QString();
}

QString
MeetingRecordingStatusModel::warningKindOf(const std::optional<MeetingMicrophoneWarning> &warning)
{
    if (!warning)
        return {};
    // Every kind other than lowSignal reads as noSignal, here and in warningTextOf(). A third kind
    // would need a branch in both, or its row would show the wrong name and text.
    return warning->kind == MeetingMicrophoneWarning::Kind::lowSignal ? QStringLiteral("lowSignal")
                                                                      : QStringLiteral("noSignal");
}

QString
MeetingRecordingStatusModel::warningTextOf(const std::optional<MeetingMicrophoneWarning> &warning)
{
    if (!warning)
        return {};
    return warning->kind == MeetingMicrophoneWarning::Kind::lowSignal
            ? meeting::meetingLowSignalWarningText(warning->deviceName)
            : meeting::meetingNoSignalWarningText(warning->deviceName);
}

QString MeetingRecordingStatusModel::routeKind() const
{
    return m_controller ? routeKindOf(m_controller->audioRouteActivity()) : QString();
}

QString MeetingRecordingStatusModel::routeText() const
{
    return m_controller ? routeTextOf(m_controller->audioRouteActivity()) : QString();
}

QString MeetingRecordingStatusModel::warningKind() const
{
    return m_controller ? warningKindOf(m_controller->microphoneWarning()) : QString();
}

QString MeetingRecordingStatusModel::warningText() const
{
    return m_controller ? warningTextOf(m_controller->microphoneWarning()) : QString();
}

void MeetingRecordingStatusModel::stop()
{
    if (m_controller)
        m_controller->requestMeetingStop();
}

} // namespace vantor::app
