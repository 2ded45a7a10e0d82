/*
 * Reads fork replies and side chat turns from JSON, and writes turns back under the same keys.
 */
#include "engine/records/ConversationContext.h"

#include "engine/records/EngineJson.h"

namespace vantor {

ForkSessionReply ForkSessionReply::fromJson(const json::Reader &in)
{
    // Both lookups go through the adapted reader, not the one passed in.
    const json::Reader r = engine::engineReader(in);
    return {r.string(u"session_id"), r.string(u"title")};
}

SideChatHistoryMessage SideChatHistoryMessage::fromJson(const json::Reader &r)
{
    return {r.string(u"role"), r.string(u"content")};
}

QJsonObject SideChatHistoryMessage::toJson() const
{
    return {{u"role"_qs, role}, {u"content"_qs, content}};
}

} // namespace vantor
