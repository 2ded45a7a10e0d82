/*
 * Converts meeting jobs between memory and the JSON bytes of job.json, sums up the audio lost at
 * device changes and builds the job store's errors. Writing goes from encodeJobRecord through the
 * toJson overloads to encodeJson; reading goes from parseJson to jobRecordFromJson, which takes
 * the fields one by one and gives no record when one of them throws. The names from wireString
 * serve both directions and the error messages, so changing one changes the stored form. The
 * functions share no mutable state and need no order of calls.
 */
#include "meeting/jobs/MeetingJobRecord.h"

#include "meeting/recording/JsonFields.h"
#include "meeting/recording/RecordingJson.h"

#include <QMap>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vantor::meeting {

using namespace jsonfields;
using vantor::json::DecodeError;

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMs = 978307200000;
// Dates further away than this from 2001 (about 31 700 years) are not dates
// a job can hold; their milliseconds would not fit comfortably.
constexpr double largestReferenceSeconds = 1e12;

// Does not escape what is inside, so the result is text for an error message, not JSON.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

MeetingJobState stateValue(const Json &value, const QString &path)
{
    const QString text = stringValue(value, path);
    if (const auto state = meetingJobStateFromWire(text))
        return *state;
    // Must not return: no value is given back after it.
    invalidEnum("MeetingJobState", text, path);
}

// The path for stringValue is built from an empty parent, so this helper and optionalDate suit
// only keys at the top level of the record.
std::optional<QString> optionalString(const Json &object, const char *key)
{
    const Json *value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    return stringValue(*value, keyPath({}, key));
}

std::optional<QDateTime> optionalDate(const Json &object, const char *key)
{
    const Json *value = optionalMember(object, key);
    if (!value)
        return std::nullopt;
    return dateFromJson(*value, keyPath({}, key));
}

MeetingCaptureCoverageGap coverageGapFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    // The values fill the struct by position and must follow the order in which
    // MeetingCaptureCoverageGap declares its fields.
    return {trackSourceMember(value, "source", path), doubleMember(value, "durationSeconds", path)};
}

} // namespace

// These texts are stored in job files, so renaming one makes files with the old name unreadable. A
// new state needs a case here and an entry in allMeetingJobStates.
QString wireString(MeetingJobState state)
{
    switch (state) {
    case MeetingJobState::releasingCapture:
        return QStringLiteral("releasingCapture");
    case MeetingJobState::sealing:
        return QStringLiteral("sealing");
    case MeetingJobState::queued:
        return QStringLiteral("queued");
    case MeetingJobState::sealingFailed:
        return QStringLiteral("sealingFailed");
    case MeetingJobState::uploading:
        return QStringLiteral("uploading");
    case MeetingJobState::transcribing:
        return QStringLiteral("transcribing");
    case MeetingJobState::generatingNotes:
        return QStringLiteral("generatingNotes");
    case MeetingJobState::waitingForApproval:
        return QStringLiteral("waitingForApproval");
    case MeetingJobState::cancelling:
        return QStringLiteral("cancelling");
    case MeetingJobState::done:
        return QStringLiteral("done");
    case MeetingJobState::retryableFailed:
        return QStringLiteral("retryableFailed");
    }
    Q_UNREACHABLE();
}

std::optional<MeetingJobState> meetingJobStateFromWire(QStringView text)
{
    // Searches with wireString itself, so there is no second table to keep in step. A state left
    // out of allMeetingJobStates could be written but not read back.
    for (MeetingJobState state : allMeetingJobStates) {
        if (text == wireString(state))
            return state;
    }
    return std::nullopt;
}

