/*
 * Converts the recording records to JSON and back through nlohmann values, with checks in both
 * directions. When reading, each xFromJson function first requires an object, then pulls its
 * fields through the typed member helpers, which look up the key, reject null and check the type.
 * When writing, the toJson functions build nested objects and send every double through number().
 * A key path is handed down through the calls so that an error can name the exact field. The first
 * failure throws and ends the whole conversion.
 */
#include "meeting/recording/RecordingJson.h"

#include "meeting/recording/JsonFields.h"

#include <cmath>
#include <limits>

namespace vantor::meeting {

namespace jsonfields {

using vantor::json::DecodeError;

QString keyPath(const QString &path, const char *key)
{
    return path.isEmpty() ? QString::fromLatin1(key) : path + u'.' + QLatin1StringView(key);
}

QString indexPath(const QString &path, size_t index)
{
    return path + u'[' + QString::number(index) + u']';
}

Json number(double value, const QString &path)
{
    if (!std::isfinite(value))
        throw RecordingEncodeError(path);
    // A whole number is written without a fraction ("60", not "60.0"), as
    // the platform's JSON encoders write doubles; it reads back equal.
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    // Casting -0.0 to an integer would lose its sign, so it stays a floating-point value.
    const bool negativeZero = value == 0 && std::signbit(value);
    // 60.0 becomes the integer 60, while 2.5 stays a double. The size limit also keeps the cast
    // within the qint64 range; from 2^53 upwards a whole number stays a double.
    if (value == std::trunc(value) && std::abs(value) < exactIntegers && !negativeZero)
        return qint64(value);
    return value;
}

const char *typeName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean";
    // Signed and unsigned share one name, so an integer that is merely out of range is reported
    // as, for example, "expected unsigned 64-bit integer, found integer".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "number";
    case Json::value_t::string:
        return "string";
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    default:
        return "nothing";
    }
}

void mismatch(const Json &value, const QString &path, const char *expected)
{
    throw DecodeError(
            DecodeError::Kind::TypeMismatch, path,
            QStringLiteral("expected %1, found %2")
                    .arg(QLatin1StringView(expected), QLatin1StringView(typeName(value))));
}

// The text comes from the document and may itself contain "%1". Passing both arguments in one
// arg() call substitutes them in a single pass, so such text is left as it is.
void invalidEnum(const char *type, const QString &text, const QString &path)
{
    throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                      QStringLiteral("Cannot initialize %1 from invalid String value %2")
                              .arg(QLatin1StringView(type), text));
}

void requireObject(const Json &value, const QString &path)
{
    if (!value.is_object())
        mismatch(value, path, "object");
}

// The returned reference points into `object` and lives only as long as it does. On a value that
// is not an object, find() gives end(), which would be reported as a missing key; callers
// therefore run requireObject() first to get a type error instead.
const Json &member(const Json &object, const char *key, const QString &path)
{
    const auto it = object.find(key);
    if (it == object.end())
        throw DecodeError(DecodeError::Kind::KeyNotFound, keyPath(path, key),
                          QStringLiteral("no value for key \"%1\"").arg(QLatin1StringView(key)));
    if (it->is_null())
        throw DecodeError(DecodeError::Kind::ValueNotFound, keyPath(path, key),
                          QStringLiteral("null for key \"%1\"").arg(QLatin1StringView(key)));
    return *it;
}

const Json *optionalMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // The pointer refers to the element inside `object`, so it must not be kept past the object's
    // lifetime.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

qint64 int64Value(const Json &value, const QString &path)
{
    // is_number_integer() is also true for unsigned values, hence the second test. Values stored
    // as unsigned take the branch below, where the upper bound is checked.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        // 9223372036854775807 is accepted; one more falls through to mismatch(). That function
        // never returns, which is why no return statement follows it.
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(number);
    }
    mismatch(value, path, "64-bit integer");
}

quint64 uint64Value(const Json &value, const QString &path)
{
    if (value.is_number_unsigned())
        return value.get<quint64>();
    // nlohmann reads every non-negative integer as unsigned, so a signed one
    // here is negative.
    mismatch(value, path, "unsigned 64-bit integer");
}

double doubleValue(const Json &value, const QString &path)
{
    // Integers are accepted as well as fractions. This is needed to read back what number()
    // writes, since a sample rate of 48000.0 is stored as 48000.
    if (!value.is_number())
        mismatch(value, path, "number");
    return value.get<double>();
}

bool boolValue(const Json &value, const QString &path)
{
    if (!value.is_boolean())
        mismatch(value, path, "boolean");
    return value.get<bool>();
}

