#pragma once

#include "chat/model/ChatModelCollaborators.h"
#include "island/store/IslandMeetingControl.h"
#include "island/store/IslandMeetingRows.h"
#include "island/store/IslandSoundPlayer.h"
#include "island/store/IslandState.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonClient;
}

namespace vantor::platform {
class Defaults;
}

namespace vantor::island {

// The voice activity of a running call, as the island shows it. The voice
// calls' controller writes it; it lives here because the island is what
// draws it.
enum class ZopVoiceState { listening, thinking, speaking };

// The island's shared state: the session rows, the four island settings,
// the voice-call indicators, the agent maps used to label rows and the
// coalesced activity of running sessions. It owns no window; the island's
// controller and views read it, and it hands its sound cues to the sound
// player. Made once by the application; main thread only.
class IslandStateStore : public QObject, public IslandAgentSink, public IslandMeetingRows
{
    Q_OBJECT
    Q_PROPERTY(bool islandEnabled READ islandEnabled WRITE setIslandEnabled NOTIFY
                       islandEnabledChanged)
    Q_PROPERTY(bool soundMuted READ soundMuted WRITE setSoundMuted NOTIFY soundMutedChanged)
    Q_PROPERTY(bool hideCompletionNotifications READ hideCompletionNotifications WRITE
                       setHideCompletionNotifications NOTIFY hideCompletionNotificationsChanged)
    Q_PROPERTY(quint32 islandDisplayID READ islandDisplayID WRITE setIslandDisplayID NOTIFY
                       islandDisplayIDChanged)
    Q_PROPERTY(bool panelPinned READ panelPinned WRITE setPanelPinned NOTIFY panelPinnedChanged)
    // -1 while no voice state is known, else a ZopVoiceState value.
    Q_PROPERTY(int zopVoice READ zopVoiceValue NOTIFY zopVoiceChanged)
    Q_PROPERTY(double zopVoiceLevel READ zopVoiceLevel NOTIFY zopVoiceChanged)
    Q_PROPERTY(bool zopMicOff READ zopMicOff NOTIFY zopMicOffChanged)
    Q_PROPERTY(qint64 zopMicRestoredPulse READ zopMicRestoredPulse WRITE setZopMicRestoredPulse
                       NOTIFY zopMicRestoredPulseChanged)
    Q_PROPERTY(QString zopBloomText READ zopBloomTextValue NOTIFY zopBloomTextChanged)
    Q_PROPERTY(int workingCount READ workingCount NOTIFY stateChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY stateChanged)
    Q_PROPERTY(int partialCount READ partialCount NOTIFY stateChanged)
    Q_PROPERTY(int errorCount READ errorCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasPendingInteraction READ hasPendingInteraction NOTIFY pendingChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingChanged)
    Q_PROPERTY(bool focusModeExpanded READ focusModeExpanded WRITE setFocusModeExpanded NOTIFY
                       focusModeExpandedChanged)

public:
    static constexpr char enabledKey[] = "islandEnabled";
    static constexpr char soundMutedKey[] = "islandSoundMuted";
    static constexpr char hideCompletionNotificationsKey[] = "islandHideCompletionNotifications";
    static constexpr char displayIDKey[] = "islandDisplayID";
    // How long updates of a listed session are merged before they reach the rows.
    static constexpr qint64 flushDelayMs = 250;
    // Request ids of meeting control's prompt to record a detected meeting.
    static constexpr char meetingAutoStartPrefix[] = "meeting-autostart:";
    static constexpr char meetingAutoStartSessionID[] = "meeting-autostart";
    // Request ids of the decisions the application takes in windows of its
    // own (a consequential computer-use action), and the tool their cards
    // carry: the island only says that one waits and brings its window back.
    static constexpr char windowDecisionPrefix[] = "window-decision:";
    static constexpr char windowDecisionTool[] = "window-decision";

    // Reads the four settings from `defaults`. Cues go to `sounds` (none when
    // null); decisions go to an engine client on `enginePort`.
    explicit IslandStateStore(platform::Defaults &defaults,
                              platform::Clock &clock = platform::Clock::system(),
                              IslandSoundPlayer *sounds = nullptr, int enginePort = 0,
                              QObject *parent = nullptr);
    ~IslandStateStore() override;

