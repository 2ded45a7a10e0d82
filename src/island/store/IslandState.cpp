/*
 * Holds the island's rows and applies each change to them, with the current time passed in by the
 * caller. Activity and requests create a row for an id not seen before, while the finishing calls
 * leave an unknown id alone. A pending interaction keeps its row waiting: activity updates the
 * texts but not the state, and finishing is refused until resolveInteraction() sets the row back
 * to working. Finishing also prunes the finished rows down to maxFinishedSessions. The stored list
 * is in order of arrival, except that a renamed row moves to the end; orderedSessions() sorts a
 * copy for display.
 */
#include "island/store/IslandState.h"

#include <algorithm>

namespace vantor::island {

namespace {

// Indexed by the state's integer value, so the order must follow the enum's declaration;
// spriteStateFromRaw() turns a position back into a state.
constexpr const char16_t *rawValues[] = {u"working", u"waiting", u"done", u"partial", u"error"};

// Lower numbers are shown first: rows that need attention, then those at work, then those done.
int displayPriority(IslandSpriteState state)
{
    switch (state) {
    case IslandSpriteState::waiting:
    case IslandSpriteState::partial:
    case IslandSpriteState::error:
        return 0;
    case IslandSpriteState::working:
        return 1;
    case IslandSpriteState::done:
        return 2;
    }
    return 1;
}

// A given kind, trimmed; blank counts as absent.
std::optional<QString> cleanKind(const std::optional<QString> &kind)
{
    if (!kind)
        return std::nullopt;
    QString trimmed = kind->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Unlike cleanKind(), this does not trim, so text made only of spaces still counts as given.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

// A row whose owner is not known yet takes the one an authoritative caller names.
void upgradeScope(IslandSession &row, const std::optional<QString> &agent, bool authoritative)
{
    // An owner already known is not replaced here, so later activity cannot move a row to another
    // owner. finish() and markPartial() do overwrite it when they are given an agent.
    if (authoritative && row.ownerScope.kind() == SessionScope::Case::unknown)
        row.ownerScope = SessionScope::parse(agent);
}

} // namespace

QString rawValue(IslandSpriteState state)
{
    return QString::fromUtf16(rawValues[int(state)]);
}

std::optional<IslandSpriteState> spriteStateFromRaw(const QString &raw)
{
    for (int i = 0; i < 5; ++i) {
        if (raw == QStringView(rawValues[i]))
            return IslandSpriteState(i);
    }
    return std::nullopt;
}

bool isFinished(IslandSpriteState state)
{
    return state == IslandSpriteState::done || state == IslandSpriteState::partial
            || state == IslandSpriteState::error;
}

// The reference points into this interaction and must not be used after the interaction is reset
// or replaced.
const QString &IslandInteraction::requestID() const
{
    if (const auto *approval = asApproval())
        return approval->requestID;
    return std::get<QuestionInfo>(value).requestID;
}

// A 64-bit FNV-1a hash of the id's UTF-8 bytes, reduced to 0...3. It uses no random seed, so an id
// gets the same variant on every run.
int IslandSession::spriteVariantForID(const QString &id)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : id.toUtf8()) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and change the upper bits of the hash too.
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return int(hash % 4);
}

// Sorts positions rather than rows, so that the position can serve as the last tie-break. By
// priority first, then the latest start: an error row from 9:00 comes before a working row from
// 10:00, which comes before a working row from 9:30.
QList<IslandSession> IslandState::orderedSessions() const
{
    QList<int> order(sessions.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const IslandSession &left = sessions[a];
        const IslandSession &right = sessions[b];
        const int leftPriority = displayPriority(left.spriteState);
        const int rightPriority = displayPriority(right.spriteState);
        if (leftPriority != rightPriority)
            return leftPriority < rightPriority;
        if (left.startedAt != right.startedAt)
            return left.startedAt > right.startedAt;
        // Of equal rows the one stored later comes first. Without this the order of ties would be
        // unspecified, as std::sort is not stable.
        return a > b;
    });
    QList<IslandSession> ordered;
    ordered.reserve(order.size());
    for (int index : order)
        ordered.append(sessions[index]);
    return ordered;
}

int IslandState::count(IslandSpriteState state) const
{
    return int(std::count_if(sessions.begin(), sessions.end(), [state](const IslandSession &row) {
        return row.spriteState == state;
    }));
}

