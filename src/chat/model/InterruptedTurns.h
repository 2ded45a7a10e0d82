#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vantor {

namespace platform {
class Defaults;
}

// A turn the engine cut off (its stream broke, the engine went away), as the
// app remembers it. The engine keeps such a turn with the same mark as a turn
// the person stopped; this record lets the conversation, read again, say that
// the turn was interrupted rather than stopped.
struct InterruptedTurn
{
    // Unique among the records.
    QString id;
    QString sessionID;
    // The person's message that began the turn, trimmed.
    QString text;
    // The transcript id of the stored mark the record stands for, once a read
    // of the session tied it to one; empty until then.
    QString markID;
    // When the message was sent and when its turn was cut off: the engine
    // took the message between the two. Absent in records made before they
    // were kept.
    std::optional<QDateTime> sentAt;
    std::optional<QDateTime> cutAt;

    bool operator==(const InterruptedTurn &) const = default;
};

// The record lives in the user defaults under one key, as JSON, newest last
// and bounded to `interruptedTurnLimit` entries; entries that do not read are
// skipped with a log line.
inline constexpr qsizetype interruptedTurnLimit = 200;

QList<InterruptedTurn> interruptedTurnsOfSession(const platform::Defaults &defaults,
                                                 const QString &sessionID);
// Adds a record with a new id; drops the oldest over the limit.
void recordInterruptedTurn(platform::Defaults &defaults, const QString &sessionID,
                           const QString &text, const std::optional<QDateTime> &sentAt = {},
                           const std::optional<QDateTime> &cutAt = {});
// Record id -> the stored mark's transcript id; records already tied keep
// their mark.
void bindInterruptedTurns(platform::Defaults &defaults, const QHash<QString, QString> &bindings);

} // namespace vantor
