/*
 * Converts share records between engine JSON and value structs, and share phases between enum and
 * wire text. Apart from the share list, each fromJson wraps its reader with engineReader and then
 * reads fields by snake_case key, and toJson writes the same keys back. Records hold the phase as
 * plain text, so code that must act on it goes through sharePhaseFromText first and isTerminal
 * after. The constant phase table is the only state the functions have in common.
 */
#include "engine/records/ShareRecords.h"

#include "engine/records/EngineJson.h"

#include <array>

namespace vantor {

using engine::engineReader;

namespace {

// Both lookups walk this one table, so the two directions cannot disagree. A new enumerator needs
// a row here and a larger count; without a row its text is never recognised and sharePhaseText
// returns an empty string for it.
constexpr std::array<std::pair<SharePhase, QStringView>, 7> phaseNames {{
        {SharePhase::accepted, u"accepted"},
        {SharePhase::rendering, u"rendering"},
        {SharePhase::uploading, u"uploading"},
        {SharePhase::listing, u"listing"},
        {SharePhase::completed, u"completed"},
        {SharePhase::failed, u"failed"},
        {SharePhase::cancelled, u"cancelled"},
}};

} // namespace

std::optional<SharePhase> sharePhaseFromText(QStringView text)
{
    // The comparison is exact and case-sensitive: "listing" gives SharePhase::listing, "Listing"
    // gives nothing.
    for (const auto &[phase, name] : phaseNames) {
        if (text == name)
            return phase;
    }
    return std::nullopt;
}

QString sharePhaseText(SharePhase phase)
{
    for (const auto &[candidate, name] : phaseNames) {
        if (candidate == phase)
            return name.toString();
    }
    return {};
}

bool isTerminal(SharePhase phase)
{
    // Lists the end states by name, so an enumerator added later counts as still running until it
    // is added here.
    return phase == SharePhase::completed || phase == SharePhase::failed
            || phase == SharePhase::cancelled;
}

SessionShareResult SessionShareResult::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    SessionShareResult result;
    result.url = r.string(u"url");
    result.key = r.string(u"key");
    result.size = r.int64(u"size");
    // Absence is flattened to an empty string here, so toJson later writes "upload_id" as "" for a
    // reply that had no such key.
    result.uploadId = r.optString(u"upload_id").value_or(QString());
    // Anything but a boolean counts as false and never fails the reply.
    if (const auto value = r.optValue(u"summary_fallback"); value && value->isBool())
        result.summaryFallback = value->toBool();
    return result;
}

QJsonObject SessionShareResult::toJson() const
{
    return {{u"url"_qs, url},
            {u"key"_qs, key},
            {u"size"_qs, size},
            {u"upload_id"_qs, uploadId},
            {u"summary_fallback"_qs, summaryFallback}};
}

SessionShareTaskHandle SessionShareTaskHandle::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // Filled by position, so the order must follow the member declarations. All five are strings,
    // and a swapped pair would still compile.
    return {r.string(u"task_id"), r.string(u"session_id"), r.string(u"agent"), r.string(u"phase"),
            r.string(u"status")};
}

QJsonObject SessionShareTaskHandle::toJson() const
{
    return {{u"task_id"_qs, taskId},
            {u"session_id"_qs, sessionId},
            {u"agent"_qs, agent},
            {u"phase"_qs, phase},
            {u"status"_qs, status}};
}

SessionShareTaskSnapshot SessionShareTaskSnapshot::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    SessionShareTaskSnapshot s;
    s.taskId = r.string(u"task_id");
    s.sessionId = r.string(u"session_id");
    // Unlike the optionals below, a missing agent becomes an empty string and its absence is no
    // longer visible.
    s.agent = r.optString(u"agent").value_or(QString());
    s.phase = r.string(u"phase");
    s.url = r.optString(u"url");
    s.uploadId = r.optString(u"upload_id");
    s.error = r.optString(u"error");
    s.createdAt = r.optString(u"created_at");
    s.updatedAt = r.optString(u"updated_at");
    return s;
}

QJsonObject SessionShareTaskSnapshot::toJson() const
{
    QJsonObject o {{u"task_id"_qs, taskId},
                   {u"session_id"_qs, sessionId},
                   {u"agent"_qs, agent},
                   {u"phase"_qs, phase}};
    // From here on absent values leave their key out, whereas the four keys above are written even
    // when empty.
    json::insertIfPresent(o, u"url", url);
    json::insertIfPresent(o, u"upload_id", uploadId);
    json::insertIfPresent(o, u"error", error);
    json::insertIfPresent(o, u"created_at", createdAt);
    json::insertIfPresent(o, u"updated_at", updatedAt);
    return o;
}

SessionShareEntry SessionShareEntry::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.string(u"upload_id"), r.string(u"url"), r.string(u"filename"),
            r.string(u"created_at")};
}

QJsonObject SessionShareEntry::toJson() const
{
    return {{u"upload_id"_qs, uploadId},
            {u"url"_qs, url},
            {u"filename"_qs, filename},
            {u"created_at"_qs, createdAt}};
}

SessionSharesList SessionSharesList::fromJson(const json::Reader &r)
{
    // The reader is passed on unwrapped; each entry wraps its own in SessionShareEntry::fromJson.
    return {r.readableObjectList<SessionShareEntry>(u"shares", &SessionShareEntry::fromJson,
                                                    u"share")};
}

SessionShareRetraction SessionShareRetraction::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    return {r.boolean(u"deleted"), r.string(u"id"), r.int64(u"cdn_eviction_seconds")};
}

QJsonObject SessionShareRetraction::toJson() const
{
    return {{u"deleted"_qs, deleted},
            {u"id"_qs, id},
            {u"cdn_eviction_seconds"_qs, cdnEvictionSeconds}};
}

} // namespace vantor