// Works in three steps: collect the gaps that count, find a sample rate for each track, then turn
// each track's lost frames into seconds. With mic gaps of 9600 and 14400 frames at 48000 Hz, the
// result is one mic entry of 24000 / 48000 = 0.5 seconds and a count of 2.
std::optional<MeetingCaptureQualitySummary>
MeetingCaptureQualitySummary::fromManifest(const TrackManifest &manifest)
{
    QList<Gap> deviceChanges;
    for (const Gap &gap : manifest.gaps) {
        // A route transition that dropped 0 frames cost no audio, so it adds neither to the count
        // nor to the coverage.
        if (gap.reason == CaptureGapReason::routeTransition && gap.droppedFrames > 0)
            deviceChanges.append(gap);
    }
    if (deviceChanges.isEmpty())
        return std::nullopt;

    QMap<TrackSource, double> rates;
    for (const TrackClock &track : manifest.tracks) {
        // The first clock of a source wins, even when its rate turns out to be unusable below; a
        // later clock of the same source is ignored.
        if (!rates.contains(track.source))
            rates.insert(track.source, track.sampleRate);
    }

    MeetingCaptureQualitySummary summary;
    for (TrackSource source : allTrackSources) {
        const auto rate = rates.constFind(source);
        // Guards the division below. The track may be missing from the manifest, and NaN needs the
        // isfinite test because it would pass the comparison with 0.
        if (rate == rates.constEnd() || !std::isfinite(*rate) || *rate <= 0)
            continue;
        qint64 frames = 0;
        for (const Gap &gap : deviceChanges) {
            if (gap.track != source)
                continue;
            // Saturates instead of overflowing.
            frames = gap.droppedFrames > std::numeric_limits<qint64>::max() - frames
                    ? std::numeric_limits<qint64>::max()
                    : frames + gap.droppedFrames;
        }
        // Every collected gap has more than 0 frames, so 0 here means that this track had no gap
        // at a device change.
        if (frames > 0)
            summary.missingCoverage.append({source, double(frames) / *rate});
    }
    // Device changes without a single measurable track give no summary at all, rather than a count
    // with empty coverage.
    if (summary.missingCoverage.isEmpty())
        return std::nullopt;
    // Counts gaps, not seconds or tracks, and includes those of tracks skipped above. With one mic
    // gap and one system gap whose rate is 0, the count is 2 but the coverage has just the mic
    // entry.
    summary.routeTransitionCount = deviceChanges.size();
    return summary;
}

// ---- errors

MeetingTranscriptionJobStoreError::MeetingTranscriptionJobStoreError(Case errorCase,
                                                                     QString message)
    : Error(std::move(message))
    , m_case(errorCase)
{
}

// The constructor is private, so errors are made through these factories. Each fills the payload
// fields as well as the message, because operator== compares the fields and not the message.
MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::insufficientDisk(qint64 required, qint64 available)
{
    MeetingTranscriptionJobStoreError error(
            Case::insufficientDisk,
            QStringLiteral("insufficientDisk(required: %1, available: %2)")
                    .arg(required)
                    .arg(available));
    error.m_required = required;
    error.m_available = available;
    return error;
}

MeetingTranscriptionJobStoreError MeetingTranscriptionJobStoreError::missingJob(const QString &id)
{
    MeetingTranscriptionJobStoreError error(Case::missingJob,
                                            QStringLiteral("missingJob(%1)").arg(quoted(id)));
    error.m_text = id;
    return error;
}

MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::invalidState(const QString &id, MeetingJobState expected,
                                                MeetingJobState actual)
{
    // One arg call with three strings replaces the markers in a single pass. Chained calls would
    // also replace a "%2" that happened to stand inside the id.
    MeetingTranscriptionJobStoreError error(
            Case::invalidState,
            QStringLiteral("invalidState(id: %1, expected: %2, actual: %3)")
                    .arg(quoted(id), wireString(expected), wireString(actual)));
    error.m_text = id;
    error.m_first = expected;
    error.m_second = actual;
    return error;
}

MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::missingDerivedArtifact(const QString &fileName)
{
    MeetingTranscriptionJobStoreError error(
            Case::missingDerivedArtifact,
            QStringLiteral("missingDerivedArtifact(%1)").arg(quoted(fileName)));
    error.m_text = fileName;
    return error;
}

MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::missingSealingInput(const QString &what)
{
    MeetingTranscriptionJobStoreError error(
            Case::missingSealingInput, QStringLiteral("missingSealingInput(%1)").arg(quoted(what)));
    error.m_text = what;
    return error;
}

MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::invalidSealingInput(const QString &id)
{
    MeetingTranscriptionJobStoreError error(
            Case::invalidSealingInput, QStringLiteral("invalidSealingInput(%1)").arg(quoted(id)));
    error.m_text = id;
    return error;
}

MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::unusableArtifact(const QString &id)
{
    MeetingTranscriptionJobStoreError error(Case::unusableArtifact,
                                            QStringLiteral("unusableArtifact(%1)").arg(quoted(id)));
    error.m_text = id;
    return error;
}

// Shares the two state fields with invalidState, so a reader must look at errorCase before giving
// firstState and secondState a meaning.
MeetingTranscriptionJobStoreError
MeetingTranscriptionJobStoreError::invalidTransition(const QString &id, MeetingJobState from,
                                                     MeetingJobState to)
{
    MeetingTranscriptionJobStoreError error(
            Case::invalidTransition,
            QStringLiteral("invalidTransition(id: %1, from: %2, to: %3)")
                    .arg(quoted(id), wireString(from), wireString(to)));
    error.m_text = id;
    error.m_first = from;
    error.m_second = to;
    return error;
}

// Has no payload: text stays empty, the sizes stay 0 and the states stay unset.
MeetingTranscriptionJobStoreError MeetingTranscriptionJobStoreError::unavailableDiskCapacity()
{
    return MeetingTranscriptionJobStoreError(Case::unavailableDiskCapacity,
                                             QStringLiteral("unavailableDiskCapacity"));
}

// ---- JSON

Json dateToJson(const QDateTime &date)
{
    // Dates before 2001 give negative values. An instant 1500 ms after the reference is written as
    // 1.5.
    const qint64 ms = date.toMSecsSinceEpoch() - referenceEpochMs;
    return number(double(ms) / 1000.0, QStringLiteral("date"));
}

// Undoes dateToJson: 1.5 becomes 978307200000 + 1500 ms. The result is in UTC whatever time zone
// the written date had, but names the same instant.
QDateTime dateFromJson(const Json &value, const QString &path)
{
    const double seconds = doubleValue(value, path);
    // Must come before the conversion to integer, which has no defined result for NaN or huge
    // values. At the limit of 1e12 seconds the product is 1e15 ms, well inside 64 bits.
    if (!std::isfinite(seconds) || std::abs(seconds) > largestReferenceSeconds)
        throw DecodeError(DecodeError::Kind::DataCorrupted, path,
                          QStringLiteral("Date out of range: %1").arg(seconds));
    // Rounds instead of truncating, since a decimal fraction is seldom exact in a double and the
    // product can land just below the intended millisecond.
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs + std::llround(seconds * 1000.0),
                                          QTimeZone::utc());
}

Json toJson(const MeetingCaptureQualitySummary &summary)
{
    // Starts as an array so that empty coverage is written as [] and not as null, which is what a
    // default Json value would be.
    Json coverage = Json::array();
    for (qsizetype i = 0; i < summary.missingCoverage.size(); ++i) {
        const MeetingCaptureCoverageGap &gap = summary.missingCoverage[i];
        coverage.push_back(
                Json {{"durationSeconds",
                       number(gap.durationSeconds,
                              indexPath(QStringLiteral("captureQuality.missingCoverage"), size_t(i))
                                      + QStringLiteral(".durationSeconds"))},
                      {"source", wireString(gap.source).toStdString()}});
    }
    return Json {{"missingCoverage", std::move(coverage)},
                 {"routeTransitionCount", summary.routeTransitionCount}};
}

