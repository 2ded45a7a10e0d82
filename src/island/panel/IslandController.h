#pragma once

#include "island/panel/IslandListPresentation.h"
#include "island/panel/IslandNavigation.h"
#include "island/panel/IslandPresence.h"
#include "island/panel/IslandScreens.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::island {

class IslandStateStore;

// The window layer of the island: one frameless, non-activating panel that
// stays above other windows on every desktop. Only the controller sets its
// frame; outside the island's shape it lets the pointer through.
class IslandPanelSurface
{
public:
    virtual ~IslandPanelSurface() = default;
    // In the window system's space.
    virtual QRect frame() const = 0;
    virtual void setFrame(const QRect &frame) = 0;
    virtual bool isVisible() const = 0;
    // Shows it without activating it or taking focus.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual bool passesInputThrough() const = 0;
    virtual void setPassesInputThrough(bool passThrough) = 0;
    // Where the window takes the pointer, in its own coordinates: the
    // island's shape; the margins around it let everything through.
    virtual void setInputShape(const QList<QRect> &rects) { Q_UNUSED(rects) }
    // The collapsed island's strip at the top of its screen (the window
    // system's space), which other windows keep clear of, so that a
    // maximised window's title is not under it; empty: none.
    virtual void reserveTopBand(const QRect &band) { Q_UNUSED(band) }
};

// What the island needs of the voice call: whether one is starting, on or
// stopping, the shortcut that toggles the microphone, and the switch itself.
// The voice controller implements it; the island includes nothing of voice.
class IslandVoiceCall
{
public:
    virtual ~IslandVoiceCall() = default;
    // The call's phase is not idle.
    virtual bool isCallActive() const = 0;
    // The trigger as the person presses it ("Double-tap right Alt"), if any.
    virtual std::optional<QString> triggerLabel() const { return std::nullopt; }
    virtual void setMicOff(bool off) { Q_UNUSED(off) }
    // The voice feature is switched on and this copy owns it.
    virtual bool isEnabled() const { return false; }
    virtual IslandCallPhase phase() const
    {
        return isCallActive() ? IslandCallPhase::onCall : IslandCallPhase::idle;
    }
    // The user may talk over the agent.
    virtual bool bargeIn() const { return true; }
    // "Talk to <agent>" for the agent a new call talks to.
    virtual QString callTitle() const { return {}; }
    // Both act only when the call's state allows it.
    virtual void requestStartCall() { }
    virtual void requestEndCall() { }
    // `changed` runs whenever one of the answers above may differ.
    virtual void observeChanges(std::function<void()> changed) { Q_UNUSED(changed) }
};

class IslandMeetingControl;
class IslandRowModel;

// The owner of the island panel: it creates the panel when the island is
// enabled, places it on its screen, drives the presence machine from the
// store, the pointer and its four timers, and lets clicks away from the
// island dismiss what waits. Main thread only.
class IslandController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("island/rows/IslandRowModel.h")
    Q_PROPERTY(bool panelMounted READ panelMounted NOTIFY renderChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY renderChanged)
    Q_PROPERTY(bool hasNotch READ hasNotch NOTIFY notchLayoutChanged)
    Q_PROPERTY(double notchWidth READ notchWidth NOTIFY notchLayoutChanged)
    Q_PROPERTY(double bandHeight READ bandHeight NOTIFY notchLayoutChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY presenceChanged)
    // What the view draws, rebuilt on every change of the store.
    Q_PROPERTY(QString pillStatusText READ pillStatusText NOTIFY contentChanged)
    Q_PROPERTY(int activeSessionCount READ activeSessionCount NOTIFY contentChanged)
    Q_PROPERTY(QString spriteState READ spriteState NOTIFY contentChanged)
    Q_PROPERTY(int spriteVariant READ spriteVariant NOTIFY contentChanged)
    Q_PROPERTY(bool spriteIdle READ spriteIdle NOTIFY contentChanged)
    Q_PROPERTY(bool focusMode READ focusMode NOTIFY contentChanged)
    Q_PROPERTY(bool showsStartMeeting READ showsStartMeeting NOTIFY contentChanged)
    Q_PROPERTY(bool hasLiveActivity READ hasLiveActivity NOTIFY contentChanged)
    // The listed rows, keyed by session id.
    Q_PROPERTY(vantor::island::IslandRowModel *rowModel READ rowModelPointer CONSTANT)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY contentChanged)
    // The rows' measured height, kept while the panel is collapsed.
    Q_PROPERTY(double rowsContentHeight READ rowsContentHeight WRITE setRowsContentHeight NOTIFY
                       rowsContentHeightChanged)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY rowsContentHeightChanged)
    Q_PROPERTY(bool voiceEnabled READ voiceEnabled NOTIFY contentChanged)
    Q_PROPERTY(bool voiceCallActive READ voiceCallActive NOTIFY contentChanged)
    // An IslandListPresentation::VoiceRegionContent value.
    Q_PROPERTY(int voiceRegion READ voiceRegion NOTIFY contentChanged)
    Q_PROPERTY(QString voiceStatusText READ voiceStatusText NOTIFY contentChanged)
    // An IslandListPresentation::MicSlot value.
    Q_PROPERTY(int micSlot READ micSlot NOTIFY contentChanged)
    Q_PROPERTY(QString startCallTitle READ startCallTitle NOTIFY contentChanged)

