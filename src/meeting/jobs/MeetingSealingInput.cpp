/*
 * Saves the two tracks of a stopped recording as JSON and restores them for sealing.
 * MeetingSealingInput::make accepts or refuses the pair and stores raw file paths relative to the
 * job folder; after decodeSealingInput, resolved joins them to a folder again.
 */
#include "meeting/jobs/MeetingSealingInput.h"

#include "meeting/recording/JsonFields.h"
#include "meeting/recording/RecordingJson.h"

namespace vantor::meeting {

using namespace jsonfields;

PersistedTrackRecording PersistedTrackRecording::fromTrackRecording(const TrackRecording &recording,
                                                                    const QString &jobFolder)
{
    QString folder = jobFolder;
    // The closing slash keeps folder "/jobs/a" from matching "/jobs/ab/mic.caf". For
    // "/jobs/a/mic.caf" the saved path is "mic.caf".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString path = recording.rawFileURL.toLocalFile();
    // Only a prefix counts; the folder's path elsewhere in the path does not.
    if (path.startsWith(folder))
        path = path.mid(folder.size());
    return {path, recording.clock, recording.gaps, recording.usable};
}

// The folder may differ from the one used when saving: "mic.caf" with "/jobs/b" gives
// "/jobs/b/mic.caf".
TrackRecording PersistedTrackRecording::resolved(const QString &jobFolder) const
{
    QString folder = jobFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QString relative = rawFilePath;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    TrackRecording recording;
    recording.rawFileURL = QUrl::fromLocalFile(folder + relative);
    recording.clock = clock;
    recording.gaps = gaps;
    recording.usable = usable;
    return recording;
}

std::optional<MeetingSealingInput> MeetingSealingInput::make(const TrackRecording &mic,
                                                             const TrackRecording &system,
                                                             const QString &jobFolder)
{
    // Swapped arguments are caught by the clock sources. The usable flag is not tested, so an
    // unusable track without a failure is still saved, flag included.
    if (mic.failure || system.failure || mic.clock.source != TrackSource::mic
        || system.clock.source != TrackSource::system)
        return std::nullopt;
    return MeetingSealingInput {PersistedTrackRecording::fromTrackRecording(mic, jobFolder),
                                PersistedTrackRecording::fromTrackRecording(system, jobFolder)};
}

nlohmann::json toJson(const PersistedTrackRecording &track, const QString &path)
{
    // An explicit array, so a track without gaps is written as [] and not as null.
    Json gaps = Json::array();
    for (const Gap &gap : track.gaps)
        gaps.push_back(toJson(gap));
    return Json {{"clock", toJson(track.clock, keyPath(path, "clock"))},
                 {"gaps", std::move(gaps)},
                 {"rawFilePath", track.rawFilePath.toStdString()},
                 {"usable", track.usable}};
}

// Has no defaults for absent keys, so a field added to toJson must be added here too, with thought
// for files already saved.
PersistedTrackRecording persistedTrackFromJson(const nlohmann::json &value, const QString &path)
{
    requireObject(value, path);
    PersistedTrackRecording track;
    track.clock = trackClockFromJson(member(value, "clock", path), keyPath(path, "clock"));
    track.gaps = listMember<Gap>(value, "gaps", path, gapFromJson);
    track.rawFilePath = stringMember(value, "rawFilePath", path);
    track.usable = boolMember(value, "usable", path);
    return track;
}

QByteArray encodeSealingInput(const MeetingSealingInput &input)
{
    return encodeJson(Json {{"mic", toJson(input.mic, QStringLiteral("mic"))},
                            {"system", toJson(input.system, QStringLiteral("system"))}});
}

MeetingSealingInput decodeSealingInput(const QByteArray &bytes)
{
    const Json value = parseJson(bytes);
    requireObject(value, {});
    // Braces evaluate in order, so a fault in mic is reported before one in system.
    return {persistedTrackFromJson(member(value, "mic", {}), QStringLiteral("mic")),
            persistedTrackFromJson(member(value, "system", {}), QStringLiteral("system"))};
}

} // namespace vantor::meeting
