#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace vantor {

namespace platform {
class Defaults;
}

// An approval the person answered, as the app remembers it. The engine keeps
// only the call and its result in the session file, which reads the same
// whether or not the call waited for the person; this record lets a reopened
// conversation show the card with what was asked and decided.
struct AnsweredApproval
{
    QString sessionID;
    QString requestID;
    QString tool;
    // The call's arguments as the engine sent them with the request.
    QString args;
    // "allow", "always_allow" or "deny".
    QString decision;
    // The stored call the decision was about, once a read of the session file
    // tied it to one; empty until then.
    QString toolUseID;

    bool operator==(const AnsweredApproval &) const = default;
};

// The record lives in the user defaults under one key, as JSON, newest last
// and bounded to `answeredApprovalLimit` entries; entries that do not read are
// skipped with a log line.
inline constexpr qsizetype answeredApprovalLimit = 300;

QList<AnsweredApproval> answeredApprovalsOfSession(const platform::Defaults &defaults,
                                                   const QString &sessionID);
// Replaces the entry of the same session and request id that is not tied to a
// call yet: an entry tied to its call is an answer of its own, even where an
// engine gave a later request the same id. Drops the oldest entries over the
// limit.
void recordAnsweredApproval(platform::Defaults &defaults, const AnsweredApproval &approval);
// Request id -> the stored call's id, for the entries of `sessionID`; entries
// already tied keep their call.
void bindAnsweredApprovals(platform::Defaults &defaults, const QString &sessionID,
                           const QHash<QString, QString> &bindings);

} // namespace vantor