    // ---- Rows
    const IslandState &state() const { return m_state; }
    // Notifies only when the value differs.
    void setState(const IslandState &state);
    int workingCount() const { return m_state.workingCount(); }
    int waitingCount() const { return m_state.waitingCount(); }
    int partialCount() const { return m_state.partialCount(); }
    int errorCount() const { return m_state.errorCount(); }

    // ---- Settings: a write of the stored value does nothing; any other is
    // kept and written to the settings file.
    bool islandEnabled() const { return m_islandEnabled; }
    void setIslandEnabled(bool enabled);
    bool soundMuted() const { return m_soundMuted; }
    void setSoundMuted(bool muted);
    bool hideCompletionNotifications() const { return m_hideCompletionNotifications; }
    void setHideCompletionNotifications(bool hide);
    quint32 islandDisplayID() const { return m_islandDisplayID; }
    void setIslandDisplayID(quint32 displayID);
    bool panelPinned() const { return m_panelPinned; }
    void setPanelPinned(bool pinned);
    // The island is on and not muted.
    bool shouldPlaySounds() const override { return m_islandEnabled && !m_soundMuted; }
    // The island is on and hides completion notifications.
    bool shouldHideCompletionNotifications() const override
    {
        return m_islandEnabled && m_hideCompletionNotifications;
    }

    // ---- Voice indicators (the voice controller)
    std::optional<ZopVoiceState> zopVoice() const { return m_zopVoice; }
    int zopVoiceValue() const { return m_zopVoice ? int(*m_zopVoice) : -1; }
    double zopVoiceLevel() const { return m_zopVoiceLevel; }
    // A given level is kept (clamped to 0...1, NaN reads 0); then the state.
    // Only a change notifies.
    void setZopVoice(std::optional<ZopVoiceState> voice, std::optional<double> level = {});
    bool zopMicOff() const { return m_zopMicOff; }
    const std::optional<QDateTime> &zopTaskPendingSince() const { return m_zopTaskPendingSince; }
    // The microphone flag; a pending task keeps the time its wait began.
    void setZopStatus(bool taskPending, bool micOff);
    // Level 0, microphone on, no pending task, no voice state; the bloom text
    // and the pulse stay.
    void clearZopVoice();
    const std::optional<QString> &zopBloomText() const { return m_zopBloomText; }
    QString zopBloomTextValue() const { return m_zopBloomText.value_or(QString()); }
    void setZopBloomText(const std::optional<QString> &text);
    qint64 zopMicRestoredPulse() const { return m_zopMicRestoredPulse; }
    void setZopMicRestoredPulse(qint64 pulse);

    // ---- Agent maps (the chat session model); only a different map notifies.
    QHash<QString, QString> agentDisplayNames() const override { return m_agentDisplayNames; }
    void setAgentDisplayNames(const QHash<QString, QString> &names) override;
    QHash<QString, DaemonChatViewModelTypes::AgentItem> agentItems() const override
    {
        return m_agentItems;
    }
    void setAgentItems(const QHash<QString, DaemonChatViewModelTypes::AgentItem> &items) override;

