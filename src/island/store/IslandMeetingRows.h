#pragma once

#include "chat/model/ChatModelCollaborators.h"

#include <QString>

#include <optional>

namespace vantor::island {

// What meeting control asks of the island: its meeting row (activity,
// renames, completion or failure) and the prompt that offers to start a
// recording. The island's store implements it; meetings include this header
// and never the store's.
class IslandMeetingRows
{
public:
    virtual ~IslandMeetingRows() = default;

    virtual void updateActivity(const IslandActivityUpdate &update) = 0;
    virtual void renameSession(const QString &from, const QString &to,
                               const std::optional<QString> &title) = 0;
    virtual void markSessionDone(const QString &sessionID, const std::optional<QString> &preview,
                                 const std::optional<QString> &agent,
                                 const std::optional<QString> &kind) = 0;
    virtual void markSessionFailed(const QString &sessionID, const std::optional<QString> &text,
                                   const std::optional<QString> &agent,
                                   const std::optional<QString> &kind) = 0;
    // A finished row goes; a row still at work or waiting stays.
    virtual void removeFinishedSession(const QString &sessionID) = 0;
    virtual void presentApproval(const IslandApprovalRequest &request) = 0;
    virtual void resolveRequest(const QString &requestID) = 0;
    virtual bool shouldPlaySounds() const = 0;
};

} // namespace vantor::island
