#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ObservedProperty.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/AuthSnapshot.h"
#include "engine/records/SkillRecommendation.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <exception>
#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The skill recommendations the engine offers in conversations, one per chat
// session model, which owns it: at most one card per session, its phase
// (keyed by recommendation id), its expiry (re-checked after the computer
// wakes, as timers do not count suspend), the card's Continue and Dismiss
// with the reader of a continuation stream, and the reset when another
// account signs in.
//
// Who calls it: the chat screen's card, through the model's
// skillRecommendations(), following its properties here;
// the engine-event dispatch hands it recommendations, the replies and errors
// of agents and the sign-in state. A continuation's events go back into the model's
// dispatch, and the end of a continued turn into the model's live status,
// background state, island row and session refresh.
class ChatSkillRecommendations : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using SkillRecommendationPhase = DaemonChatViewModelTypes::SkillRecommendationPhase;
    using SkillRecommendationMap = QHash<QString, SkillRecommendation>;
    using SkillPhaseMap = QHash<QString, SkillRecommendationPhase>;

    explicit ChatSkillRecommendations(DaemonChatViewModel &model);
    ~ChatSkillRecommendations() override;

    // By session id, and the phases by recommendation id.
    VD_OBSERVED(ChatSkillRecommendations, SkillRecommendationMap, skillRecommendationsBySession,
                SkillRecommendationsBySession);
    VD_OBSERVED(ChatSkillRecommendations, SkillPhaseMap, skillRecommendationPhases,
                SkillRecommendationPhases);

public:
    // The recommendation of the session on screen, hidden while its
    // continued turn awaits completion.
    std::optional<SkillRecommendation> currentSkillRecommendation() const;
    // The card's two actions; neither throws.
    QCoro::Task<> continueSkillRecommendation(SkillRecommendation r);
    QCoro::Task<> dismissSkillRecommendation(SkillRecommendation r);

    // ---- What the engine-event dispatch hands in.
    // A new or re-sent recommendation; an expired one only removes its copy.
    void handleSkillRecommendationEvent(const SkillRecommendation &r);
    void noteSkillRecommendationAgentReply(const QString &sessionID, const QString &source,
                                           const QString &text);
    void noteSkillRecommendationAgentError(const OptionalString &sessionID);
    // Another account, or none, resets every recommendation.
    void handleAuthStateChanged(const AuthSnapshot &snapshot);
    // Once: the wake check of the held recommendations' expiries.
    void connectWakeSignal();

    // ---- Steps of the actions, read and driven by tests.
    // The engine's answer says the recommendation is gone or no longer
    // actionable (its codes, or a 404, 410 or such a 409).
    static bool isStaleSkillRecommendationError(const std::exception_ptr &error);
    bool beginSkillRecommendationContinue(const SkillRecommendation &r);
    void markSkillRecommendationAwaitingCompletion(const SkillRecommendation &r);
    void updateSkillRecommendationPhase(const std::exception_ptr &error,
                                        const SkillRecommendation &r,
                                        SkillRecommendationPhase phase);
    void scheduleSkillRecommendationExpiry(const SkillRecommendation &r);
    bool hasSkillRecommendationExpiryTask(const QString &recommendationID) const
    {
        return m_skillRecommendationExpiryTasks.value(recommendationID).isActive();
    }
    const OptionalString &skillRecommendationAccountID() const
    {
        return m_skillRecommendationAccountID;
    }

Q_SIGNALS:
    void skillRecommendationsBySessionChanged();
    void skillRecommendationPhasesChanged();

private:
    bool storedSkillRecommendationMatches(const SkillRecommendation &r) const;
    SkillRecommendationPhase skillRecommendationPhase(const QString &recommendationID) const;
    void setSkillRecommendationPhase(const QString &recommendationID,
                                     SkillRecommendationPhase phase);
    void handleSkillRecommendationAccepted(const SkillRecommendation &r);
    void finishSkillRecommendation(const SkillRecommendation &r, bool refresh);
    void failSkillRecommendation(const SkillRecommendation &r);
    void discardSkillRecommendation(const SkillRecommendation &r);
    void removeSkillRecommendation(const SkillRecommendation &r);
    void expireSkillRecommendationIfDue(const SkillRecommendation &r, const QDateTime &now);
    // Timers do not count suspend: the wake check looks at every held one.
    void recheckSkillRecommendationExpiries();
    void resetSkillRecommendations();
    // Reads a continuation stream into the dispatch; returns after the done
    // event of r's session, throws otherwise. Always cancels the handle.
    QCoro::Task<> consumeSkillRecommendationStream(DaemonClient::StreamHandle handle,
                                                   SkillRecommendation r);

    DaemonChatViewModel &m_model;
    QSet<QString> m_skillRecommendationTerminalEventsDuringContinue;
    OptionalString m_skillRecommendationAccountID;
    QHash<QString, platform::ScheduledCall> m_skillRecommendationExpiryTasks;
    bool m_wakeSignalConnected = false;
};

} // namespace vantor
