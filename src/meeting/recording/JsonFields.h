#pragma once

#include "core/Json.h"
#include "meeting/recording/RecordingRecords.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// Checked reading and exact writing of nlohmann-json values for the meeting
// files (manifest.json and the job files). Every failure to read throws
// json::DecodeError naming the path ("tracks[1].firstHostTime"): a missing
// key is KeyNotFound, a null where a value is required ValueNotFound, a value
// of another type TypeMismatch, an unknown enumeration text DataCorrupted.

namespace vantor::meeting::jsonfields {

using Json = nlohmann::json;

// "a.b", or "b" at the root; "a[3]".
QString keyPath(const QString &path, const char *key);
QString indexPath(const QString &path, size_t index);

// A double as written: a whole number without a fraction ("60", not "60.0"),
// which reads back equal; anything else in its shortest exact form. A value
// that is not finite throws RecordingEncodeError naming `path`.
Json number(double value, const QString &path);

// "string", "integer", "number", ... as error details name them.
const char *typeName(const Json &value);
[[noreturn]] void mismatch(const Json &value, const QString &path, const char *expected);
[[noreturn]] void invalidEnum(const char *type, const QString &text, const QString &path);

void requireObject(const Json &value, const QString &path);
// A required member: missing or null fails.
const Json &member(const Json &object, const char *key, const QString &path);
// An optional member: none when missing or null.
const Json *optionalMember(const Json &object, const char *key);

qint64 int64Value(const Json &value, const QString &path);
quint64 uint64Value(const Json &value, const QString &path);
double doubleValue(const Json &value, const QString &path);
bool boolValue(const Json &value, const QString &path);
QString stringValue(const Json &value, const QString &path);
TrackSource trackSourceValue(const Json &value, const QString &path);

qint64 int64Member(const Json &object, const char *key, const QString &path);
quint64 uint64Member(const Json &object, const char *key, const QString &path);
int intMember(const Json &object, const char *key, const QString &path);
double doubleMember(const Json &object, const char *key, const QString &path);
bool boolMember(const Json &object, const char *key, const QString &path);
QString stringMember(const Json &object, const char *key, const QString &path);
TrackSource trackSourceMember(const Json &object, const char *key, const QString &path);
const Json &arrayMember(const Json &object, const char *key, const QString &path);

// The elements of a JSON array, each read by `decode(element, "path[i]")`.
template<typename T, typename Decode>
QList<T> listValue(const Json &array, const QString &path, Decode decode)
{
    if (!array.is_array())
        mismatch(array, path, "array");
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (size_t i = 0; i < array.size(); ++i)
        out.append(decode(array[i], indexPath(path, i)));
    return out;
}

template<typename T, typename Decode>
QList<T> listMember(const Json &object, const char *key, const QString &path, Decode decode)
{
    return listValue<T>(member(object, key, path), keyPath(path, key), decode);
}

} // namespace vantor::meeting::jsonfields