int IslandState::indexOf(const QString &id) const
{
    for (int i = 0; i < sessions.size(); ++i) {
        if (sessions[i].id == id)
            return i;
    }
    return -1;
}

// The pointer leads into the stored list, so a change that adds or removes rows can leave it
// dangling; null when the id is unknown.
const IslandSession *IslandState::session(const QString &id) const
{
    const int index = indexOf(id);
    return index < 0 ? nullptr : &sessions[index];
}

const IslandSession *IslandState::sessionWithRequest(const QString &requestID) const
{
    for (const IslandSession &row : sessions) {
        if (row.interaction && row.interaction->requestID() == requestID)
            return &row;
    }
    return nullptr;
}

// Adds a working row or updates the one with this id. On an existing row the title is always
// replaced, but an absent or empty line, detail or prompt, a blank kind and an absent count leave
// the earlier value in place, so a caller can send only what changed.
void IslandState::applyActivity(const QString &id, const QString &title,
                                const std::optional<QString> &agent, bool ownerIsAuthoritative,
                                const std::optional<QString> &kind,
                                const std::optional<QString> &line,
                                const std::optional<QString> &detail,
                                const std::optional<QString> &userPrompt,
                                std::optional<qint64> taskCompleted,
                                std::optional<qint64> taskTotal, const QDateTime &now)
{
    const std::optional<QString> trimmedKind = cleanKind(kind);
    const int index = indexOf(id);
    if (index >= 0) {
        IslandSession &row = sessions[index];
        row.title = title;
        upgradeScope(row, agent, ownerIsAuthoritative);
        if (trimmedKind)
            row.kind = trimmedKind;
        if (auto value = nonEmpty(line))
            row.activityLine = *value;
        if (auto value = nonEmpty(detail))
            row.detailLine = value;
        if (auto value = nonEmpty(userPrompt))
            row.lastUserPrompt = value;
        if (taskCompleted)
            row.taskCompleted = taskCompleted;
        if (taskTotal)
            row.taskTotal = taskTotal;
        // New activity brings a finished row back to work and drops the reply suggested for its
        // last result. A waiting row is not finished and stays as it is.
        if (!row.interaction && row.isFinished()) {
            row.spriteState = IslandSpriteState::working;
            row.doneAt.reset();
            row.suggestedReply.reset();
        }
        return;
    }
    IslandSession row;
    row.id = id;
    row.title = title;
    row.ownerScope = ownerIsAuthoritative ? SessionScope::parse(agent) : SessionScope::unknown();
    row.kind = trimmedKind;
    row.spriteState = IslandSpriteState::working;
    row.activityLine = line.value_or(QString());
    row.detailLine = nonEmpty(detail);
    row.lastUserPrompt = nonEmpty(userPrompt);
    row.taskCompleted = taskCompleted;
    row.taskTotal = taskTotal;
    row.startedAt = now;
    row.spriteVariant = IslandSession::spriteVariantForID(id);
    sessions.append(std::move(row));
}

// Attaches a request to its row and sets it waiting, creating the row if needed. An existing row
// keeps its title, and a request it already held is replaced.
void IslandState::setPendingInteraction(const QString &id, const QString &title,
                                        const IslandInteraction &interaction,
                                        const std::optional<QString> &agent,
                                        bool ownerIsAuthoritative,
                                        const std::optional<QString> &kind, const QDateTime &now)
{
    const std::optional<QString> trimmedKind = cleanKind(kind);
    const int index = indexOf(id);
    if (index >= 0) {
        IslandSession &row = sessions[index];
        // The arrival time moves only for a different request. Presenting the same one again keeps
        // its time, so it does not become the newest when IslandPendingFocus picks a focus.
        if (!row.interaction || row.interaction->requestID() != interaction.requestID())
            row.interactionAt = now;
        row.interaction = interaction;
        row.spriteState = IslandSpriteState::waiting;
        row.doneAt.reset();
        upgradeScope(row, agent, ownerIsAuthoritative);
        if (trimmedKind)
            row.kind = trimmedKind;
        return;
    }
    IslandSession row;
    row.id = id;
    row.title = title;
    row.ownerScope = ownerIsAuthoritative ? SessionScope::parse(agent) : SessionScope::unknown();
    row.kind = trimmedKind;
    row.spriteState = IslandSpriteState::waiting;
    row.interaction = interaction;
    row.interactionAt = now;
    row.startedAt = now;
    row.spriteVariant = IslandSession::spriteVariantForID(id);
    sessions.append(std::move(row));
}

