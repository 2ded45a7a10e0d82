/*
 * Decodes the engine's status answer and its agent list, and writes the status and agent records
 * back as JSON. The status is nested: DaemonStatus may hold a MemoryStatus, which may hold a
 * detail, which may hold a repair record, and each level decodes and writes the one below it.
 * Levels that are absent stay empty optionals, and the two status queries treat them as "no".
 * Agents differ in that absent flags and counts become false and 0.
 */
#include "engine/records/DaemonStatus.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;

// No field is required, so a record with all three empty is valid. Its mere presence carries
// meaning: isQztBinaryTooOld asks only whether the record exists.
MemoryRepairNeeded MemoryRepairNeeded::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"sub_code", u"subCode"}, {u"bundle_version", u"bundleVersion"}});
    return {r.optString(u"compatibility"), r.optString(u"sub_code"),
            r.optString(u"bundle_version")};
}

QJsonObject MemoryRepairNeeded::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"compatibility", compatibility);
    json::insertIfPresent(o, u"sub_code", subCode);
    json::insertIfPresent(o, u"bundle_version", bundleVersion);
    return o;
}

MemoryStatusDetail MemoryStatusDetail::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(
            in, {{u"restart_attempts", u"restartAttempts"}, {u"repair_needed", u"repairNeeded"}});
    MemoryStatusDetail detail;
    detail.restartAttempts = r.optInt64(u"restart_attempts");
    if (const auto repair = r.optObject(u"repair_needed"))
        detail.repairNeeded = MemoryRepairNeeded::fromJson(*repair);
    return detail;
}

QJsonObject MemoryStatusDetail::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"restart_attempts", restartAttempts);
    // Written even when the record has no fields set, as an empty object, so that its presence is
    // not lost.
    if (repairNeeded)
        o.insert(u"repair_needed", repairNeeded->toJson());
    return o;
}

bool MemoryStatus::isQztBinaryTooOld() const
{
    // The order matters: detail is tested before it is dereferenced. The reason alone is not
    // enough; with "qzt_binary_too_old" but no repair record the answer is false.
    return reason == u"qzt_binary_too_old"_qs && detail && detail->repairNeeded;
}

// Reads from the given reader directly, since these one-word keys have no second spelling to map.
MemoryStatus MemoryStatus::fromJson(const json::Reader &r)
{
    MemoryStatus status;
    status.provider = r.string(u"provider");
    status.reason = r.optString(u"reason");
    if (const auto detail = r.optObject(u"detail"))
        status.detail = MemoryStatusDetail::fromJson(*detail);
    return status;
}

QJsonObject MemoryStatus::toJson() const
{
    QJsonObject o;
    o.insert(u"provider", provider);
    json::insertIfPresent(o, u"reason", reason);
    if (detail)
        o.insert(u"detail", detail->toJson());
    return o;
}

bool DaemonStatus::hasCapability(QStringView token) const
{
    // An engine that sends no list is treated like one that lists nothing, so callers need no
    // check of their own before asking.
    if (!capabilities)
        return false;
    for (const QString &entry : *capabilities) {
        // The entire entry must match: a token "search" is not found in an entry "Search" or
        // "search_v2".
        if (QStringView(entry).compare(token, Qt::CaseSensitive) == 0)
            return true;
    }
    return false;
}

// The connection flag and the uptime are required. The memory object may be absent, but when it is
// sent its provider must be readable, or decoding the whole status fails.
DaemonStatus DaemonStatus::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(
            in, {{u"is_connected", u"isConnected"}, {u"active_agent", u"activeAgent"}});
    DaemonStatus status;
    status.isConnected = r.boolean(u"is_connected");
    status.activeAgent = r.optString(u"active_agent");
    status.uptime = r.number(u"uptime");
    status.version = r.optString(u"version");
    if (const auto memory = r.optObject(u"memory"))
        status.memory = MemoryStatus::fromJson(*memory);
    status.capabilities = r.optStringList(u"capabilities");
    return status;
}

QJsonObject DaemonStatus::toJson() const
{
    QJsonObject o;
    o.insert(u"is_connected", isConnected);
    json::insertIfPresent(o, u"active_agent", activeAgent);
    o.insert(u"uptime", uptime);
    json::insertIfPresent(o, u"version", version);
    if (memory)
        o.insert(u"memory", memory->toJson());
    // An empty list is still written, as an empty array, which keeps it apart from a list that was
    // never sent.
    if (capabilities)
        o.insert(u"capabilities", QJsonArray::fromStringList(*capabilities));
    return o;
}

DaemonAgent DaemonAgent::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"display_name", u"displayName"},
                                         {u"has_memory", u"hasMemory"},
                                         {u"has_config", u"hasConfig"},
                                         {u"command_count", u"commandCount"},
                                         {u"skill_count", u"skillCount"}});
    DaemonAgent agent;
    agent.name = r.string(u"name");
    agent.displayName = r.optString(u"display_name");
    agent.avatar = r.optString(u"avatar");
    // From here on an absent value and an explicit false or 0 become the same. The display name
    // and avatar stay optional, so a caller can tell when there is none.
    agent.builtin = r.optBool(u"builtin").value_or(false);
    agent.isOverride = r.optBool(u"override").value_or(false);
    agent.hasMemory = r.optBool(u"has_memory").value_or(false);
    agent.hasConfig = r.optBool(u"has_config").value_or(false);
    agent.commandCount = r.optInt64(u"command_count").value_or(0);
    agent.skillCount = r.optInt64(u"skill_count").value_or(0);
    return agent;
}

// The flags and counts are always written, so an agent read without them comes out with explicit
// false and 0 values.
QJsonObject DaemonAgent::toJson() const
{
    QJsonObject o;
    o.insert(u"name", name);
    json::insertIfPresent(o, u"display_name", displayName);
    json::insertIfPresent(o, u"avatar", avatar);
    o.insert(u"builtin", builtin);
    o.insert(u"has_memory", hasMemory);
    o.insert(u"has_config", hasConfig);
    o.insert(u"command_count", commandCount);
    o.insert(u"skill_count", skillCount);
    o.insert(u"override", isOverride);
    return o;
}

// The name is the one field DaemonAgent::fromJson requires of an entry, so an entry with nothing
// else still decodes.
AgentsResponse AgentsResponse::fromJson(const json::Reader &r)
{
    return {r.readableObjectList<DaemonAgent>(u"agents", &DaemonAgent::fromJson, u"agent")};
}

} // namespace vantor