// The count is taken as stored and not compared with the coverage, as the two can rightly differ.
MeetingCaptureQualitySummary captureQualityFromJson(const Json &value, const QString &path)
{
    requireObject(value, path);
    MeetingCaptureQualitySummary summary;
    summary.missingCoverage = listMember<MeetingCaptureCoverageGap>(value, "missingCoverage", path,
                                                                    coverageGapFromJson);
    summary.routeTransitionCount = int64Member(value, "routeTransitionCount", path);
    return summary;
}

Json toJson(const MeetingJobRecord &record)
{
    // These four keys are written for every record, and jobRecordFromJson asks for them without a
    // fallback. The order here does not matter, because nlohmann::json keeps object keys sorted.
    Json object {{"createdAt", dateToJson(record.createdAt)},
                 {"id", record.id.toStdString()},
                 {"retryCount", record.retryCount},
                 {"state", wireString(record.state).toStdString()}};
    if (record.sealingDeadline)
        object["sealingDeadline"] = dateToJson(*record.sealingDeadline);
    if (record.artifactSHA256)
        object["artifactSHA256"] = record.artifactSHA256->toStdString();
    if (record.cloudJobID)
        object["cloudJobID"] = record.cloudJobID->toStdString();
    // Tests whether a value is present, not whether it has content: an empty string that is set is
    // still written.
    if (record.lastError)
        object["lastError"] = record.lastError->toStdString();
    if (record.noteDeliveryAttempt)
        object["noteDeliveryAttempt"] = *record.noteDeliveryAttempt;
    if (record.stageDeadline)
        object["stageDeadline"] = dateToJson(*record.stageDeadline);
    if (record.stageDeadlineState)
        object["stageDeadlineState"] = wireString(*record.stageDeadlineState).toStdString();
    if (record.captureQuality)
        object["captureQuality"] = toJson(*record.captureQuality);
    return object;
}

// Fields are read in the order below, so with several bad ones the first in this order is
// reported. A new field that older job files lack has to be read as optional, or those files no
// longer load.
MeetingJobRecord jobRecordFromJson(const Json &value)
{
    const QString root;
    requireObject(value, root);
    MeetingJobRecord record;
    record.id = stringMember(value, "id", root);
    record.state = stateValue(member(value, "state", root), QStringLiteral("state"));
    record.createdAt = dateFromJson(member(value, "createdAt", root), QStringLiteral("createdAt"));
    record.retryCount = int64Member(value, "retryCount", root);
    record.sealingDeadline = optionalDate(value, "sealingDeadline");
    record.artifactSHA256 = optionalString(value, "artifactSHA256");
    record.cloudJobID = optionalString(value, "cloudJobID");
    record.lastError = optionalString(value, "lastError");
    // Stays unset when absent, which differs from a stored 0; operator== tells the two apart.
    if (const Json *attempt = optionalMember(value, "noteDeliveryAttempt"))
        record.noteDeliveryAttempt = int64Value(*attempt, QStringLiteral("noteDeliveryAttempt"));
    record.stageDeadline = optionalDate(value, "stageDeadline");
    // Goes through the same check as state, so an unknown name here rejects the whole record,
    // although the field itself is optional.
    if (const Json *state = optionalMember(value, "stageDeadlineState"))
        record.stageDeadlineState = stateValue(*state, QStringLiteral("stageDeadlineState"));
    if (const Json *quality = optionalMember(value, "captureQuality"))
        record.captureQuality = captureQualityFromJson(*quality, QStringLiteral("captureQuality"));
    return record;
}

QByteArray encodeJobRecord(const MeetingJobRecord &record)
{
    return encodeJson(toJson(record));
}

// Parsing comes first, so bytes that are not JSON fail before any field is looked at.
MeetingJobRecord decodeJobRecord(const QByteArray &bytes)
{
    return jobRecordFromJson(parseJson(bytes));
}

} // namespace vantor::meeting
