#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::voice {
enum class ZopCallState;
}
namespace vantor::island {
class IslandStateStore;
enum class ZopVoiceState;
} // namespace vantor::island

namespace vantor::app {

// What the sidebar's call indicator says about the call, first match wins:
// connecting, mic off, the voice activity (none counts as thinking), ending,
// and "Voice call active" while idle.
QString callStatusText(voice::ZopCallState phase, bool micOff,
                       std::optional<island::ZopVoiceState> voice);

// The sidebar's window onto the application-wide voice-call and meeting
// states for its rows, buttons and marks, with the sections' titles and
// icons. It reads the shared states and calls the shared controllers.
class SidebarSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // ZopCallState values: 0 idle, 1 starting, 2 onCall, 3 stopping.
    Q_PROPERTY(int callPhase READ callPhase NOTIFY voiceChanged)
    Q_PROPERTY(bool voiceEnabled READ voiceEnabled NOTIFY voiceChanged)
    Q_PROPERTY(bool micOff READ micOff NOTIFY voiceChanged)
    Q_PROPERTY(QString callTitle READ callTitle NOTIFY voiceChanged)
    Q_PROPERTY(QString callStatus READ callStatus NOTIFY voiceChanged)
    // -1 while no voice state is known, else a ZopVoiceState value
    // (0 listening, 1 thinking, 2 speaking).
    Q_PROPERTY(int zopVoice READ zopVoice NOTIFY voiceChanged)
    Q_PROPERTY(double zopVoiceLevel READ zopVoiceLevel NOTIFY voiceChanged)
    // MeetingController::Phase values: 0 error, 1 idle, 2 recording,
    // 3 sealing, 4 finalizing, 5 done.
    Q_PROPERTY(int meetingPhase READ meetingPhase NOTIFY meetingChanged)
    // Asked of the capability gate on every read.
    Q_PROPERTY(bool meetingCaptureAvailable READ meetingCaptureAvailable NOTIFY meetingChanged)

public:
    static SidebarSupport &shared();
    static SidebarSupport *create(QQmlEngine *, QJSEngine *);

    int callPhase() const;
    bool voiceEnabled() const;
    bool micOff() const;
    QString callTitle() const;
    QString callStatus() const;
    int zopVoice() const;
    double zopVoiceLevel() const;
    int meetingPhase() const;
    bool meetingCaptureAvailable() const;

    // The application's island store, whose voice activity the call mark
    // shows; none reads as no voice activity. Notifies the voice state.
    void setIslandStore(island::IslandStateStore *island);

    // Replaces the capability gate's answer (tests); an empty function
    // restores the gate. Notifies the meeting state.
    void setMeetingCaptureProbe(std::function<bool()> probe);

    // The voice button's click, by the phase at this moment: ends a starting
    // or running call, starts one while idle, does nothing while stopping.
    Q_INVOKABLE void voiceAction();
    // The meeting button's click: stops a recording (a start still pending
    // is cancelled instead), does nothing while sealing or finalizing, and
    // otherwise starts a recording when capture is available.
    Q_INVOKABLE void meetingAction();

    Q_INVOKABLE QString sectionTitle(int section) const;
    Q_INVOKABLE QString sectionIcon(int section) const;

Q_SIGNALS:
    void voiceChanged();
    void meetingChanged();

private:
    SidebarSupport();

    std::function<bool()> m_captureProbe;
    island::IslandStateStore *m_island = nullptr;
    QMetaObject::Connection m_islandVoice;
};

} // namespace vantor::app
