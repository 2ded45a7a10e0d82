/*
 * Turns a request for the microphone into a question that QML shows, and suspends the requesting
 * coroutine until the answer arrives. The asking flag is the shared state: it drives the window,
 * lets later requests join the open question, and makes stray answers count for nothing. Status
 * and refusal texts are derived from the microphone access on each read and are refreshed by its
 * change signal.
 */
#include "app/shell/MicrophoneConsent.h"

#include "app/shell/WindowCoordination.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlEngine>

namespace vantor::app {

using platform::MicrophoneAuthorization;

MicrophoneConsent &MicrophoneConsent::shared()
{
    // Allocated once and not deleted, so no destructor runs during static teardown at exit.
    static auto *consent = new MicrophoneConsent(platform::MicrophoneAccess::shared(), [] {
        MainWindowCoordinator::shared().showMainWindow();
    });
    return *consent;
}

MicrophoneConsent *MicrophoneConsent::create(QQmlEngine *, QJSEngine *)
{
    MicrophoneConsent *instance = &shared();
    // Without this the QML engine would own the object its factory returned and delete it along
    // with itself, though C++ callers still hold the shared reference.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

MicrophoneConsent::MicrophoneConsent(platform::MicrophoneAccess &access,
                                     std::function<void()> showWindow, QObject *parent)
    : QObject(parent)
    , m_access(access)
    , m_showWindow(std::move(showWindow))
{
    connect(&m_access, &platform::MicrophoneAccess::authorizationChanged, this,
            &MicrophoneConsent::statusChanged);
}

QString MicrophoneConsent::status() const
{
    switch (m_access.authorization()) {
    case MicrophoneAuthorization::authorized:
        return QStringLiteral("granted");
    case MicrophoneAuthorization::denied:
        return QStringLiteral("denied");
    case MicrophoneAuthorization::restricted:
        return QStringLiteral("restricted");
    case MicrophoneAuthorization::notDetermined:
        break;
    }
    return QStringLiteral("not_determined");
}

QString MicrophoneConsent::refusal() const
{
    // Only a settled refusal has a text; a person who was never asked gets an empty one.
    switch (m_access.authorization()) {
    case MicrophoneAuthorization::denied:
        return qtTrId("zop.mic.refusal.denied");
    case MicrophoneAuthorization::restricted:
        return qtTrId("zop.mic.refusal.missing");
    case MicrophoneAuthorization::authorized:
    case MicrophoneAuthorization::notDetermined:
        break;
    }
    return {};
}

QCoro::Task<bool> MicrophoneConsent::askMicrophoneConsent()
{
    return ask(false);
}

QCoro::Task<bool> MicrophoneConsent::askMeetingRecordingConsent()
{
    return ask(true);
}

QCoro::Task<bool> MicrophoneConsent::ask(bool forMeeting)
{
    // A question already open is shared, in its own words.
    if (!m_asking) {
        m_asking = true;
        // Set before the signal, because askingForMeeting is read again when askingChanged fires.
        m_forMeeting = forMeeting;
        Q_EMIT askingChanged();
        if (m_showWindow)
            m_showWindow();
    }
    // Each caller waits on the same signal, so one answer resumes them all with the same value.
    const bool granted = co_await qCoro(this, &MicrophoneConsent::answered);
    co_return granted;
}

void MicrophoneConsent::answer(bool granted)
{
    if (!m_asking)
        return;
    // Cleared before answered() goes out, so a second answer is ignored and code resumed by the
    // signal can open a fresh question.
    m_asking = false;
    Q_EMIT askingChanged();
    // The access keeps the answer when the question's task resumes.
    Q_EMIT answered(granted);
}

void MicrophoneConsent::setAllowed(bool allowed)
{
    if (m_asking) {
        answer(allowed);
        return;
    }
    // No task is waiting to pass the answer on here, so it is stored directly.
    m_access.setConsent(allowed);
}

bool MicrophoneConsent::openSoundSettings()
{
    return m_access.openPrivacySettings();
}

} // namespace vantor::app
