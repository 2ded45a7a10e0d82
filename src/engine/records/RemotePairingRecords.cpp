/*
 * Converts pairing codes, paired controllers and the revoke answer between engine JSON and
 * records. The controllers list is read and written element by element through
 * RemotePairedController, and the three answers carry an optional error text that is written only
 * when present. A controller's dates are parsed into QDateTime, while a code's expiry passes
 * through as text.
 */
#include "engine/records/RemotePairingRecords.h"

#include "engine/records/EngineJson.h"

#include <QJsonArray>

namespace vantor {

using engine::engineDateValue;
using engine::engineReader;

RemotePairingCodeResponse RemotePairingCodeResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    // expires_at is read with string(), not engineDate(), so toJson gives back the same text
    // without reformatting it.
    return {r.string(u"code"), r.string(u"expires_at"), r.optString(u"error")};
}

QJsonObject RemotePairingCodeResponse::toJson() const
{
    QJsonObject o {{u"code"_qs, code}, {u"expires_at"_qs, expiresAt}};
    json::insertIfPresent(o, u"error", error);
    return o;
}

RemotePairedController RemotePairedController::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    RemotePairedController c;
    c.id = r.string(u"id");
    c.controllerDeviceId = r.string(u"controller_device_id");
    c.displayName = r.optString(u"display_name");
    c.platform = r.optString(u"platform");
    c.appVersion = r.optString(u"app_version");
    c.pairedAt = r.engineDate(u"paired_at");
    c.lastSeenAt = r.engineDate(u"last_seen_at");
    // The only date here that may be absent. A value marks the controller as revoked, so a missing
    // one must not be replaced by a default date.
    c.revokedAt = r.optEngineDate(u"revoked_at");
    return c;
}

QJsonObject RemotePairedController::toJson() const
{
    QJsonObject o;
    o.insert(u"id", id);
    o.insert(u"controller_device_id", controllerDeviceId);
    json::insertIfPresent(o, u"display_name", displayName);
    json::insertIfPresent(o, u"platform", platform);
    json::insertIfPresent(o, u"app_version", appVersion);
    o.insert(u"paired_at", engineDateValue(pairedAt));
    o.insert(u"last_seen_at", engineDateValue(lastSeenAt));
    // engineDateValue is given the date itself, so the optional is tested and unwrapped here. A
    // controller that is not revoked gets no "revoked_at" key at all.
    if (revokedAt)
        o.insert(u"revoked_at", engineDateValue(*revokedAt));
    return o;
}

RemotePairingsResponse RemotePairingsResponse::fromJson(const json::Reader &in)
{
    const json::Reader r = engineReader(in);
    RemotePairingsResponse response;
    response.controllers = r.readableObjectList<RemotePairedController>(
            u"controllers", &RemotePairedController::fromJson, u"paired phone");
    response.error = r.optString(u"error");
    return response;
}

QJsonObject RemotePairingsResponse::toJson() const
{
    QJsonArray list;
    for (const RemotePairedController &controller : controllers)
        list.append(controller.toJson());
    // With no controllers the key is still written, holding an empty array.
    QJsonObject o {{u"controllers"_qs, list}};
    json::insertIfPresent(o, u"error", error);
    return o;
}

RemoteRevokeResponse RemoteRevokeResponse::fromJson(const json::Reader &in)
{
    // Without an error text the record holds no value, and toJson then returns {}.
    return {engineReader(in).optString(u"error")};
}

QJsonObject RemoteRevokeResponse::toJson() const
{
    QJsonObject o;
    json::insertIfPresent(o, u"error", error);
    return o;
}

} // namespace vantor
