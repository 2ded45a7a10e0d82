#pragma once

#include "meeting/capture/AudioProcesses.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>

#include <optional>

namespace vantor::meeting {

// The meeting applications a recording can start for by itself.
enum class MeetingApplicationFamily { tencentMeeting, zoom, microsoftTeams };

// The case name: "tencentMeeting", "zoom", "microsoftTeams".
QString wireString(MeetingApplicationFamily family);
std::optional<MeetingApplicationFamily> meetingApplicationFamilyFromWire(QStringView text);
// The family of an application id, compared whole after lower-casing it;
// none for any other id (a vendor's helper process with a longer id too).
std::optional<MeetingApplicationFamily> meetingApplicationFamily(const QString &bundleID);

// One process of a meeting application; the id is kept as the process
// reports it.
struct MeetingApplicationIdentity
{
    MeetingApplicationFamily family = MeetingApplicationFamily::zoom;
    QString bundleID;
    qint32 pid = 0;

    bool operator==(const MeetingApplicationIdentity &) const = default;
};
size_t qHash(const MeetingApplicationIdentity &identity, size_t seed = 0);

// Which meeting application holds the microphone in one snapshot.
struct MeetingApplicationDetection
{
    enum class Kind { identified, none, ambiguous };
    Kind kind = Kind::none;
    // Only for identified.
    std::optional<MeetingApplicationIdentity> identity;

    static MeetingApplicationDetection none() { return {}; }
    static MeetingApplicationDetection ambiguous() { return {Kind::ambiguous, std::nullopt}; }
    static MeetingApplicationDetection identified(MeetingApplicationIdentity identity)
    {
        return {Kind::identified, std::move(identity)};
    }
    bool operator==(const MeetingApplicationDetection &) const = default;
};

namespace MeetingApplicationDetector {

// For automatic start: the processes that record from an input (output
// alone does not count) and belong to a family; exactly one distinct
// identity is identified, two or more are ambiguous.
MeetingApplicationDetection detect(const AudioProcessSnapshot &snapshot);
// For automatic stop: some process of the identity's family uses input or
// output. Only the family counts, so a restarted application keeps its
// meeting.
bool isFamilyActive(const MeetingApplicationIdentity &identity,
                    const AudioProcessSnapshot &snapshot);

} // namespace MeetingApplicationDetector

// Why a recording started: by hand, or for a detected application.
struct MeetingStartOrigin
{
    std::optional<MeetingApplicationIdentity> detected;

    static MeetingStartOrigin manual() { return {}; }
    static MeetingStartOrigin detectedBy(MeetingApplicationIdentity identity)
    {
        return {std::move(identity)};
    }
    bool isManual() const { return !detected.has_value(); }
    bool operator==(const MeetingStartOrigin &) const = default;
};
size_t qHash(const MeetingStartOrigin &origin, size_t seed = 0);

// {"manual":{}} or {"detected":{"_0":{"family":…,"bundleID":…,"pid":…}}}.
nlohmann::json toJson(const MeetingStartOrigin &origin);
// Throws json::DecodeError: TypeMismatch "Invalid number of keys found,
// expected one." for an object with neither or both keys, and the usual
// errors for a missing or mistyped identity field.
MeetingStartOrigin startOriginFromJson(const nlohmann::json &value);

} // namespace vantor::meeting