public:
    static constexpr int revealMs = 40;
    static constexpr int hoverPollMs = 150;
    // A click this soon after a request arrived never dismisses it.
    static constexpr int clickAwayGuardMs = 400;
    static constexpr double defaultExpandedHeight = 220;

    struct Environment
    {
        platform::Clock *clock = nullptr;
        // The screens; none: the application's.
        IslandScreenSource *screens = nullptr;
        // Makes the panel; none: the island never shows a window.
        std::function<std::unique_ptr<IslandPanelSurface>(IslandController &)> makePanel;
        // The pointer's global position; none: QCursor::pos().
        std::function<QPoint()> pointer;
        IslandVoiceCall *voice = nullptr;
        IslandMeetingControl *meeting = nullptr;
        IslandNavigation *navigation = nullptr;
        // Watches the pointer everywhere (the application's own events and
        // the desktop's); off in tests, which move the pointer themselves.
        bool monitorPointer = false;
    };

    explicit IslandController(IslandStateStore &store, QObject *parent = nullptr);
    IslandController(IslandStateStore &store, Environment environment, QObject *parent = nullptr);
    ~IslandController() override;

    // Arms the observation of the store: every change refreshes the island.
    // A second call does nothing.
    void startObserving();
    // Brings the panel in line with the store.
    void reconcile() { refresh(); }
    void refresh();
    // Hides the panel and resets the island to collapsed.
    void hidePanel();
    // The screen layout changed: the island follows its screen.
    void screenParamsChanged();
    // "reconcile" and "screenParamsChanged", in call order (what launch asked).
    const QStringList &recordedCalls() const { return m_calls; }

    // ---- Presence driver
    void perform(const IslandPresence::Effects &effects);
    // Re-tests the pointer and feeds the presence.
    Q_INVOKABLE void updatePointer();
    // In the window system's space; one rectangle while a panel exists.
    QList<QRect> hitRects() const;
    bool isPointerInside(const QPoint &point) const;
    // A mouse button went down anywhere: a click away from the island
    // dismisses what waits.
    void handleMouseDown();
    Q_INVOKABLE void togglePin();
    // Closes an idle island at once before the main window comes forward.
    Q_INVOKABLE void collapseForNavigation();
    // The pointer asked to open the pill (a tap on it).
    Q_INVOKABLE void expandFromPill();
    // The dismiss button: hides every pending request and closes.
    Q_INVOKABLE void dismissPending();
    // The expanded content's measured height: 0 and less are ignored, more
    // than the panel's room is kept as the room.
    Q_INVOKABLE void setExpandedHeight(double height);

    // ---- The root view's actions
    // Removes a finished row and shows its session in the main window.
    Q_INVOKABLE void openSession(const QString &sessionID);
    Q_INVOKABLE void acceptSuggestion(const QString &sessionID, const QString &reply,
                                      const QString &agentName);
    Q_INVOKABLE void openHome();
    Q_INVOKABLE void startNewTask();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void showAllWhilePending();
    // The approval card's buttons: "allow", "deny" or "always_allow".
    Q_INVOKABLE void decide(const QString &requestID, const QString &decision,
                            const QString &toolName);
    Q_INVOKABLE void skipQuestion(const QString &requestID);
    // An option of an inline question; `label` is the option's full label.
    Q_INVOKABLE void answerQuestion(const QString &requestID, const QString &questionID,
                                    const QString &label);
    // A tap on a row's header: the session, the meetings page, the meeting
    // jobs or nothing, by the row.
    Q_INVOKABLE void openRowHeader(const QString &sessionID);
    // The meeting jobs are on the meetings page.
    Q_INVOKABLE void openMeetingJobs() { openMeetings(); }
    Q_INVOKABLE void startCall();
    Q_INVOKABLE void endCall();
    // The live meeting timer's text for a start in ms since the epoch.
    Q_INVOKABLE QString elapsedText(qint64 startedAtMs) const;
    // The meetings page (its jobs are on it too).
    Q_INVOKABLE void openMeetings();
    Q_INVOKABLE void startMeeting();
    Q_INVOKABLE void stopMeeting();
    Q_INVOKABLE void keepMeetingRecording();
    // The bloom line under the notch switches the call's microphone over.
    Q_INVOKABLE void toggleMicOff();

    // ---- What the view shows
    QString pillStatusText() const;
    int activeSessionCount() const;
    QString spriteState() const;
    int spriteVariant() const;
    bool spriteIdle() const;
    bool focusMode() const;
    // The header offers to record: no meeting is live, this computer can
    // record one, and no finished recording is still being released.
    bool showsStartMeeting() const;
    // A voice call, or a row that is the live meeting's.
    bool hasLiveActivity() const;
    IslandRowModel &rowModel() const { return *m_rowModel; }
    IslandRowModel *rowModelPointer() const { return m_rowModel.get(); }
    QString summaryText() const;
    double rowsContentHeight() const { return m_rowsContentHeight; }
    void setRowsContentHeight(double height);
    double listHeight() const { return IslandListPresentation::listHeight(m_rowsContentHeight); }
    bool voiceEnabled() const;
    bool voiceCallActive() const;
    // A pending request the person cannot see in the main window.
    bool pendingNeedsTheIsland() const;
    int voiceRegion() const;
    QString voiceStatusText() const;
    int micSlot() const;
    QString startCallTitle() const;
    // A click this soon after a request arrived lands on what the panel
    // showed before it: the decision buttons ignore it.
    bool isWithinArrivalGuard() const;
    // Rebuilds the listed rows from the store.
    void rebuildRows();

    // ---- State, for the views and tests
    const IslandPresence &presence() const { return m_presence; }
    bool isOpen() const { return m_presence.isOpen(); }
    bool panelMounted() const { return m_panelMounted; }
    bool panelVisible() const { return m_panelVisible; }
    double expandedHeight() const { return m_lastExpandedHeight; }
    const std::optional<IslandNotchLayout> &currentNotchLayout() const { return m_notchLayout; }
    bool hasNotch() const { return m_notchLayout.has_value(); }
    double notchWidth() const { return m_notchLayout ? m_notchLayout->notchWidth : 0; }
    double bandHeight() const { return m_notchLayout ? m_notchLayout->height : 0; }
    std::optional<quint32> currentScreenID() const { return m_currentScreenID; }
    std::optional<quint32> lockedScreenID() const { return m_lockedScreenID; }
    IslandPanelSurface *panel() const { return m_panel.get(); }
    // The timers running now (grace, shrink, reveal, hover poll).
    int liveTimers() const;
    // How often the frame was set (an unchanged frame sets nothing).
    int frameWrites() const { return m_frameWrites; }
    std::optional<IslandScreen> targetScreen() const;
    IslandStateStore &store() const { return m_store; }

