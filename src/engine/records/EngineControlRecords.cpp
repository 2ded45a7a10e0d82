#include "engine/records/EngineControlRecords.h"

#include "engine/records/EngineJson.h"

namespace vantor {

using engine::engineReader;

ChromeStatus ChromeStatus::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"probe_error", u"probeError"}});
    return {r.boolean(u"running"), r.boolean(u"visible"), r.boolean(u"probe_error")};
}

QJsonObject ChromeStatus::toJson() const
{
    return {{u"running"_qs, running}, {u"visible"_qs, visible}, {u"probe_error"_qs, probeError}};
}

ChromeProfileOption ChromeProfileOption::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"display_name", u"displayName"},
                                         {u"is_last_used", u"isLastUsed"},
                                         {u"is_configured", u"isConfigured"},
                                         {u"is_effective", u"isEffective"}});
    return {r.string(u"name"),          r.string(u"display_name"),   r.boolean(u"exists"),
            r.boolean(u"is_last_used"), r.boolean(u"is_configured"), r.boolean(u"is_effective")};
}

QJsonObject ChromeProfileOption::toJson() const
{
    return {{u"name"_qs, name},
            {u"display_name"_qs, displayName},
            {u"exists"_qs, exists},
            {u"is_last_used"_qs, isLastUsed},
            {u"is_configured"_qs, isConfigured},
            {u"is_effective"_qs, isEffective}};
}

QString ChromeProfileState::resolvedCloneStatus() const
{
    if (cloneStatus && !cloneStatus->isEmpty())
        return *cloneStatus;
    if (lastCloneSource && !lastCloneSource->isEmpty())
        return refreshRequired ? QStringLiteral("stale") : QStringLiteral("current");
    return QStringLiteral("missing");
}

ChromeProfileState ChromeProfileState::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"configured_profile", u"configuredProfile"},
                                         {u"detected_profile", u"detectedProfile"},
                                         {u"effective_profile", u"effectiveProfile"},
                                         {u"last_clone_source", u"lastCloneSource"},
                                         {u"clone_status", u"cloneStatus"},
                                         {u"refresh_required", u"refreshRequired"}});
    ChromeProfileState state;
    state.mode = r.string(u"mode");
    state.configuredProfile = r.optString(u"configured_profile");
    state.detectedProfile = r.optString(u"detected_profile");
    state.effectiveProfile = r.optString(u"effective_profile");
    state.lastCloneSource = r.optString(u"last_clone_source");
    state.cloneStatus = r.optString(u"clone_status");
    state.refreshRequired = r.boolean(u"refresh_required");
    state.profiles = r.readableObjectList<ChromeProfileOption>(
            u"profiles", &ChromeProfileOption::fromJson, u"browser profile");
    return state;
}

QJsonObject ChromeProfileState::toJson() const
{
    QJsonObject o;
    o.insert(u"mode", mode);
    json::insertIfPresent(o, u"configured_profile", configuredProfile);
    json::insertIfPresent(o, u"detected_profile", detectedProfile);
    json::insertIfPresent(o, u"effective_profile", effectiveProfile);
    json::insertIfPresent(o, u"last_clone_source", lastCloneSource);
    json::insertIfPresent(o, u"clone_status", cloneStatus);
    o.insert(u"refresh_required", refreshRequired);
    QJsonArray list;
    for (const auto &profile : profiles)
        list.append(profile.toJson());
    o.insert(u"profiles", list);
    return o;
}

QJsonObject ChromeProfileUpdateRequest::toJson() const
{
    QJsonObject o {{u"mode"_qs, mode}};
    json::insertIfPresent(o, u"profile", profile);
    return o;
}

PermissionsStatus PermissionsStatus::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"screen_recording", u"screenRecording"}});
    return {r.string(u"screen_recording"), r.string(u"accessibility"), r.optString(u"automation")};
}

QJsonObject PermissionsStatus::toJson() const
{
    QJsonObject o {{u"screen_recording"_qs, screenRecording}, {u"accessibility"_qs, accessibility}};
    json::insertIfPresent(o, u"automation", automation);
    return o;
}

PermissionResult PermissionResult::fromJson(const json::Reader &r)
{
    return {r.string(u"permission"), r.string(u"status"), r.optString(u"message")};
}

QJsonObject PermissionResult::toJson() const
{
    QJsonObject o {{u"permission"_qs, permission}, {u"status"_qs, status}};
    json::insertIfPresent(o, u"message", message);
    return o;
}

InjectRetractOutcome injectRetractOutcomeFromStatus(const std::optional<QString> &status)
{
    if (status == u"retracted"_qs)
        return InjectRetractOutcome::retracted;
    if (status == u"already_committed"_qs)
        return InjectRetractOutcome::alreadyCommitted;
    return InjectRetractOutcome::unknown;
}

ForegroundHint ForegroundHint::fromJson(const json::Reader &in)
{
    const json::Reader r =
            engineReader(in, {{u"app_name", u"appName"}, {u"bundle_id", u"bundleId"}});
    return {r.optInt(u"pid"), r.optString(u"app_name"), r.optString(u"bundle_id")};
}

QJsonObject ForegroundHint::toJson() const
{
    QJsonObject o;
    if (pid)
        o.insert(u"pid", *pid);
    json::insertIfPresent(o, u"app_name", appName);
    json::insertIfPresent(o, u"bundle_id", bundleId);
    return o;
}

CaptureWindowResponse CaptureWindowResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"image_base64", u"imageBase64"}});
    return {r.string(u"image_base64"), r.int64(u"width"), r.int64(u"height")};
}

QueueEnqueueReply QueueEnqueueReply::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in, {{u"message_id", u"messageId"}});
    return {r.boolean(u"ok"), r.string(u"outcome"), r.optString(u"message_id")};
}

QJsonObject AnswerBody::toJson() const
{
    return {{u"id"_qs, id}, {u"values"_qs, QJsonArray::fromStringList(values)}};
}

QJsonObject QuestionResponseBody::toJson() const
{
    QJsonObject o {{u"request_id"_qs, requestID}, {u"action"_qs, action}};
    if (answers) {
        QJsonArray list;
        for (const auto &answer : *answers)
            list.append(answer.toJson());
        o.insert(u"answers", list);
    }
    return o;
}

StreamError StreamError::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in,
                                        {{u"current_plan", u"currentPlan"},
                                         {u"reset_at", u"resetAt"},
                                         {u"auto_refill_started", u"autoRefillStarted"},
                                         {u"retry_after_seconds", u"retryAfterSeconds"}});
    StreamError e;
    e.error = r.optString(u"error");
    e.code = r.optString(u"code");
    e.message = r.optString(u"message");
    e.currentPlan = r.optString(u"current_plan");
    e.resetAt = r.optString(u"reset_at");
    e.autoRefillStarted = r.optBool(u"auto_refill_started");
    e.retryAfterSeconds = r.optInt64(u"retry_after_seconds");
    return e;
}

CaptureError CaptureError::fromJson(const json::Reader &r)
{
    return {r.optString(u"error"), r.optString(u"code")};
}

} // namespace vantor
