/*
 * Decides from a snapshot of audio processes whether one known meeting application is recording,
 * and converts the origin of a recording to and from JSON. A fixed table ties a family to its wire
 * name and its application ids, and the lookups by family, name and id all walk it. Detection for
 * an automatic start needs one distinct recording process, while the check for an automatic stop
 * accepts any process of the family. The JSON reader stops at the first problem and throws a
 * decode error that carries the path of the failing part.
 */
#include "meeting/control/MeetingApplicationDetection.h"

#include "core/Json.h"

#include <QSet>

#include <limits>

namespace vantor::meeting {

namespace {

struct MeetingFamilyEntry
{
    MeetingApplicationFamily family;
    const char *name;
    // Lower case. Beyond the desktop clients' ids, the ids the Linux
    // clients report as their application id or binary.
    std::initializer_list<const char *> bundleIDs;
};

// A new family needs an entry here: without one, wireString falls through to a null string, and
// startOriginFromJson would reject the origin that toJson wrote.
const std::initializer_list<MeetingFamilyEntry> &meetingFamilyTable()
{
    static const std::initializer_list<MeetingFamilyEntry> table {
            {MeetingApplicationFamily::tencentMeeting,
             "tencentMeeting",
             {"com.tencent.meeting", "wemeetapp", "com.tencent.wemeet"}},
            {MeetingApplicationFamily::zoom, "zoom", {"us.zoom.xos", "zoom", "us.zoom.zoom"}},
            {MeetingApplicationFamily::microsoftTeams,
             "microsoftTeams",
             {"com.microsoft.teams", "com.microsoft.teams2", "teams-for-linux",
              "com.github.ismaelmartinez.teams_for_linux"}},
    };
    return table;
}

[[noreturn]] void throwOriginError(json::DecodeError::Kind kind, const QString &path,
                                   const QString &detail)
{
    throw json::DecodeError(kind, path, detail);
}

// The returned reference points into the object, which must outlive it. The path in the error
// names the enclosing object and not the absent key, which appears in the text.
const nlohmann::json &originMember(const nlohmann::json &object, const char *key,
                                   const QString &path)
{
    const auto found = object.find(key);
    if (found == object.end())
        throwOriginError(
                json::DecodeError::Kind::KeyNotFound, path,
                QStringLiteral("No value associated with key \"%1\".").arg(QLatin1String(key)));
    return *found;
}

} // namespace

QString wireString(MeetingApplicationFamily family)
{
    for (const MeetingFamilyEntry &entry : meetingFamilyTable()) {
        if (entry.family == family)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// Exact and case-sensitive, unlike the id lookup: "Zoom" gives no family here, while the id "ZOOM"
// does match in meetingApplicationFamily.
std::optional<MeetingApplicationFamily> meetingApplicationFamilyFromWire(QStringView text)
{
    for (const MeetingFamilyEntry &entry : meetingFamilyTable()) {
        if (text == QLatin1String(entry.name))
            return entry.family;
    }
    return std::nullopt;
}

std::optional<MeetingApplicationFamily> meetingApplicationFamily(const QString &bundleID)
{
    // Every snapshot asks this of every audio process: compared in place,
    // without a lower-cased copy, and by length first.
    for (const MeetingFamilyEntry &entry : meetingFamilyTable()) {
        for (const char *id : entry.bundleIDs) {
            const QLatin1StringView known(id);
            // "US.ZOOM.XOS" and "us.zoom.xos" both have 11 characters, so they go on to the
            // case-insensitive compare; a longer id is rejected by its size alone.
            if (bundleID.size() == known.size()
                && bundleID.compare(known, Qt::CaseInsensitive) == 0)
                return entry.family;
        }
    }
    return std::nullopt;
}

// Hashes the same three fields that equality compares. The set in detect relies on this to count
// equal identities once.
size_t qHash(const MeetingApplicationIdentity &identity, size_t seed)
{
    return qHashMulti(seed, int(identity.family), identity.bundleID, identity.pid);
}

// A manual origin has no identity to hash, so the constant -1 takes its place and manual origins
// still hash alike.
size_t qHash(const MeetingStartOrigin &origin, size_t seed)
{
    return origin.detected ? qHash(*origin.detected, seed) : qHashMulti(seed, -1);
}

MeetingApplicationDetection MeetingApplicationDetector::detect(const AudioProcessSnapshot &snapshot)
{
    // The pid is part of the identity: a process listed twice counts once, but two recording Zoom
    // processes with pids 100 and 101 are ambiguous.
    QSet<MeetingApplicationIdentity> identities;
    for (const AudioProcessState &state : snapshot.states()) {
        if (!state.isRunningInput)
            continue;
        const std::optional<MeetingApplicationFamily> family =
                meetingApplicationFamily(state.bundleID);
        if (!family)
            continue;
        identities.insert({*family, state.bundleID, state.pid});
        // Two are already ambiguous; the rest cannot change that.
        if (identities.size() > 1)
            return MeetingApplicationDetection::ambiguous();
    }
    if (identities.isEmpty())
        return MeetingApplicationDetection::none();
    return MeetingApplicationDetection::identified(*identities.cbegin());
}

bool MeetingApplicationDetector::isFamilyActive(const MeetingApplicationIdentity &identity,
                                                const AudioProcessSnapshot &snapshot)
{
    for (const AudioProcessState &state : snapshot.states()) {
        // An unknown id gives an empty optional, which does not equal a family, so unrelated
        // processes that use audio do not count.
        if ((state.isRunningInput || state.isRunningOutput)
            && meetingApplicationFamily(state.bundleID) == identity.family)
            return true;
    }
    return false;
}

nlohmann::json toJson(const MeetingStartOrigin &origin)
{
    if (!origin.detected)
        return {{"manual", nlohmann::json::object()}};
    const MeetingApplicationIdentity &identity = *origin.detected;
    // The nested braces matter: nlohmann json makes an object from a list whose elements are all
    // pairs starting with a string.
    return {{"detected",
             {{"_0",
               {{"family", wireString(identity.family).toStdString()},
                {"bundleID", identity.bundleID.toStdString()},
                {"pid", identity.pid}}}}}};
}

MeetingStartOrigin startOriginFromJson(const nlohmann::json &value)
{
    using Kind = json::DecodeError::Kind;
    if (!value.is_object())
        throwOriginError(Kind::TypeMismatch, {},
                         QStringLiteral("Expected to decode a dictionary."));
    const bool manual = value.contains("manual");
    const bool detected = value.contains("detected");
    // One comparison catches both bad cases, since the flags are equal when neither or both keys
    // exist. Further keys are ignored, as is the content of the "manual" object.
    if (manual == detected)
        throwOriginError(Kind::TypeMismatch, {},
                         QStringLiteral("Invalid number of keys found, expected one."));
    if (manual) {
        if (!value.at("manual").is_object())
            throwOriginError(Kind::TypeMismatch, QStringLiteral("manual"),
                             QStringLiteral("Expected to decode a dictionary."));
        return MeetingStartOrigin::manual();
    }
    const nlohmann::json &payload = value.at("detected");
    if (!payload.is_object())
        throwOriginError(Kind::TypeMismatch, QStringLiteral("detected"),
                         QStringLiteral("Expected to decode a dictionary."));
    const QString base = QStringLiteral("detected._0");
    const nlohmann::json &identity = originMember(payload, "_0", QStringLiteral("detected"));
    if (!identity.is_object())
        throwOriginError(Kind::TypeMismatch, base,
                         QStringLiteral("Expected to decode a dictionary."));
    // All three members are looked up before their types are checked, so a missing pid is reported
    // ahead of a mistyped family.
    const nlohmann::json &family = originMember(identity, "family", base);
    const nlohmann::json &bundleID = originMember(identity, "bundleID", base);
    const nlohmann::json &pid = originMember(identity, "pid", base);
    if (!family.is_string())
        throwOriginError(Kind::TypeMismatch, base + QStringLiteral(".family"),
                         QStringLiteral("Expected to decode a string."));
    const std::optional<MeetingApplicationFamily> known =
            meetingApplicationFamilyFromWire(QString::fromStdString(family.get<std::string>()));
    if (!known)
        throwOriginError(Kind::DataCorrupted, base + QStringLiteral(".family"),
                         QStringLiteral("Cannot initialize MeetingApplicationFamily from invalid "
                                        "String value %1")
                                 .arg(QString::fromStdString(family.get<std::string>())));
    if (!bundleID.is_string())
        throwOriginError(Kind::TypeMismatch, base + QStringLiteral(".bundleID"),
                         QStringLiteral("Expected to decode a string."));
    // Unsigned values are compared in their own type, because a huge one would turn negative as
    // int64. 2147483648 is rejected, 2147483647 and -1 pass, and 3.0 fails because it is a
    // floating-point number.
    if (!pid.is_number_integer()
        || (pid.is_number_unsigned()
                    ? pid.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint32>::max())
                    : (pid.get<std::int64_t>() < std::numeric_limits<qint32>::min()
                       || pid.get<std::int64_t>() > std::numeric_limits<qint32>::max())))
        throwOriginError(Kind::TypeMismatch, base + QStringLiteral(".pid"),
                         QStringLiteral("Expected to decode an Int32."));
    // The range check above is what lets the narrowing to qint32 keep the value.
    return MeetingStartOrigin::detectedBy({*known,
                                           QString::fromStdString(bundleID.get<std::string>()),
                                           qint32(pid.get<std::int64_t>())});
}

} // namespace vantor::meeting