void IslandState::resolveInteraction(const QString &requestID)
{
    // Every row that shows it: a request presented under two ids (one
    // provisional) before they were joined must not keep one of them
    // waiting.
    for (IslandSession &row : sessions) {
        if (row.interaction && row.interaction->requestID() == requestID) {
            row.interaction.reset();
            row.interactionAt.reset();
            // Goes to working whatever the state was before the request: a row that was done when
            // the request came does not return to done.
            row.spriteState = IslandSpriteState::working;
        }
    }
}

// Moves a row to a new id. If a row with that id already exists, the two are merged: the target's
// own values win and the moved row only fills its gaps. An empty id, equal ids or an unknown
// `from` change nothing.
void IslandState::renameSession(const QString &from, const QString &to,
                                const std::optional<QString> &title)
{
    if (from.isEmpty() || to.isEmpty() || from == to)
        return;
    const int fromIndex = indexOf(from);
    if (fromIndex < 0)
        return;
    // Taken out before the target is looked up, because the removal shifts the rows behind it and
    // would make an earlier index wrong.
    IslandSession moved = sessions.takeAt(fromIndex);
    const std::optional<QString> explicitTitle = nonEmpty(title);
    moved.id = to;
    if (explicitTitle)
        moved.title = *explicitTitle;
    // The variant depends on the id, so it has to be computed again for the new one.
    moved.spriteVariant = IslandSession::spriteVariantForID(to);

    const int targetIndex = indexOf(to);
    if (targetIndex < 0) {
        sessions.append(std::move(moved));
        return;
    }
    IslandSession &target = sessions[targetIndex];
    if (explicitTitle)
        target.title = *explicitTitle;
    else if (target.title.isEmpty())
        target.title = moved.title;
    if (target.activityLine.isEmpty())
        target.activityLine = moved.activityLine;
    if (!target.detailLine)
        target.detailLine = moved.detailLine;
    if (!target.lastUserPrompt)
        target.lastUserPrompt = moved.lastUserPrompt;
    if (!target.suggestedReply)
        target.suggestedReply = moved.suggestedReply;
    if (!target.kind)
        target.kind = moved.kind;
    if (!target.taskCompleted)
        target.taskCompleted = moved.taskCompleted;
    if (!target.taskTotal)
        target.taskTotal = moved.taskTotal;
    if (target.ownerScope.kind() == SessionScope::Case::unknown)
        target.ownerScope = moved.ownerScope;
    // The merged row counts from the earlier start: 10:02 and 10:00 give 10:00.
    target.startedAt = std::min(target.startedAt, moved.startedAt);
    if (!target.interaction) {
        target.interaction = moved.interaction;
        target.interactionAt = moved.interactionAt;
    }
    // A request from either row makes the result waiting. Without one, a finished target keeps its
    // state, and an unfinished one takes the moved row's: a working target merged with a row that
    // is done becomes done, with that row's time.
    if (target.interaction) {
        target.spriteState = IslandSpriteState::waiting;
        target.doneAt.reset();
    } else if (!target.isFinished()) {
        target.spriteState = moved.spriteState;
        target.doneAt = moved.doneAt;
    }
}

// The common path of markDone(), markStopped() and markFailed(). Returns false and changes nothing
// for an unknown id, a row with a pending interaction, or a finished row when no line is given.
bool IslandState::finish(const QString &id, const std::optional<QString> &line,
                         const std::optional<QString> &agent, const std::optional<QString> &kind,
                         const QDateTime &now, IslandSpriteState state)
{
    const int index = indexOf(id);
    if (index < 0)
        return false;
    IslandSession &row = sessions[index];
    if (row.interaction)
        return false;
    // Keeps a bare completion signal from wiping an earlier result: after an error with the line
    // "Disk full", a markDone() without a line leaves both the state and the text. A call with a
    // line does replace them.
    if (!line && row.isFinished())
        return false;
    row.spriteState = state;
    row.stopped = false;
    row.activityLine = line.value_or(QString());
    row.detailLine.reset();
    if (agent)
        row.ownerScope = SessionScope::parse(agent);
    if (auto trimmed = cleanKind(kind))
        row.kind = trimmed;
    row.doneAt = now;
    // Has to come last: pruning reads the doneAt just set, and removing rows can invalidate `row`.
    pruneFinishedSessions();
    return true;
}

