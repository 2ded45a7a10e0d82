#pragma once

#include "meeting/recording/RecordingRecords.h"
#include "meeting/recording/TrackRecorder.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vantor::meeting {

// One finished track as saved for sealing it again after a crash. The raw
// file is relative to the job folder ("mic.caf") when it lies inside it,
// else its absolute path. The track's failure is not kept.
struct PersistedTrackRecording
{
    QString rawFilePath;
    TrackClock clock;
    QList<Gap> gaps;
    bool usable = false;

    static PersistedTrackRecording fromTrackRecording(const TrackRecording &recording,
                                                      const QString &jobFolder);
    // The track with its raw file in `jobFolder` and no failure.
    TrackRecording resolved(const QString &jobFolder) const;

    bool operator==(const PersistedTrackRecording &) const = default;
};

// What a stopped recording leaves for sealing: sealing-input.json.
struct MeetingSealingInput
{
    PersistedTrackRecording mic;
    PersistedTrackRecording system;

    // None when either track failed or a track's clock names the other
    // source.
    static std::optional<MeetingSealingInput>
    make(const TrackRecording &mic, const TrackRecording &system, const QString &jobFolder);

    bool operator==(const MeetingSealingInput &) const = default;
};

// Keys in ascending order without whitespace; every key required when read,
// unknown keys ignored. Host times stay exact 64-bit integers.
nlohmann::json toJson(const PersistedTrackRecording &track, const QString &path = {});
PersistedTrackRecording persistedTrackFromJson(const nlohmann::json &value,
                                               const QString &path = {});
QByteArray encodeSealingInput(const MeetingSealingInput &input);
MeetingSealingInput decodeSealingInput(const QByteArray &bytes);

} // namespace vantor::meeting
