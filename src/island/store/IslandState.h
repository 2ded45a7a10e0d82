#pragma once

#include "core/Message.h"
#include "engine/history/SessionScope.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace vantor::island {

// A row's state. Done, partial and error rows are finished; waiting,
// partial and error rows need the user and are listed first.
enum class IslandSpriteState { working, waiting, done, partial, error };

QString rawValue(IslandSpriteState state);
// Exactly the five raw values, case-sensitive.
std::optional<IslandSpriteState> spriteStateFromRaw(const QString &raw);
bool isFinished(IslandSpriteState state);

// An approval the row waits on.
struct IslandApproval
{
    QString toolName;
    QString detail;
    QString requestID;
    // The request's flag words as the engine sent them ("always_allow_disabled").
    QStringList flags;

    bool operator==(const IslandApproval &) const = default;
};

// The request a row waits on: an approval or a question set.
struct IslandInteraction
{
    std::variant<IslandApproval, QuestionInfo> value;

    static IslandInteraction approval(IslandApproval approval) { return {std::move(approval)}; }
    static IslandInteraction question(QuestionInfo question) { return {std::move(question)}; }

    bool isApproval() const { return std::holds_alternative<IslandApproval>(value); }
    const IslandApproval *asApproval() const { return std::get_if<IslandApproval>(&value); }
    const QuestionInfo *asQuestion() const { return std::get_if<QuestionInfo>(&value); }
    const QString &requestID() const;

    bool operator==(const IslandInteraction &) const = default;
};

// One row of the island.
struct IslandSession
{
    QString id;
    QString title;
    SessionScope ownerScope = SessionScope::unknown();
    // Trimmed, never empty.
    std::optional<QString> kind;
    IslandSpriteState spriteState = IslandSpriteState::working;
    QString activityLine;
    std::optional<QString> detailLine;
    std::optional<QString> lastUserPrompt;
    std::optional<QString> suggestedReply;
    std::optional<IslandInteraction> interaction;
    // When the pending request first arrived.
    std::optional<QDateTime> interactionAt;
    std::optional<qint64> taskCompleted;
    std::optional<qint64> taskTotal;
    QDateTime startedAt;
    // When the row last finished.
    std::optional<QDateTime> doneAt;
    // Done because the person stopped it, not because it finished.
    bool stopped = false;
    // Which of the four sprite looks the row uses (0...3).
    int spriteVariant = 0;

    bool isFinished() const { return island::isFinished(spriteState); }
    bool hasInteraction() const { return interaction.has_value(); }
    // The sprite the row is drawn with: a row the person stopped did not
    // succeed, so it has the mark of one that stopped short, never the
    // check of one that finished.
    QString drawnSpriteState() const
    {
        return rawValue(stopped && spriteState == IslandSpriteState::done
                                ? IslandSpriteState::partial
                                : spriteState);
    }

    // The 64-bit FNV-1a hash of the id's UTF-8 bytes, modulo 4: the same id
    // always gets the same look.
    static int spriteVariantForID(const QString &id);

    bool operator==(const IslandSession &) const = default;
};

// The island's rows in creation order, with every change the store makes.
// A plain value: no clock (callers pass `now`), no threads.
class IslandState
{
public:
    static constexpr int maxFinishedSessions = 8;

    QList<IslandSession> sessions;

    // Display order: waiting, partial and error first, then working, then
    // done; newer starts first; the row further down the list first.
    QList<IslandSession> orderedSessions() const;
    int workingCount() const { return count(IslandSpriteState::working); }
    int waitingCount() const { return count(IslandSpriteState::waiting); }
    int partialCount() const { return count(IslandSpriteState::partial); }
    int errorCount() const { return count(IslandSpriteState::error); }

    // The first row with the id, or null.
    const IslandSession *session(const QString &id) const;
    // The first row whose pending request has the id, or null.
    const IslandSession *sessionWithRequest(const QString &requestID) const;

    // Upserts a row. A known row takes the title, given values and counts; a
    // finished row without a request comes back to working.
    void applyActivity(const QString &id, const QString &title, const std::optional<QString> &agent,
                       bool ownerIsAuthoritative, const std::optional<QString> &kind,
                       const std::optional<QString> &line, const std::optional<QString> &detail,
                       const std::optional<QString> &userPrompt,
                       std::optional<qint64> taskCompleted, std::optional<qint64> taskTotal,
                       const QDateTime &now);
    // Attaches a request; the row waits. A known row keeps its title.
    void setPendingInteraction(const QString &id, const QString &title,
                               const IslandInteraction &interaction,
                               const std::optional<QString> &agent, bool ownerIsAuthoritative,
                               const std::optional<QString> &kind, const QDateTime &now);
    // The row holding the request loses it and works on.
    void resolveInteraction(const QString &requestID);
    // Moves a row from a provisional id to its real one, merging it into a
    // row that already has the real id.
    void renameSession(const QString &from, const QString &to, const std::optional<QString> &title);
    // Each returns whether the row changed; a pending request is never
    // overwritten by a finish.
    bool markDone(const QString &id, const std::optional<QString> &line,
                  const std::optional<QString> &agent, const std::optional<QString> &kind,
                  const QDateTime &now);
    // Done, with `line`, because the person stopped it.
    bool markStopped(const QString &id, const QString &line, const QDateTime &now);
    bool markFailed(const QString &id, const std::optional<QString> &line,
                    const std::optional<QString> &agent, const std::optional<QString> &kind,
                    const QDateTime &now);
    bool markPartial(const QString &id, const std::optional<QString> &line,
                     const std::optional<QString> &detail, const std::optional<QString> &agent,
                     const std::optional<QString> &kind, const QDateTime &now);
    // Every working row becomes an error row with `line`.
    void failWorkingSessions(const QString &line, const QDateTime &now);
    void setSuggestedReply(const QString &id, const QString &reply);
    void clearSuggestedReply(const QString &id);
    // Only a finished row is removed.
    void removeFinishedSession(const QString &id);
    // Keeps the 8 most recently finished rows.
    void pruneFinishedSessions();

    bool operator==(const IslandState &) const = default;

private:
    int count(IslandSpriteState state) const;
    int indexOf(const QString &id) const;
    bool finish(const QString &id, const std::optional<QString> &line,
                const std::optional<QString> &agent, const std::optional<QString> &kind,
                const QDateTime &now, IslandSpriteState state);
};

} // namespace vantor::island