    // ---- Session inputs
    // An unlisted session gets its row at once (with the start cue); a
    // listed one's update merges into its queued one and reaches the row at
    // the next flush, 0.25 s after the first queued update.
    void updateActivity(const IslandActivityUpdate &update) override;
    // True for an unlisted session and for a finished one without a request.
    bool isNewOrFinishedSession(const QString &sessionID) const;
    // The finishing marks: only a real change drops the queued update; done
    // and partial of a working row play the done and needs-you cues. A row
    // whose request is still shown keeps it: its finish is held until the
    // request is resolved, so a turn that ends before its decision's reply
    // does not leave the row working. New activity drops a held finish.
    void markSessionDone(const QString &sessionID, const std::optional<QString> &preview,
                         const std::optional<QString> &agent,
                         const std::optional<QString> &kind) override;
    void markSessionStopped(const QString &sessionID, const QString &line) override;
    void markSessionPartial(const QString &sessionID, const std::optional<QString> &preview,
                            const QString &reason, const std::optional<QString> &agent,
                            const std::optional<QString> &kind) override;
    void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                           const std::optional<QString> &agent,
                           const std::optional<QString> &kind) override;
    // The engine was given up: every queued update goes, every working row
    // becomes an error row with `line`.
    void failWorkingSessions(const QString &line);
    // Moves a provisional session, and its queued update, to its real id.
    void renameSession(const QString &from, const QString &to,
                       const std::optional<QString> &title) override;
    void renameSession(const QString &oldID, const QString &newID, const QString &title,
                       const std::optional<QString> &agent) override;
    void setSuggestedReply(const QString &sessionID, const QString &text,
                           const std::optional<QString> &agent) override;
    void clearSuggestedReply(const QString &sessionID) override;
    // Removes a finished row (a user dismissing it).
    void removeFinishedSession(const QString &sessionID) override;
    // The row's name (and its queued update's) as the task list names the
    // session, whatever its state; nothing else of it changes.
    void retitleSession(const QString &sessionID, const QString &title);

    // ---- Pending requests: attached to the row, cleared when settled.
    void presentApproval(const IslandApprovalRequest &request) override;
    void presentInteraction(const IslandInteractionRequest &request) override;
    void resolveRequest(const QString &requestID) override;
    const std::optional<QString> &focusedRequestID() const { return m_focusedRequestID; }
    // Recomputes the focus: the focused request while it is live, else the
    // newest live one.
    void refreshFocusedRequest();
    // A row is live while its request is not dismissed.
    bool hasPendingInteraction() const;
    // The sessions whose undismissed requests wait, the focused one first.
    QStringList pendingSessionIDs() const;
    int pendingCount() const;
    // The focused live row; else the newest live one; none when none is live.
    std::optional<IslandSession> focusedSession() const;
    // Hides every pending request from the island; the rows keep them.
    void dismissAllPending();
    // Removes a finished row; a working or waiting one stays.
    void dismissSession(const QString &sessionID);
    const QSet<QString> &dismissedRequestIDs() const { return m_dismissedRequestIDs; }
    // When the last new request arrived (the distant past before any).
    const QDateTime &lastPendingArrivalAt() const { return m_lastPendingArrivalAt; }
    void setLastPendingArrivalAt(const QDateTime &at);
    // The user asked for every row while a request is live.
    bool focusModeExpanded() const { return m_focusModeExpanded; }
    void setFocusModeExpanded(bool expanded);

    // ---- Decisions, sent to the engine; the cards follow the in-flight set
    // and the error texts. A request being decided takes no second decision;
    // a failure stores `errorText` (already localized) and allows a retry.
    void decideApproval(const QString &requestID, const QString &decision, const QString &toolName,
                        const QString &errorText);
    void answerQuestion(const QString &requestID, const QString &action,
                        const QList<std::pair<QString, QStringList>> &answers,
                        const QString &errorText);
    const QSet<QString> &decisionsInFlight() const { return m_decisionsInFlight; }
    const QHash<QString, QString> &decisionErrors() const { return m_decisionErrors; }
    Q_INVOKABLE bool isDeciding(const QString &requestID) const
    {
        return m_decisionsInFlight.contains(requestID);
    }
    Q_INVOKABLE QString decisionError(const QString &requestID) const
    {
        return m_decisionErrors.value(requestID);
    }
    // Meeting control's auto-start prompt (none until meetings sets it).
    void setMeetingControl(IslandMeetingControl *control) { m_meetingControl = control; }
    // Where the cards of window decisions go ("show": bring the window
    // back), instead of the engine; none until the application sets it.
    void setWindowDecisions(
            std::function<void(const QString &requestID, const QString &decision)> decide)
    {
        m_windowDecisions = std::move(decide);
    }