QString stringValue(const Json &value, const QString &path)
{
    if (!value.is_string())
        mismatch(value, path, "string");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

TrackSource trackSourceValue(const Json &value, const QString &path)
{
    const QString text = stringValue(value, path);
    if (const auto source = trackSourceFromWire(text))
        return *source;
    invalidEnum("TrackSource", text, path);
}

// The typed member functions share this shape: member() reports a missing or null key, then the
// value function checks the type, using the key's full path for its own errors.
qint64 int64Member(const Json &object, const char *key, const QString &path)
{
    return int64Value(member(object, key, path), keyPath(path, key));
}

quint64 uint64Member(const Json &object, const char *key, const QString &path)
{
    return uint64Value(member(object, key, path), keyPath(path, key));
}

int intMember(const Json &object, const char *key, const QString &path)
{
    // Reading at 64 bits first lets the range be tested before narrowing: 3000000000 passes
    // int64Member() but is refused here, where a direct cast would change its value.
    const qint64 number = int64Member(object, key, path);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        mismatch(member(object, key, path), keyPath(path, key), "integer");
    return int(number);
}

double doubleMember(const Json &object, const char *key, const QString &path)
{
    return doubleValue(member(object, key, path), keyPath(path, key));
}

bool boolMember(const Json &object, const char *key, const QString &path)
{
    return boolValue(member(object, key, path), keyPath(path, key));
}

QString stringMember(const Json &object, const char *key, const QString &path)
{
    return stringValue(member(object, key, path), keyPath(path, key));
}

TrackSource trackSourceMember(const Json &object, const char *key, const QString &path)
{
    return trackSourceValue(member(object, key, path), keyPath(path, key));
}

// Gives access to the array in place, without copying its elements; the reference depends on
// `object` staying alive.
const Json &arrayMember(const Json &object, const char *key, const QString &path)
{
    const Json &value = member(object, key, path);
    if (!value.is_array())
        mismatch(value, keyPath(path, key), "array");
    return value;
}

} // namespace jsonfields

namespace {

using namespace jsonfields;

CaptureGapReason gapReasonValue(const Json &value, const QString &path)
{
    const QString text = stringValue(value, path);
    if (const auto reason = captureGapReasonFromWire(text))
        return *reason;
    invalidEnum("CaptureGapReason", text, path);
}

} // namespace

// The base class is initialised before m_path, so the message is built from `path` before it is
// moved away.
RecordingEncodeError::RecordingEncodeError(QString path)
    : Error(QStringLiteral("Cannot encode %1: not a finite number").arg(path))
    , m_path(std::move(path))
{
}

// ---- writing

Json toJson(const Gap &gap)
{
    // A gap holds no doubles, so nothing in it can raise RecordingEncodeError and no path is
    // needed.
    return Json {{"droppedFrames", gap.droppedFrames},
                 {"reason", wireString(gap.reason).toStdString()},
                 {"startSample", gap.startSample},
                 {"track", wireString(gap.track).toStdString()}};
}

// The path matters only for sampleRate, the one field that can fail to encode. Host times go in as
// unsigned integers, the form uint64Value() demands when they are read back.
Json toJson(const TrackClock &clock, const QString &path)
{
    return Json {{"droppedFrames", clock.droppedFrames},
                 {"firstHostTime", clock.firstHostTime},
                 {"firstSampleTime", clock.firstSampleTime},
                 {"lastHostTime", clock.lastHostTime},
                 {"lastSampleTime", clock.lastSampleTime},
                 {"sampleRate", number(clock.sampleRate, keyPath(path, "sampleRate"))},
                 {"source", wireString(clock.source).toStdString()},
                 {"totalFrames", clock.totalFrames}};
}

Json toJson(const DriftInfo &drift, const QString &path)
{
    return Json {{"interTrackOffsetSeconds",
                  number(drift.interTrackOffsetSeconds, keyPath(path, "interTrackOffsetSeconds"))},
                 {"micPPM", number(drift.micPPM, keyPath(path, "micPPM"))},
                 {"resampleApplied", drift.resampleApplied},
                 {"systemPPM", number(drift.systemPPM, keyPath(path, "systemPPM"))}};
}

Json toJson(const TrackMapping &mapping)
{
    return Json {{"left", wireString(mapping.left).toStdString()},
                 {"right", wireString(mapping.right).toStdString()}};
}

