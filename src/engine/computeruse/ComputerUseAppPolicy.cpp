#include "engine/computeruse/ComputerUseAppPolicy.h"

#include "engine/computeruse/WireJsonWriter.h"

namespace vantor {

QString wireText(ComputerUseAppPolicyDecision decision)
{
    return decision == ComputerUseAppPolicyDecision::Ask ? QStringLiteral("ask")
                                                         : QStringLiteral("blocked");
}

ComputerUseAppPolicyEntry ComputerUseAppPolicyEntry::fromJson(const json::Reader &r)
{
    return {r.string(u"bundle_id"), r.string(u"decision"), r.string(u"source")};
}

ComputerUseAppPolicySnapshot ComputerUseAppPolicySnapshot::fromJson(const json::Reader &r)
{
    ComputerUseAppPolicySnapshot s;
    s.schemaVersion = r.int64(u"schema_version");
    s.revision = r.uint64(u"revision");
    s.entries =
            r.array(u"entries").objects<ComputerUseAppPolicyEntry>([](const json::Reader &entry) {
                return ComputerUseAppPolicyEntry::fromJson(entry);
            });
    return s;
}

QByteArray appPolicyUpdateBody(const QString &bundleID, ComputerUseAppPolicyDecision decision)
{
    return WireJsonObject()
            .int64(u"schema_version", 1)
            .string(u"bundle_id", bundleID)
            .string(u"decision", wireText(decision))
            .toJson();
}

QByteArray appPolicyRevokeBody(const QString &bundleID)
{
    return WireJsonObject().int64(u"schema_version", 1).string(u"bundle_id", bundleID).toJson();
}

} // namespace vantor