Q_SIGNALS:
    void renderChanged();
    void notchLayoutChanged();
    void presenceChanged();
    void contentChanged();
    void rowsContentHeightChanged();

private:
    void observe();
    void setRender(bool mounted, bool visible);
    void applyFrame();
    void relocateIfScreenChanged();
    void moveToNewScreen();
    void resetPresence();
    void cancelTimers();
    void startHoverPoll();
    void setPassThroughFor(bool inside);
    void syncInputShape();
    void installMouseMonitors();
    void removeMouseMonitors();
    bool eventFilter(QObject *watched, QEvent *event) override;
    QPoint pointer() const;

    IslandStateStore &m_store;
    platform::Clock &m_clock;
    IslandScreenSource *m_screens = nullptr;
    Environment m_env;
    bool m_observing = false;
    bool m_refreshQueued = false;
    QStringList m_calls;

    std::unique_ptr<IslandPanelSurface> m_panel;
    IslandPresence m_presence;
    double m_lastExpandedHeight = defaultExpandedHeight;
    std::optional<quint32> m_currentScreenID;
    std::optional<quint32> m_lockedScreenID;
    std::optional<quint32> m_lastDisplayPreference;
    std::optional<IslandNotchLayout> m_notchLayout;
    bool m_panelMounted = false;
    bool m_panelVisible = false;
    platform::ScheduledCall m_grace;
    platform::ScheduledCall m_shrink;
    platform::ScheduledCall m_reveal;
    platform::ScheduledCall m_hoverPoll;
    int m_frameWrites = 0;
    QList<QRect> m_inputShape;
    // The strip last reserved at the top of the island's screen.
    QRect m_reservedBand;
    std::unique_ptr<QObject> m_globalMonitor;
    bool m_localMonitor = false;
    std::unique_ptr<IslandRowModel> m_rowModel;
    double m_rowsContentHeight = 0;
};

} // namespace vantor::island
