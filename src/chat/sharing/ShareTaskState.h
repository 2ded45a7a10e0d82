#pragma once

#include "chat/sharing/SessionShareError.h"
#include "engine/records/ShareRecords.h"

#include <QString>

#include <optional>

namespace vantor {

// Progress of sharing one session; events of another task id are ignored.
struct ShareTaskState
{
    QString taskID;
    SharePhase phase = SharePhase::accepted;
    std::optional<QString> url;
    std::optional<QString> uploadId;
    std::optional<QString> error;
    std::optional<QString> agent;
    // Why the start was refused, kept typed: `error` holds the same in the
    // user's words, which no rule should read again.
    std::optional<SessionShareError> startError;

    bool operator==(const ShareTaskState &) const = default;
};

} // namespace vantor