    // Updates waiting for the next flush, by session id.
    const QHash<QString, IslandActivityUpdate> &pendingActivity() const
    {
        return m_pendingActivity;
    }
    bool isFlushScheduled() const { return m_flush.isActive(); }
    // The sessions whose finish waits for their request to be resolved.
    QStringList heldFinishSessions() const { return m_heldFinishes.keys(); }
    // Schedules the flush of the queued updates unless one is scheduled.
    void scheduleFlush();
    // The engine client decisions are sent through; never replaced.
    const std::shared_ptr<DaemonClient> &client() const { return m_client; }

Q_SIGNALS:
    void stateChanged();
    void islandEnabledChanged();
    void soundMutedChanged();
    void hideCompletionNotificationsChanged();
    void islandDisplayIDChanged();
    void panelPinnedChanged();
    void zopVoiceChanged();
    void zopMicOffChanged();
    void zopTaskPendingSinceChanged();
    void zopBloomTextChanged();
    void zopMicRestoredPulseChanged();
    void agentDisplayNamesChanged();
    void agentItemsChanged();
    void focusedRequestIDChanged();
    // Live rows may differ: the rows or the dismissed requests changed.
    void pendingChanged();
    void lastPendingArrivalAtChanged();
    void focusModeExpandedChanged();
    void decisionsChanged();

private:
    // Runs `change` on the rows and notifies when they changed.
    template<typename Change>
    auto changeState(Change change);
    void keepPendingPrompt(IslandState &state, const QString &sessionID) const;
    void writeBool(const char *key, bool value);
    void flush();
    void play(IslandSoundPlayer::Cue cue);
    void attach(const QString &sessionID, const QString &title,
                const IslandInteraction &interaction, const std::optional<QString> &agent,
                bool ownerIsAuthoritative, const std::optional<QString> &kind);
    void clearFocusModeWhenNothingIsLive();
    void settleMeetingAutoStart(const QString &requestID, const QString &decision);
    // Marks a decision in flight; false when one is in flight already.
    bool beginDecision(const QString &requestID);
    void endDecision(const QString &requestID, bool succeeded, const QString &errorText);

    platform::Defaults &m_defaults;
    platform::Clock &m_clock;
    IslandSoundPlayer *m_sounds = nullptr;
    IslandState m_state;
    bool m_islandEnabled = true;
    bool m_soundMuted = false;
    bool m_hideCompletionNotifications = true;
    quint32 m_islandDisplayID = 0;
    bool m_panelPinned = false;
    std::optional<ZopVoiceState> m_zopVoice;
    double m_zopVoiceLevel = 0;
    bool m_zopMicOff = false;
    std::optional<QDateTime> m_zopTaskPendingSince;
    qint64 m_zopMicRestoredPulse = 0;
    std::optional<QString> m_zopBloomText;
    QHash<QString, QString> m_agentDisplayNames;
    QHash<QString, DaemonChatViewModelTypes::AgentItem> m_agentItems;
    std::shared_ptr<DaemonClient> m_client;
    QHash<QString, IslandActivityUpdate> m_pendingActivity;
    platform::ScheduledCall m_flush;
    // A turn's end that arrived while its row still showed a request.
    struct HeldFinish
    {
        IslandSpriteState state = IslandSpriteState::done;
        std::optional<QString> line;
        QString reason;
        std::optional<QString> agent;
        std::optional<QString> kind;
        bool stopped = false;
    };
    QHash<QString, HeldFinish> m_heldFinishes;
    // Holds the finish when the row keeps a request; true when held.
    bool holdFinishWhileRequestShown(const QString &sessionID, HeldFinish finish);
    void applyHeldFinish(const QString &sessionID);
    std::optional<QString> m_focusedRequestID;
    QSet<QString> m_dismissedRequestIDs;
    QDateTime m_lastPendingArrivalAt {QDate(1, 1, 1), QTime(0, 0), Qt::UTC};
    bool m_focusModeExpanded = false;
    QSet<QString> m_decisionsInFlight;
    QHash<QString, QString> m_decisionErrors;
    IslandMeetingControl *m_meetingControl = nullptr;
    std::function<void(const QString &, const QString &)> m_windowDecisions;
};

} // namespace vantor::island
