#pragma once

#include "core/Json.h"
#include "meeting/recording/RecordingRecords.h"
#include "platform/Error.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

// JSON forms of the recording records, shared by manifest.json and the job
// store's sealing input. Host times can exceed 2^53, which a double-based
// reader would round, so these go through nlohmann-json, which keeps 64-bit
// integers exact both ways.
//
// Writing: objects with their keys in ascending order, no whitespace, doubles
// in the shortest form that reads back equal (a whole number without a
// fraction: 60, not 60.0), integers as exact decimals. A
// double that is not finite fails the write with RecordingEncodeError.
//
// Reading: every key is required and must have its type (a null is a missing
// value); an integer field takes only an integer within its range, never a
// fraction; keys not listed are ignored. The one exception: a gap without
// "reason" reads as captureLoss. Failures throw json::DecodeError naming the
// path ("tracks[1].firstHostTime").

namespace vantor::meeting {

// A value that cannot be written; `path()` names it ("driftCorrection.micPPM").
class RecordingEncodeError : public vantor::Error
{
public:
    explicit RecordingEncodeError(QString path);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

nlohmann::json toJson(const Gap &gap);
nlohmann::json toJson(const TrackClock &clock, const QString &path = {});
nlohmann::json toJson(const DriftInfo &drift, const QString &path = {});
nlohmann::json toJson(const TrackMapping &mapping);
nlohmann::json toJson(const TrackManifest &manifest);

Gap gapFromJson(const nlohmann::json &value, const QString &path = {});
TrackClock trackClockFromJson(const nlohmann::json &value, const QString &path = {});
DriftInfo driftInfoFromJson(const nlohmann::json &value, const QString &path = {});
TrackMapping trackMappingFromJson(const nlohmann::json &value, const QString &path = {});
TrackManifest trackManifestFromJson(const nlohmann::json &value, const QString &path = {});

// The compact UTF-8 text of `value`.
QByteArray encodeJson(const nlohmann::json &value);
// Parses a whole JSON document; malformed text throws DataCorrupted.
nlohmann::json parseJson(const QByteArray &bytes);

// manifest.json's bytes, and back.
QByteArray encodeManifest(const TrackManifest &manifest);
TrackManifest decodeManifest(const QByteArray &bytes);

} // namespace vantor::meeting
