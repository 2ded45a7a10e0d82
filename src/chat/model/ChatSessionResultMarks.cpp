// Which finished conversations the person has not looked at yet and which
// ended partial, newest first, kept per account in the defaults.

#include "chat/model/ChatSessionResultMarks.h"

#include "chat/model/DaemonChatViewModel.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

namespace vantor {

namespace {

const QString kCompletedUnreadSuffix = QStringLiteral(".daemonChat.completedUnreadSessions");
const QString kPartialSuffix = QStringLiteral(".daemonChat.partialSessions");

} // namespace

ChatSessionResultMarks::ChatSessionResultMarks(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatSessionResultMarks::~ChatSessionResultMarks() = default;

// Builds the key anew on each call, so reads and writes follow the account the model has at that
// moment.
QString ChatSessionResultMarks::sessionResultMarksKey(const QString &suffix) const
{
    return m_model.accountScopedDefaultsKey(platform::Paths::bundleIdentifier() + suffix);
}

// The two marks are independent: a viewed result can still be partial, and one that is not viewed
// can be both.
void ChatSessionResultMarks::recordSessionResult(const QString &sessionID, bool viewed,
                                                 bool partial)
{
    if (sessionID.isEmpty())
        return;
    // Removing before adding keeps each session in the list once and moves it to the front: with
    // a, b, c stored, a new partial result for c gives c, a, b. A result that is not partial only
    // drops the old mark.
    updatePartialSessionIDs([&](QStringList &ids) {
        ids.removeAll(sessionID);
        if (partial) {
            ids.prepend(sessionID);
            // New ids enter at the front, so the oldest is the one dropped at the end.
            while (ids.size() > maxSessionResultMarks)
                ids.removeLast();
        }
    });
    m_model.defaults().setValue(sessionResultMarksKey(kPartialSuffix), m_partialSessionIDs);
    // A result seen at once must also clear an unread mark left from an earlier turn.
    if (viewed) {
        markSessionRead(sessionID);
        return;
    }
    updateCompletedUnreadSessionIDs([&](QStringList &ids) {
        ids.removeAll(sessionID);
        ids.prepend(sessionID);
        while (ids.size() > maxSessionResultMarks)
            ids.removeLast();
    });
    m_model.defaults().setValue(sessionResultMarksKey(kCompletedUnreadSuffix),
                                m_completedUnreadSessionIDs);
}

void ChatSessionResultMarks::markSessionRead(const QString &sessionID)
{
    if (sessionID.isEmpty() || !m_completedUnreadSessionIDs.contains(sessionID))
        return;
    updateCompletedUnreadSessionIDs([&](QStringList &ids) { ids.removeAll(sessionID); });
    m_model.defaults().setValue(sessionResultMarksKey(kCompletedUnreadSuffix),
                                m_completedUnreadSessionIDs);
}

// Each half has its own check, so a session without marks causes no write.
void ChatSessionResultMarks::clearSessionResultMarks(const QString &sessionID)
{
    markSessionRead(sessionID);
    if (!m_partialSessionIDs.contains(sessionID))
        return;
    updatePartialSessionIDs([&](QStringList &ids) { ids.removeAll(sessionID); });
    m_model.defaults().setValue(sessionResultMarksKey(kPartialSuffix), m_partialSessionIDs);
}

// Replaces both lists with the stored ones for the current account and writes nothing back.
void ChatSessionResultMarks::restoreSessionResultMarks()
{
    setCompletedUnreadSessionIDs(m_model.storedList(sessionResultMarksKey(kCompletedUnreadSuffix)));
    setPartialSessionIDs(m_model.storedList(sessionResultMarksKey(kPartialSuffix)));
}

} // namespace vantor
