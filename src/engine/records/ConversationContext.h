#pragma once

#include "core/Json.h"

#include <QJsonObject>
#include <QString>

namespace vantor {

// The engine's answer to a fork: the new session. Both members required.
struct ForkSessionReply
{
    QString sessionId;
    QString title;

    static ForkSessionReply fromJson(const json::Reader &reader);
    bool operator==(const ForkSessionReply &) const = default;
};

// One earlier turn of a side chat, sent along with the next question.
struct SideChatHistoryMessage
{
    QString role;
    QString content;

    static SideChatHistoryMessage fromJson(const json::Reader &reader);
    QJsonObject toJson() const;
    bool operator==(const SideChatHistoryMessage &) const = default;
};

} // namespace vantor
