#pragma once

#include "platform/MicrophoneAccess.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vantor::app {

// The microphone question in the application's own window, and the
// microphone's state for the Permissions pane and the call buttons. A call
// or a recording that first needs the microphone asks through it; the main
// window shows the question while `asking` is set and hands the answer back
// with answer(). Several waiting at once share one question.
class MicrophoneConsent : public QObject, public platform::MicrophoneConsentAsker
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "granted", "denied", "not_determined" or "restricted" (no microphone).
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    // The open question is a meeting recording's: the microphone and this
    // computer's sound.
    Q_PROPERTY(bool askingForMeeting READ askingForMeeting NOTIFY askingChanged)
    // Why a call cannot use the microphone and where to change that; empty
    // while it can or while the person was never asked.
    Q_PROPERTY(QString refusal READ refusal NOTIFY statusChanged)
    Q_PROPERTY(bool canOpenSoundSettings READ canOpenSoundSettings CONSTANT)

public:
    // Over the shared microphone access; the main window's coordinator
    // brings the window forward for the question.
    static MicrophoneConsent &shared();
    static MicrophoneConsent *create(QQmlEngine *, QJSEngine *);

    explicit MicrophoneConsent(platform::MicrophoneAccess &access,
                               std::function<void()> showWindow = {}, QObject *parent = nullptr);

    QString status() const;
    bool asking() const { return m_asking; }
    bool askingForMeeting() const { return m_asking && m_forMeeting; }
    QString refusal() const;
    bool canOpenSoundSettings() const { return m_access.hasPrivacySettings(); }

    QCoro::Task<bool> askMicrophoneConsent() override;
    QCoro::Task<bool> askMeetingRecordingConsent() override;

    // The question's answer; ignored while nothing is asked.
    Q_INVOKABLE void answer(bool granted);
    // The Permissions pane's switch: keeps the answer as if given to the
    // question (and answers a question that is open).
    Q_INVOKABLE void setAllowed(bool allowed);
    Q_INVOKABLE bool openSoundSettings();

Q_SIGNALS:
    void statusChanged();
    void askingChanged();
    void answered(bool granted);

private:
    platform::MicrophoneAccess &m_access;
    std::function<void()> m_showWindow;
    QCoro::Task<bool> ask(bool forMeeting);

    bool m_asking = false;
    bool m_forMeeting = false;
};

} // namespace vantor::app
