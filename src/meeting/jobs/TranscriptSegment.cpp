/*
 * Moves a meeting session through its phases and converts transcript segments to JSON and back. A
 * recording has two ways out: sealing, which returns to idle so that it can start again, and
 * finalizing, which ends in done. The list functions handle one segment at a time and pass a path
 * down, so an error can name the place it came from.
 */
#include "meeting/jobs/TranscriptSegment.h"

#include "meeting/recording/JsonFields.h"
#include "meeting/recording/RecordingJson.h"

namespace vantor::meeting {

using namespace jsonfields;

size_t qHash(const TranscriptSegment::ID &id, size_t seed)
{
    // -0 equals 0, so it must hash alike.
    const auto normalized = [](double value) { return value == 0 ? 0.0 : value; };
    return qHashMulti(seed, rawValue(id.source), normalized(id.start), normalized(id.end));
}

void MeetingSession::start()
{
    // No method here leads out of done or error, so from those a new start needs `phase` reset or
    // a fresh session. Segments already collected are kept.
    if (phase.kind == Phase::Kind::idle)
        phase = Phase::recording();
}

void MeetingSession::beginSealing()
{
    if (phase.kind == Phase::Kind::recording)
        phase = Phase::sealing();
}

void MeetingSession::finishSealing()
{
    if (phase.kind == Phase::Kind::sealing)
        phase = Phase::idle();
}

void MeetingSession::beginFinalizing()
{
    if (phase.kind == Phase::Kind::recording)
        phase = Phase::finalizing();
}

void MeetingSession::finish()
{
    if (phase.kind == Phase::Kind::finalizing)
        phase = Phase::done();
}

void MeetingSession::fail(const QString &reason)
{
    // An error already set stays, so the first reason wins over later ones.
    switch (phase.kind) {
    case Phase::Kind::recording:
    case Phase::Kind::sealing:
    case Phase::Kind::finalizing:
        phase = Phase::error(reason);
        break;
    default:
        break;
    }
}

void MeetingSession::append(const TranscriptSegment &segment)
{
    // Finalizing still accepts segments, as text may arrive after recording ends; sealing does
    // not.
    if (phase.kind == Phase::Kind::recording || phase.kind == Phase::Kind::finalizing)
        segments.append(segment);
}

nlohmann::json toJson(const TranscriptSegment &segment, const QString &path)
{
    return Json {{"end", number(segment.end, keyPath(path, "end"))},
                 {"source", rawValue(segment.source).toStdString()},
                 {"start", number(segment.start, keyPath(path, "start"))},
                 {"text", segment.text.toStdString()}};
}

TranscriptSegment transcriptSegmentFromJson(const nlohmann::json &value, const QString &path)
{
    requireObject(value, path);
    TranscriptSegment segment;
    segment.end = doubleMember(value, "end", path);
    const QString source = stringMember(value, "source", path);
    const auto parsed = transcriptSourceFromRaw(source);
    // invalidEnum must not return, because the dereference below needs a value.
    if (!parsed)
        invalidEnum("TranscriptSource", source, keyPath(path, "source"));
    segment.source = *parsed;
    segment.start = doubleMember(value, "start", path);
    segment.text = stringMember(value, "text", path);
    return segment;
}

QByteArray encodeTranscript(const QList<TranscriptSegment> &segments)
{
    // Starting from an explicit array makes an empty list encode as [] and not null.
    Json array = Json::array();
    for (qsizetype i = 0; i < segments.size(); ++i)
        array.push_back(toJson(segments[i], indexPath({}, size_t(i))));
    return encodeJson(array);
}

QList<TranscriptSegment> decodeTranscript(const QByteArray &bytes)
{
    return listValue<TranscriptSegment>(parseJson(bytes), {}, transcriptSegmentFromJson);
}

} // namespace vantor::meeting