Json toJson(const TrackManifest &manifest)
{
    // Starting from an explicit array makes an empty list come out as []. A default-constructed
    // value would be written as null, which listMember() rejects.
    Json tracks = Json::array();
    // The index goes into the path, so a bad rate in the second track is reported as
    // "tracks[1].sampleRate".
    for (qsizetype i = 0; i < manifest.tracks.size(); ++i)
        tracks.push_back(
                toJson(manifest.tracks[i], indexPath(QStringLiteral("tracks"), size_t(i))));
    Json gaps = Json::array();
    for (const Gap &gap : manifest.gaps)
        gaps.push_back(toJson(gap));
    return Json {{"combinedDuration",
                  number(manifest.combinedDuration, QStringLiteral("combinedDuration"))},
                 {"driftCorrection",
                  toJson(manifest.driftCorrection, QStringLiteral("driftCorrection"))},
                 {"formatVersion", manifest.formatVersion},
                 {"gaps", std::move(gaps)},
                 {"sha256", manifest.sha256.toStdString()},
                 {"trackMapping", toJson(manifest.trackMapping)},
                 {"tracks", std::move(tracks)}};
}

QByteArray encodeJson(const Json &value)
{
    // nlohmann's objects keep their keys sorted; dump() without an indent
    // writes no whitespace.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray encodeManifest(const TrackManifest &manifest)
{
    return encodeJson(toJson(manifest));
}

// ---- reading

Gap gapFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    Gap gap;
    gap.droppedFrames = int64Member(value, "droppedFrames", path);
    // Gaps written before reasons existed were all capture losses.
    const auto reason = value.find("reason");
    // A null counts as an absent reason, but a text that matches no known reason still fails with
    // DataCorrupted instead of falling back.
    gap.reason = (reason == value.end() || reason->is_null())
            ? CaptureGapReason::captureLoss
            : gapReasonValue(*reason, keyPath(path, "reason"));
    gap.startSample = int64Member(value, "startSample", path);
    gap.track = trackSourceMember(value, "track", path);
    return gap;
}

// Checks the type and range of each field on its own. Relations between fields, such as the first
// time preceding the last, are not tested here.
TrackClock trackClockFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    TrackClock clock;
    clock.droppedFrames = int64Member(value, "droppedFrames", path);
    clock.firstHostTime = uint64Member(value, "firstHostTime", path);
    clock.firstSampleTime = int64Member(value, "firstSampleTime", path);
    clock.lastHostTime = uint64Member(value, "lastHostTime", path);
    clock.lastSampleTime = int64Member(value, "lastSampleTime", path);
    clock.sampleRate = doubleMember(value, "sampleRate", path);
    clock.source = trackSourceMember(value, "source", path);
    clock.totalFrames = int64Member(value, "totalFrames", path);
    return clock;
}

DriftInfo driftInfoFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    DriftInfo drift;
    drift.interTrackOffsetSeconds = doubleMember(value, "interTrackOffsetSeconds", path);
    drift.micPPM = doubleMember(value, "micPPM", path);
    drift.resampleApplied = boolMember(value, "resampleApplied", path);
    drift.systemPPM = doubleMember(value, "systemPPM", path);
    return drift;
}

TrackMapping trackMappingFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    // Braced initialisers are evaluated from left to right, so a fault in "left" is reported
    // before one in "right".
    return {trackSourceMember(value, "left", path), trackSourceMember(value, "right", path)};
}

TrackManifest trackManifestFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    TrackManifest manifest;
    manifest.combinedDuration = doubleMember(value, "combinedDuration", path);
    manifest.driftCorrection = driftInfoFromJson(member(value, "driftCorrection", path),
                                                 keyPath(path, "driftCorrection"));
    // Any int is accepted as the version; the value is passed on without being compared with a
    // supported one.
    manifest.formatVersion = intMember(value, "formatVersion", path);
    // Each element reaches gapFromJson() with its own path, such as "gaps[0]", so errors inside a
    // list still point to one entry.
    manifest.gaps = listMember<Gap>(value, "gaps", path, gapFromJson);
    manifest.sha256 = stringMember(value, "sha256", path);
    manifest.trackMapping = trackMappingFromJson(member(value, "trackMapping", path),
                                                 keyPath(path, "trackMapping"));
    manifest.tracks = listMember<TrackClock>(value, "tracks", path, trackClockFromJson);
    return manifest;
}

Json parseJson(const QByteArray &bytes)
{
    // With exceptions off, a parse failure yields a discarded value, which is turned into
    // DecodeError so that callers handle one error type. Empty input and extra text after the
    // document fail too. The path is empty because no field is involved.
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        throw DecodeError(DecodeError::Kind::DataCorrupted, {},
                          QStringLiteral("The given data was not valid JSON."));
    return value;
}

TrackManifest decodeManifest(const QByteArray &bytes)
{
    // The root path is left empty, so reported paths begin directly with a manifest key.
    return trackManifestFromJson(parseJson(bytes));
}

} // namespace vantor::meeting
