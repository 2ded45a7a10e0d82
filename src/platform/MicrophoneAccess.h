#pragma once

#include "platform/Defaults.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantor::platform {

class AudioDeviceService;

// Whether the application may record the microphone.
enum class MicrophoneAuthorization {
    // The user was never asked.
    notDetermined,
    authorized,
    denied,
    // The sound server offers no microphone at all.
    restricted,
};

// Asks the user, in the application's own window, whether it may use the
// microphone. The application implements it.
class MicrophoneConsentAsker
{
public:
    virtual ~MicrophoneConsentAsker() = default;
    virtual QCoro::Task<bool> askMicrophoneConsent() = 0;
    // Before the first meeting recording: whether it may record the
    // microphone and the sound this computer plays. The microphone question
    // where the asker words no other.
    virtual QCoro::Task<bool> askMeetingRecordingConsent() { return askMicrophoneConsent(); }
};

// Microphone access on a desktop without a system prompt: the user's answer
// is the application's own consent, kept in the defaults; a sound server
// that lists no input source other than a monitor makes access "restricted".
class MicrophoneAccess : public QObject
{
    Q_OBJECT

public:
    // "granted" or "denied"; absent while the user was never asked.
    static constexpr char consentKey[] = "microphoneConsent";
    // "granted" once the person allowed meetings to record the microphone
    // and this computer's sound; absent while never allowed.
    static constexpr char meetingConsentKey[] = "meetingRecordingConsent";

    struct Seams
    {
        // Whether the sound server lists a microphone; none while it cannot
        // tell (not connected). The shared audio device service by default.
        std::function<std::optional<bool>()> hasInputSource;
        // Starts a program detached; the desktop's by default.
        std::function<bool(const QString &program, const QStringList &arguments)> launch;
        // Finds a program on the search path.
        std::function<QString(const QString &name)> findProgram;
    };

    static MicrophoneAccess &shared();

    // Whether `audio` lists an input that is not a monitor; none while it is
    // not connected.
    static std::optional<bool> hasInputSource(const AudioDeviceService &audio);

    explicit MicrophoneAccess(Defaults &defaults, Seams seams = {}, QObject *parent = nullptr);

    MicrophoneAuthorization authorization() const;
    // Asks through the asker when the user was never asked, keeps the answer
    // and gives it; without an asker the answer is no and nothing is kept.
    // Otherwise gives whether access is authorized, without asking.
    QCoro::Task<bool> requestAccess();
    void setAsker(MicrophoneConsentAsker *asker) { m_asker = asker; }
    // Before a meeting recording: true without asking once the person
    // allowed meetings and the microphone is authorized; false without asking
    // while the microphone is denied or missing. Otherwise the meeting
    // question is asked: yes allows both the microphone and meetings and is
    // kept; no keeps a microphone refusal only where the microphone had never
    // been answered (a call's yes stays), so the next recording asks again.
    QCoro::Task<bool> requestMeetingRecordingAccess();
    // The meeting question's yes, kept: meetings and the microphone allowed.
    void allowMeetingRecording();
    void setConsent(bool granted);

    // Opens the desktop's sound settings ("gnome-control-center sound", else
    // "pavucontrol"); false when neither exists.
    bool openPrivacySettings();
    // Whether openPrivacySettings has a program to open.
    bool hasPrivacySettings() const;

Q_SIGNALS:
    // The stored answer changed, or the sound server's inputs did (the
    // shared access follows the shared audio device service).
    void authorizationChanged();

private:
    Defaults &m_defaults;
    Seams m_seams;
    MicrophoneConsentAsker *m_asker = nullptr;
};

} // namespace vantor::platform
