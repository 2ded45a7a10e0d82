#pragma once

// The computer-use app policy read the plain way: the pre-scan over the
// bytes, then the reader member by member, with nothing taken straight from
// the parsed document. Every policy must read to exactly this, however the
// decoder gets there; the tests and the fuzz target compare against it.

#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/computeruse/StrictJSONScanner.h"

namespace vantor::test {

inline ComputerUseAppPolicySnapshot referenceAppPolicyDecode(QByteArrayView bytes)
{
    StrictJSONScanner::scanAppPolicyDocument(bytes);
    const json::Reader r = json::parseObject(bytes).withKeyRule(json::KeyRule::FieldNames);
    validateAppPolicyMemberSet(r, {u"schemaVersion"_qs, u"revision"_qs, u"entries"_qs},
                               u"snapshot"_qs);
    const qint64 schemaVersion = r.int64(u"schema_version");
    const quint64 revision = r.uint64(u"revision");
    const json::Array array = r.array(u"entries");
    QList<ComputerUseAppPolicyEntry> entries;
    for (qsizetype i = 0; i < array.size(); ++i)
        entries.append(ComputerUseAppPolicyEntry::fromJson(array.object(i)));
    return ComputerUseAppPolicySnapshot::make(schemaVersion, revision, std::move(entries));
}

} // namespace vantor::test