bool IslandState::markDone(const QString &id, const std::optional<QString> &line,
                           const std::optional<QString> &agent, const std::optional<QString> &kind,
                           const QDateTime &now)
{
    return finish(id, line, agent, kind, now, IslandSpriteState::done);
}

// A stopped row is a done row with a flag. finish() clears that flag, so it can be set only
// afterwards.
bool IslandState::markStopped(const QString &id, const QString &line, const QDateTime &now)
{
    if (!finish(id, line, std::nullopt, std::nullopt, now, IslandSpriteState::done))
        return false;
    sessions[indexOf(id)].stopped = true;
    return true;
}

bool IslandState::markFailed(const QString &id, const std::optional<QString> &line,
                             const std::optional<QString> &agent,
                             const std::optional<QString> &kind, const QDateTime &now)
{
    return finish(id, line, agent, kind, now, IslandSpriteState::error);
}

// Does not go through finish(), because it also stores a detail and applies to a row that is
// already finished even without a line. A pending interaction still blocks it.
bool IslandState::markPartial(const QString &id, const std::optional<QString> &line,
                              const std::optional<QString> &detail,
                              const std::optional<QString> &agent,
                              const std::optional<QString> &kind, const QDateTime &now)
{
    const int index = indexOf(id);
    if (index < 0)
        return false;
    IslandSession &row = sessions[index];
    if (row.interaction)
        return false;
    row.spriteState = IslandSpriteState::partial;
    row.activityLine = line.value_or(QString());
    row.detailLine = detail;
    if (agent)
        row.ownerScope = SessionScope::parse(agent);
    if (auto trimmed = cleanKind(kind))
        row.kind = trimmed;
    row.doneAt = now;
    pruneFinishedSessions();
    return true;
}

// Ends every working row with the same error line. Waiting rows keep their request, and finished
// ones keep their result.
void IslandState::failWorkingSessions(const QString &line, const QDateTime &now)
{
    for (IslandSession &row : sessions) {
        if (row.spriteState != IslandSpriteState::working)
            continue;
        row.spriteState = IslandSpriteState::error;
        row.activityLine = line;
        row.doneAt = now;
    }
    // Pruned after the loop, since removing rows inside it would disturb the iteration.
    pruneFinishedSessions();
}

// An empty reply is ignored rather than clearing the old one, which is what clearSuggestedReply()
// is for. A row with a pending request takes no suggestion.
void IslandState::setSuggestedReply(const QString &id, const QString &reply)
{
    if (reply.isEmpty())
        return;
    const int index = indexOf(id);
    if (index < 0 || sessions[index].interaction)
        return;
    sessions[index].suggestedReply = reply;
}

void IslandState::clearSuggestedReply(const QString &id)
{
    const int index = indexOf(id);
    if (index >= 0)
        sessions[index].suggestedReply.reset();
}

// A row that is working or waiting under this id is left alone, so a late removal cannot take away
// a row that has become active again.
void IslandState::removeFinishedSession(const QString &id)
{
    for (int i = 0; i < sessions.size(); ++i) {
        if (sessions[i].id == id && sessions[i].isFinished()) {
            sessions.removeAt(i);
            return;
        }
    }
}

// Keeps the maxFinishedSessions rows that finished last and removes the other finished ones;
// working and waiting rows do not count towards the limit.
void IslandState::pruneFinishedSessions()
{
    QList<int> finished;
    for (int i = 0; i < sessions.size(); ++i) {
        if (sessions[i].isFinished())
            finished.append(i);
    }
    if (finished.size() <= maxFinishedSessions)
        return;
    const auto key = [this](int index) {
        // A finished row without a finishing time is ranked by its start.
        return sessions[index].doneAt.value_or(sessions[index].startedAt);
    };
    std::sort(finished.begin(), finished.end(), [&key](int a, int b) {
        const QDateTime left = key(a);
        const QDateTime right = key(b);
        if (left != right)
            return left > right;
        // Of equal times the row stored later counts as newer and is kept first, as in
        // orderedSessions().
        return a > b;
    });
    QList<int> dropped = finished.mid(maxFinishedSessions);
    // Removed from the highest position down, so that the remaining positions stay correct: with 1
    // and 4 to drop, removing 1 first would move the other row to 3.
    std::sort(dropped.begin(), dropped.end(), std::greater<int>());
    for (int index : dropped)
        sessions.removeAt(index);
}

} // namespace vantor::island
