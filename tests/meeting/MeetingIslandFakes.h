/*
 * Turns calls on meeting rows into plain strings, so that a test can compare a whole sequence in
 * order. Five of the overrides append one line to a shared list; the activity, done and failed
 * ones also keep a value that the text leaves out. Approval and request calls leave no trace, and
 * sounds are reported as off.
 */
#pragma once

// An island that writes down what meeting control asks of it, one line per
// call: "activity <row> | <line> | <detail or -> ", "done <row> | <line>",
// "failed <row> | <line>", "rename <from> -> <to>", "remove <row>".

#include "island/store/IslandMeetingRows.h"

#include <QStringList>

namespace vantor::test {

class RecordingIslandRows final : public island::IslandMeetingRows
{
public:
    QStringList calls;

    void updateActivity(const IslandActivityUpdate &update) override
    {
        // The three texts go into one arg() call, which fills all places in a single pass. A line
        // that itself contains "%3" is therefore recorded as it is.
        calls.append(QStringLiteral("activity %1 | %2 | %3")
                             .arg(update.sessionID, update.line.value_or(QStringLiteral("-")),
                                  update.detail.value_or(QStringLiteral("-"))));
        // Only the newest update is kept whole, for checks on fields beyond the three in the text.
        lastActivity = update;
    }
    void renameSession(const QString &from, const QString &to,
                       const std::optional<QString> &) override
    {
        calls.append(QStringLiteral("rename %1 -> %2").arg(from, to));
    }
    void markSessionDone(const QString &sessionID, const std::optional<QString> &preview,
                         const std::optional<QString> &,
                         const std::optional<QString> &kind) override
    {
        calls.append(QStringLiteral("done %1 | %2").arg(sessionID, preview.value_or(u"-"_qs)));
        // Done and failed share this field, so it tells the kind of whichever came last. A call
        // without a kind resets it to nullopt.
        lastKind = kind;
    }
    void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                           const std::optional<QString> &,
                           const std::optional<QString> &kind) override
    {
        calls.append(QStringLiteral("failed %1 | %2").arg(sessionID, text.value_or(u"-"_qs)));
        lastKind = kind;
    }
    void removeFinishedSession(const QString &sessionID) override
    {
        calls.append(QStringLiteral("remove %1").arg(sessionID));
    }
    void presentApproval(const IslandApprovalRequest &) override { }
    void resolveRequest(const QString &) override { }
    bool shouldPlaySounds() const override { return false; }

    IslandActivityUpdate lastActivity;
    std::optional<QString> lastKind;
};

} // namespace vantor::test
