#pragma once

#include "chat/avatars/AvatarAgent.h"
#include "voice/call/ZopProtocol.h"
#include "voice/call/ZopUIState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::island {
class IslandStateStore;
}

namespace vantor::app {

// The rules of the voice-call pill of the home page and of a new task: what
// it reads, says and offers in each phase of a call.
struct DashboardVoiceCallPill
{
    enum class MicControl { none, toggle, paused };

    struct Inputs
    {
        voice::ZopCallState phase = voice::ZopCallState::idle;
        bool micOff = false;
        bool taskPending = false;
        bool bargeIn = true;
        std::optional<island::ZopVoiceState> voice;
        double level = 0;
        std::optional<QString> triggerLabel;
        // voiceCallCTATitle of the bound agent.
        QString callTitle;
        bool reduceMotion = false;
    };

    static QString statusText(const Inputs &in);
    // Only while idle, and only with a trigger label.
    static std::optional<QString> startHint(const Inputs &in);
    // Only while on a call.
    static std::optional<QString> inCallHint(const Inputs &in);
    // The hint shown under the pill in this phase.
    static std::optional<QString> hint(const Inputs &in);
    // Idle: the phone and the avatar; later phases: the voice sprite once a
    // voice state is known.
    static bool showsLeadingGlyph(const Inputs &in);
    static MicControl micControl(const Inputs &in);
    // The opacity of the blue glow, 0 for none.
    static double glowOpacity(const Inputs &in);
    // The pill takes clicks while idle (start) or starting (cancel).
    static bool tapActive(voice::ZopCallState phase);
};

// The pill's window onto the shared voice state for QML, with the clicks it
// forwards to the voice controller. Reads the state when asked; announces
// every change of it as one `changed`.
class DashboardVoiceCallPillModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // ZopCallState: 0 idle, 1 starting, 2 onCall, 3 stopping.
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    Q_PROPERTY(bool micOff READ micOff NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString hint READ hintText NOTIFY changed)
    Q_PROPERTY(bool showsLeadingGlyph READ showsLeadingGlyph NOTIFY changed)
    // -1 without a known voice state, else a ZopVoiceState value.
    Q_PROPERTY(int voice READ voice NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    // 0 none, 1 the microphone switch, 2 the paused-microphone mark.
    Q_PROPERTY(int micControl READ micControl NOTIFY changed)
    Q_PROPERTY(double glowOpacity READ glowOpacity NOTIFY changed)
    Q_PROPERTY(bool tapActive READ tapActive NOTIFY changed)
    // The avatar of the agent the call talks to, or of the placeholder
    // "Default" agent.
    Q_PROPERTY(vantor::AvatarAgent agent READ agent NOTIFY changed)

public:
    struct Requests
    {
        std::function<void()> startCall;
        std::function<void()> endCall;
        std::function<void(bool)> setMicOff;
    };

    // The island store the application's pills read the voice activity from.
    static void setSharedIslandStore(island::IslandStateStore *store);

    explicit DashboardVoiceCallPillModel(QObject *parent = nullptr);
    // `island` none: the shared one; requests not given go to the shared
    // voice controller.
    DashboardVoiceCallPillModel(voice::ZopUIState &ui, island::IslandStateStore *island,
                                Requests requests, QObject *parent = nullptr);

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    bool enabled() const { return m_ui.enabled(); }
    int phase() const { return int(m_ui.phase()); }
    bool micOff() const { return m_ui.micOff(); }
    DashboardVoiceCallPill::Inputs inputs() const;
    QString statusText() const { return DashboardVoiceCallPill::statusText(inputs()); }
    QString hintText() const { return DashboardVoiceCallPill::hint(inputs()).value_or(QString()); }
    bool showsLeadingGlyph() const { return DashboardVoiceCallPill::showsLeadingGlyph(inputs()); }
    int voice() const;
    double level() const;
    int micControl() const { return int(DashboardVoiceCallPill::micControl(inputs())); }
    double glowOpacity() const { return DashboardVoiceCallPill::glowOpacity(inputs()); }
    bool tapActive() const { return DashboardVoiceCallPill::tapActive(m_ui.phase()); }
    AvatarAgent agent() const;

    // By the phase at the moment of the click: starting ends the call being
    // set up, idle starts one, any other phase does nothing.
    Q_INVOKABLE void handleTap();
    Q_INVOKABLE void toggleMic();
    Q_INVOKABLE void endCall();

Q_SIGNALS:
    void changed();

private:
    island::IslandStateStore *island() const;
    void follow(island::IslandStateStore *island);

    voice::ZopUIState &m_ui;
    QPointer<island::IslandStateStore> m_island;
    bool m_ownIsland = false;
    Requests m_requests;
    bool m_reduceMotion = false;
    QMetaObject::Connection m_islandConnection;
};

} // namespace vantor::app
