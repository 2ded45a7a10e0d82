#include "platform/MicrophoneAccess.h"

#include "platform/AudioDevices.h"

#include <QProcess>
#include <QStandardPaths>

namespace vantor::platform {

MicrophoneAccess &MicrophoneAccess::shared()
{
    static auto *access = [] {
        auto *made = new MicrophoneAccess(Defaults::standard());
        // A microphone plugged in or taken away changes "restricted".
        AudioDeviceService &audio = AudioDeviceService::shared();
        QObject::connect(&audio, &AudioDeviceService::devicesChanged, made,
                         &MicrophoneAccess::authorizationChanged, Qt::QueuedConnection);
        QObject::connect(&audio, &AudioDeviceService::connectedChanged, made,
                         &MicrophoneAccess::authorizationChanged, Qt::QueuedConnection);
        return made;
    }();
    return *access;
}

MicrophoneAccess::MicrophoneAccess(Defaults &defaults, Seams seams, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_seams(std::move(seams))
{
    if (!m_seams.hasInputSource) {
        m_seams.hasInputSource = [] { return hasInputSource(AudioDeviceService::shared()); };
    }
    if (!m_seams.launch) {
        m_seams.launch = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
    if (!m_seams.findProgram)
        m_seams.findProgram = [](const QString &name) {
            return QStandardPaths::findExecutable(name);
        };
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(consentKey))
            Q_EMIT authorizationChanged();
    });
}

std::optional<bool> MicrophoneAccess::hasInputSource(const AudioDeviceService &audio)
{
    if (!audio.isConnected())
        return std::nullopt;
    // The service's inputs never include a sink's monitor.
    return !audio.devices(AudioScope::input).isEmpty();
}

MicrophoneAuthorization MicrophoneAccess::authorization() const
{
    if (m_seams.hasInputSource() == false)
        return MicrophoneAuthorization::restricted;
    const QString consent = m_defaults.value(QString::fromLatin1(consentKey)).toString();
    if (consent == u"granted")
        return MicrophoneAuthorization::authorized;
    if (consent == u"denied")
        return MicrophoneAuthorization::denied;
    return MicrophoneAuthorization::notDetermined;
}

void MicrophoneAccess::setConsent(bool granted)
{
    m_defaults.setValue(QString::fromLatin1(consentKey),
                        granted ? QStringLiteral("granted") : QStringLiteral("denied"));
    // On disk at once: an answer lost with the process would be asked again.
    m_defaults.sync();
}

QCoro::Task<bool> MicrophoneAccess::requestAccess()
{
    const MicrophoneAuthorization current = authorization();
    if (current != MicrophoneAuthorization::notDetermined)
        co_return current == MicrophoneAuthorization::authorized;
    if (!m_asker)
        co_return false;
    const QPointer<MicrophoneAccess> self(this);
    const bool granted = co_await m_asker->askMicrophoneConsent();
    if (self)
        setConsent(granted);
    co_return granted;
}

QCoro::Task<bool> MicrophoneAccess::requestMeetingRecordingAccess()
{
    const MicrophoneAuthorization current = authorization();
    if (current == MicrophoneAuthorization::denied
        || current == MicrophoneAuthorization::restricted)
        co_return false;
    const QString meetingKey = QString::fromLatin1(meetingConsentKey);
    if (current == MicrophoneAuthorization::authorized
        && m_defaults.value(meetingKey).toString() == u"granted")
        co_return true;
    if (!m_asker)
        co_return false;
    const QPointer<MicrophoneAccess> self(this);
    const bool granted = co_await m_asker->askMeetingRecordingConsent();
    if (!self)
        co_return granted;
    if (granted) {
        allowMeetingRecording();
    } else if (authorization() == MicrophoneAuthorization::notDetermined) {
        setConsent(false);
    }
    co_return granted;
}

void MicrophoneAccess::allowMeetingRecording()
{
    m_defaults.setValue(QString::fromLatin1(meetingConsentKey), QStringLiteral("granted"));
    setConsent(true);
}

bool MicrophoneAccess::hasPrivacySettings() const
{
    return !m_seams.findProgram(QStringLiteral("gnome-control-center")).isEmpty()
            || !m_seams.findProgram(QStringLiteral("pavucontrol")).isEmpty();
}

bool MicrophoneAccess::openPrivacySettings()
{
    const QString gnome = m_seams.findProgram(QStringLiteral("gnome-control-center"));
    if (!gnome.isEmpty())
        return m_seams.launch(gnome, {QStringLiteral("sound")});
    const QString pavucontrol = m_seams.findProgram(QStringLiteral("pavucontrol"));
    if (!pavucontrol.isEmpty())
        return m_seams.launch(pavucontrol, {});
    return false;
}

} // namespace vantor::platform
