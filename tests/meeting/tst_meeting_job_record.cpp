// The meeting job record: its job.json form, the legal moves with the error
// each refusal names, the stage deadline rule, the capture quality summary,
// the launch policy and the sealing input.

#include "core/Json.h"
#include "meeting/jobs/MeetingJobMoves.h"
#include "meeting/jobs/MeetingJobPolicy.h"
#include "meeting/jobs/MeetingJobRecord.h"
#include "meeting/jobs/MeetingSealingInput.h"

#include <QTest>
#include <QTimeZone>

#include <functional>
#include <limits>

using namespace vantor::meeting;
using State = MeetingJobState;
using StoreError = MeetingTranscriptionJobStoreError;

namespace {

// Fixed id shared by recordIn() and the errors expected in legalMoves(); both must use the same
// value, because the errors carry the job id and are compared whole.
const QString jobId = u"0f8e4c1a-2b3d-4e5f-8a9b-0c1d2e3f4a5b"_qs;

// Turns seconds since 2001-01-01T00:00:00Z into a date. That instant is 978307200000 ms after the
// Unix epoch, so referenceDate(90) is 2001-01-01 00:01:30 UTC. The same seconds appear as plain
// numbers in the JSON, which lets a test compare a date with the text.
QDateTime referenceDate(double seconds)
{
    // The product is cut to whole milliseconds: 820000000.125 s becomes 820000000125 ms without
    // loss, while anything finer than a millisecond would be dropped.
    return QDateTime::fromMSecsSinceEpoch(978307200000 + qint64(seconds * 1000), QTimeZone::utc());
}

// Builds a job in any state without walking the moves that lead there. created() supplies the id
// and creation date, then the state is written directly, so no transition check runs. The other
// optional fields stay as created() left them, even where a job that got there by moves would have
// a stage deadline.
MeetingJobRecord recordIn(State state, bool withSealingDeadline = false)
{
    MeetingJobRecord record = MeetingJobMoves::created(jobId, referenceDate(1000));
    record.state = state;
    // A job in the sealing state counts as capturing until it has this deadline. 1600 is 600 s
    // after the creation date, the same span that the sealing move grants.
    if (withSealingDeadline)
        record.sealingDeadline = referenceDate(1600);
    return record;
}

// Every state a job can be in, "sealing" both while capturing and with a
// sealing deadline.
struct Situation
{
    // Matched as text against MoveCase::legalFrom, so both spellings must agree. It is not always
    // the name of the state: "capturing" stands for State::sealing without a deadline.
    const char *name;
    State state;
    bool sealingDeadline;
};
// legalMoves() tries its moves only from the rows listed here, so a new state needs a row before
// any refusal from it is tested.
const QList<Situation> situations {
        {"releasingCapture", State::releasingCapture, false},
        {"capturing", State::sealing, false},
        {"sealing", State::sealing, true},
        {"queued", State::queued, false},
        {"sealingFailed", State::sealingFailed, false},
        {"uploading", State::uploading, false},
        {"transcribing", State::transcribing, false},
        {"generatingNotes", State::generatingNotes, false},
        {"waitingForApproval", State::waitingForApproval, false},
        {"cancelling", State::cancelling, false},
        {"done", State::done, false},
        {"retryableFailed", State::retryableFailed, false},
};

using Move = std::function<MeetingJobRecord(MeetingJobRecord)>;
// One row of the transition table in legalMoves(): a call to a move, the state it leads to and the
// situations it may start from.
struct MoveCase
{
    const char *name;
    // Serves twice: as the state expected after an allowed move and as the destination named in
    // the invalidTransition error of a refused one.
    State target;
    // Holds Situation names rather than states, because State::sealing alone cannot tell capturing
    // from sealing. A situation left out here is expected to be refused.
    QStringList legalFrom;
    // Wraps the call so that moves with different extra arguments share one signature. The record
    // is taken by value, leaving the caller's copy unchanged for the comparison afterwards.
    Move move;
    // The move refuses with invalidState(expected: sealing) instead of
    // invalidTransition.
    bool expectsSealing = false;
};

TrackManifest manifestWith(QList<TrackClock> tracks, QList<Gap> gaps)
{
    TrackManifest manifest;
    manifest.tracks = std::move(tracks);
    manifest.gaps = std::move(gaps);
    return manifest;
}

// Makes a clock that differs between callers only in source, rate and first host time. The frame
// count stays at 480000 whatever the rate, which is ten seconds at 48000 Hz. The rate may be 0 or
// NaN, as the capture quality rows need.
TrackClock clockOf(TrackSource source, double rate, quint64 firstHostTime = 0)
{
    TrackClock clock;
    clock.source = source;
    clock.sampleRate = rate;
    clock.totalFrames = 480000;
    clock.firstHostTime = firstHostTime;
    clock.lastHostTime = firstHostTime + 10'000'000'000ULL;
    clock.lastSampleTime = 480000;
    return clock;
}

// Makes a track that MeetingSealingInput::make() accepts: usable, with no failure set, and with
// the clock and the gap naming the same source. Tests that want a refusal start from this and
// spoil one property.
TrackRecording trackAt(const QString &path, TrackSource source)
{
    TrackRecording recording;
    recording.rawFileURL = QUrl::fromLocalFile(path);
    recording.clock = clockOf(source, 48000);
    recording.gaps = {{source, 4800, 960, CaptureGapReason::routeTransition}};
    recording.usable = true;
    return recording;
}

} // namespace

// Qt Test runs the private slots as test functions and feeds a slot from the one with the same
// name plus "_data", once per row. The slots share no members, so they do not depend on their
// order.
class TestMeetingJobRecord : public QObject
{
    Q_OBJECT

private slots:
    // Unset optionals are left out of the JSON altogether instead of being written as null. The
    // bytes are compared exactly, so key order and the lack of spaces count too. A fresh job is
    // already in "sealing", with no deadline, which means capturing.
    void emptyOptionalsWriteFourKeys()
    {
        MeetingJobRecord record = MeetingJobMoves::created(jobId, referenceDate(90));
        QCOMPARE(encodeJobRecord(record),
                 QByteArray(R"({"createdAt":90,"id":"ID","retryCount":0,"state":"sealing"})")
                         .replace("ID", jobId.toUtf8()));
        QCOMPARE(decodeJobRecord(encodeJobRecord(record)), record);
    }

    // Fills the optional fields so that one lost in writing or reading breaks the comparison. The
    // combination need not be one the moves could produce; the codec does not check it.
    void everyFieldRoundTrips()
    {
        MeetingJobRecord record = recordIn(State::retryableFailed, true);
        // An eighth of a second is exact both in binary and in milliseconds, so the written text
        // can be checked literally as 820000000.125.
        record.createdAt = referenceDate(820000000.125);
        record.artifactSHA256 = QString(64, u'a');
        record.cloudJobID = u"cloud-7"_qs;
        record.retryCount = 2;
        // The quotes and the line break must be escaped on writing and restored on reading.
        record.lastError = u"upload failed: \"503\"\n"_qs;
        record.noteDeliveryAttempt = 3;
        record.stageDeadline = referenceDate(820000900.5);
        record.stageDeadlineState = State::uploading;
        record.captureQuality = MeetingCaptureQualitySummary {
                2, {{TrackSource::mic, 1.5}, {TrackSource::system, 0.25}}};
        const QByteArray bytes = encodeJobRecord(record);
        QCOMPARE(decodeJobRecord(bytes), record);
        // Keys in ascending order at every level.
        QVERIFY(bytes.startsWith(R"({"artifactSHA256":)"));
        // The nested objects sort their keys as well, but the list keeps its own order: microphone
        // first, then system.
        QVERIFY(bytes.contains(
                R"("captureQuality":{"missingCoverage":[{"durationSeconds":1.5,"source":"mic"},)"
                R"({"durationSeconds":0.25,"source":"system"}],"routeTransitionCount":2})"));
        QVERIFY(bytes.contains(R"("createdAt":820000000.125,)"));
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // The required keys apart from "state". Rows built on it add a state and the one detail
        // under test, so a refusal can only come from that detail.
        const QByteArray base = R"("createdAt":90,"id":"x","retryCount":0)";
        QTest::newRow("all required") << R"({"state":"queued",)" + base + "}" << true;
        // A missing count is refused, not read as 0.
        QTest::newRow("retryCount missing")
                << QByteArray(R"({"createdAt":90,"id":"x","state":"queued"})") << false;
        // Null is no substitute for a required value, whereas nullOptionalIsEmpty() shows it
        // accepted for an optional one.
        QTest::newRow("createdAt null")
                << QByteArray(R"({"createdAt":null,"id":"x","retryCount":0,"state":"queued"})")
                << false;
        QTest::newRow("state in another case") << R"({"state":"Sealing",)" + base + "}" << false;
        QTest::newRow("state empty") << R"({"state":"",)" + base + "}" << false;
        // A bad value under an optional key makes the whole record unreadable; it is not treated
        // as if the key were absent.
        QTest::newRow("stage state unknown")
                << R"({"state":"queued","stageDeadlineState":"paused",)" + base + "}" << false;
        // Unknown keys are skipped, whatever type their value has.
        QTest::newRow("unknown key") << R"({"state":"queued","extra":[1],)" + base + "}" << true;
        // A fraction is refused rather than rounded to a whole count.
        QTest::newRow("retryCount fraction")
                << QByteArray(R"({"createdAt":90,"id":"x","retryCount":0.5,"state":"queued"})")
                << false;
        QTest::newRow("coverage gap without source")
                << R"({"state":"queued","captureQuality":{"missingCoverage":[)"
                   R"({"durationSeconds":1}],"routeTransitionCount":1},)"
                        + base + "}"
                << false;
        QTest::newRow("quality without count")
                << R"({"state":"queued","captureQuality":{"missingCoverage":[]},)" + base + "}"
                << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
        QTest::newRow("truncated") << QByteArray("{\"state\":\"que") << false;
    }

    // Only DecodeError counts as a refusal. Any other exception leaves the function and fails the
    // test, so bad input must surface as that one type.
    void readingRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        bool decoded = false;
        try {
            decodeJobRecord(json);
            decoded = true;
        } catch (const vantor::json::DecodeError &) {
        }
        QCOMPARE(decoded, readable);
    }

    void nullOptionalIsEmpty()
    {
        // The extra 0.0004 s is 0.4 ms, which disappears whether the reader rounds or truncates,
        // so the date equals second 90 exactly.
        const MeetingJobRecord record = decodeJobRecord(
                R"({"createdAt":90.0004,"id":"x","lastError":null,"retryCount":1,"state":"done"})");
        QVERIFY(!record.lastError);
        QCOMPARE(record.state, State::done);
        // Read back to the millisecond.
        QCOMPARE(record.createdAt, referenceDate(90));
    }

    // Every move against every state: allowed exactly from the states the
    // table lists, refused otherwise with the error it names.
    void legalMoves()
    {
        // 4000 s after the creation date that recordIn() sets, so a move that put its own time
        // into createdAt would be noticed.
        const QDateTime now = referenceDate(5000);
        // No row lists "done" or "sealingFailed" as a start, so no move here leaves those two.
        // "cancelling" can only lead to itself. The lambdas hold a reference to now, which is fine
        // because the list does not outlive this function.
        const QList<MoveCase> moves {
                {"releasingCapture",
                 State::releasingCapture,
                 {"capturing"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::releasingCapture(r, now); }},
                {"sealing",
                 State::sealing,
                 {"releasingCapture", "capturing"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::sealing(r, now); }},
                {"queued",
                 State::queued,
                 {"capturing", "sealing"},
                 [&](MeetingJobRecord r) {
                     return MeetingJobMoves::queued(r, u"abc"_qs, std::nullopt);
                 },
                 true},
                {"sealingFailed",
                 State::sealingFailed,
                 {"releasingCapture", "capturing", "sealing"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::sealingFailed(r, u"x"_qs); }},
                {"uploading",
                 State::uploading,
                 {"queued", "uploading", "retryableFailed"},
                 [&](MeetingJobRecord r) {
                     return MeetingJobMoves::uploading(r, std::nullopt, now);
                 }},
                {"transcribing",
                 State::transcribing,
                 {"uploading", "transcribing", "retryableFailed"},
                 [&](MeetingJobRecord r) {
                     return MeetingJobMoves::transcribing(r, u"c"_qs, now);
                 }},
                {"generatingNotes",
                 State::generatingNotes,
                 {"uploading", "transcribing", "generatingNotes", "waitingForApproval",
                  "retryableFailed"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::generatingNotes(r, now); }},
                {"waitingForApproval",
                 State::waitingForApproval,
                 {"generatingNotes", "waitingForApproval"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::waitingForApproval(r); }},
                {"done",
                 State::done,
                 {"generatingNotes", "waitingForApproval"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::done(r); }},
                {"cancelling",
                 State::cancelling,
                 {"queued", "uploading", "transcribing", "generatingNotes", "waitingForApproval",
                  "retryableFailed", "cancelling"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::cancelling(r); }},
                {"cancellingCloudJob",
                 State::cancelling,
                 {"cancelling"},
                 [&](MeetingJobRecord r) {
                     // The two cancelling sub-moves need a job already in cancelling, unlike
                     // cancelling() itself, which also starts one from a running or queued stage.
                     return MeetingJobMoves::cancellingCloudJob(r, u"c"_qs);
                 }},
                {"cancellingFailure",
                 State::cancelling,
                 {"cancelling"},
                 [&](MeetingJobRecord r) {
                     return MeetingJobMoves::cancellingFailure(r, u"x"_qs);
                 }},
                {"retryableFailed",
                 State::retryableFailed,
                 {"queued", "uploading", "transcribing", "generatingNotes", "waitingForApproval",
                  "retryableFailed"},
                 [&](MeetingJobRecord r) {
                     return MeetingJobMoves::retryableFailed(r, u"x"_qs, false);
                 }},
                {"explicitRetry",
                 State::queued,
                 {"retryableFailed"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::explicitRetry(r, false, now); }},
                {"explicitRetryWithTranscript",
                 State::generatingNotes,
                 {"retryableFailed"},
                 [&](MeetingJobRecord r) { return MeetingJobMoves::explicitRetry(r, true, now); }},
        };
        // Fifteen moves against twelve situations give 180 pairs. A failed check returns from the
        // whole function, so the first wrong pair ends the test and its label says which one it
        // was.
        for (const MoveCase &move : moves) {
            for (const Situation &situation : situations) {
                const MeetingJobRecord record =
                        recordIn(situation.state, situation.sealingDeadline);
                const QString label = QStringLiteral("%1 from %2")
                                              .arg(QLatin1StringView(move.name),
                                                   QLatin1StringView(situation.name));
                // Sealing from "capturing" is legal while sealing from "sealing" is not, although
                // both records hold State::sealing. The existing deadline makes the difference, so
                // a second call cannot push it further out.
                const bool legal = move.legalFrom.contains(QLatin1StringView(situation.name));
                try {
                    // Either this call throws and the catch block checks the error, or the lines
                    // below check the result. Both paths test legal, so neither a wrongly allowed
                    // nor a wrongly refused move slips through.
                    const MeetingJobRecord moved = move.move(record);
                    QVERIFY2(legal, qPrintable(label + u" was allowed"_qs));
                    QCOMPARE(moved.state, move.target);
                    QCOMPARE(moved.id, record.id);
                    QCOMPARE(moved.createdAt, record.createdAt);
                } catch (const StoreError &error) {
                    QVERIFY2(!legal, qPrintable(label + u" was refused: "_qs + error.message()));
                    // Queued from uploading, for example, must report invalidState with sealing
                    // expected and uploading found; transcribing from queued must report
                    // invalidTransition from queued to transcribing.
                    const StoreError expected = move.expectsSealing
                            ? StoreError::invalidState(jobId, State::sealing, situation.state)
                            : StoreError::invalidTransition(jobId, situation.state, move.target);
                    QVERIFY2(error == expected, qPrintable(label + u": "_qs + error.message()));
                }
            }
        }
    }

    // Follows one job through its stages and checks the fields each move sets, keeps or clears.
    // Later records are built from earlier ones, and several branch off the same record, so
    // changing a step affects the expectations below it.
    void fieldsTheMovesSet()
    {
        const QDateTime now = referenceDate(5000);
        MeetingJobRecord capturing = recordIn(State::sealing);
        capturing.lastError = u"old"_qs;

        const MeetingJobRecord releasing = MeetingJobMoves::releasingCapture(capturing, now);
        // Releasing the capture gets ten seconds, stored together with the state it belongs to.
        // That pairing is what later decides whether a deadline is kept or replaced.
        QCOMPARE(releasing.stageDeadline, now.addSecs(10));
        QCOMPARE(releasing.stageDeadlineState, State::releasingCapture);

        const MeetingJobRecord sealing = MeetingJobMoves::sealing(releasing, now);
        // Sealing has a deadline field of its own and clears the stage deadline left by the
        // release.
        QCOMPARE(sealing.sealingDeadline, now.addSecs(600));
        QVERIFY(!sealing.stageDeadline && !sealing.stageDeadlineState);

        const MeetingCaptureQualitySummary quality {1, {{TrackSource::mic, 2.0}}};
        const MeetingJobRecord queued = MeetingJobMoves::queued(sealing, u"digest"_qs, quality);
        QCOMPARE(queued.artifactSHA256, u"digest"_qs);
        QCOMPARE(queued.captureQuality, quality);
        QVERIFY(!queued.lastError);
        // The sealing deadline stays on the record after the job has left sealing, also after a
        // failure.
        QCOMPARE(queued.sealingDeadline, sealing.sealingDeadline);

        const MeetingJobRecord failedSealing = MeetingJobMoves::sealingFailed(sealing, u"boom"_qs);
        QCOMPARE(failedSealing.lastError, u"boom"_qs);
        QCOMPARE(failedSealing.sealingDeadline, sealing.sealingDeadline);

        // A cloud job id is kept when none is given.
        MeetingJobRecord uploading = MeetingJobMoves::uploading(queued, u"c1"_qs, now.addSecs(900));
        // Enters uploading again with a later deadline. The 1000 s offered here must be ignored,
        // which shows below where the failed record still has 900 s.
        uploading = MeetingJobMoves::uploading(uploading, std::nullopt, now.addSecs(1000));
        QCOMPARE(uploading.cloudJobID, u"c1"_qs);

        // A failure keeps the stage deadline; the same stage entered again
        // keeps it, another stage gets its own.
        const MeetingJobRecord failed =
                MeetingJobMoves::retryableFailed(uploading, u"timeout"_qs, true);
        QCOMPARE(failed.retryCount, 1);
        QCOMPARE(failed.lastError, u"timeout"_qs);
        // The last argument was true, but the failure came out of uploading, so no notes delivery
        // is counted.
        QVERIFY(!failed.noteDeliveryAttempt);
        QCOMPARE(failed.stageDeadline, now.addSecs(900));
        const MeetingJobRecord again =
                MeetingJobMoves::uploading(failed, std::nullopt, now.addSecs(2000));
        // The time limit of a stage covers all its attempts: 2000 s is offered and 900 s stays.
        // Otherwise each retry would extend it.
        QCOMPARE(again.stageDeadline, now.addSecs(900));
        QVERIFY(!again.lastError);
        // Entering the stage again clears the error but not the count; the explicit retry below
        // sets the count back to 0.
        QCOMPARE(again.retryCount, 1);
        // Starts from the same failed record, whose deadline belongs to uploading. As transcribing
        // is another stage, the 1800 s offered are taken.
        const MeetingJobRecord transcribing =
                MeetingJobMoves::transcribing(failed, u"c2"_qs, now.addSecs(1800));
        QCOMPARE(transcribing.stageDeadline, now.addSecs(1800));
        QCOMPARE(transcribing.stageDeadlineState, State::transcribing);
        QCOMPARE(transcribing.cloudJobID, u"c2"_qs);

        // The explicit retry into queued empties the deadline.
        const MeetingJobRecord retried = MeetingJobMoves::explicitRetry(failed, false, now);
        QVERIFY(!retried.stageDeadline && !retried.stageDeadlineState);
        QCOMPARE(retried.retryCount, 0);
        QVERIFY(!retried.lastError);
        // With a transcript at hand the retry goes straight to the notes. The kept deadline
        // belonged to uploading, so notes get a new one, 600 s from now.
        const MeetingJobRecord toNotes = MeetingJobMoves::explicitRetry(failed, true, now);
        QCOMPARE(toNotes.stageDeadline, now.addSecs(600));
        QCOMPARE(toNotes.stageDeadlineState, State::generatingNotes);

        // Uncertain notes deliveries count only while notes are made.
        MeetingJobRecord notes = MeetingJobMoves::generatingNotes(transcribing, now);
        notes = MeetingJobMoves::waitingForApproval(notes);
        // Waiting for approval has no time limit, so the deadline of the notes stage is dropped.
        QVERIFY(!notes.stageDeadline);
        const MeetingJobRecord delivery = MeetingJobMoves::retryableFailed(notes, u"x"_qs, true);
        QCOMPARE(delivery.noteDeliveryAttempt, 1);
        // The delivery count survives the way back through generatingNotes, so a second uncertain
        // failure raises it from 1 to 2.
        QCOMPARE(MeetingJobMoves::retryableFailed(MeetingJobMoves::generatingNotes(delivery, now),
                                                  u"x"_qs, true)
                         .noteDeliveryAttempt,
                 2);

        // A second cancel request resets the count again.
        MeetingJobRecord cancelling = MeetingJobMoves::cancelling(delivery);
        cancelling = MeetingJobMoves::cancellingFailure(cancelling, u"cloud down"_qs);
        // The record came from a failed delivery with a count above zero. A result of 1 therefore
        // shows that cancelling() had reset it before this failure added one.
        QCOMPARE(cancelling.retryCount, 1);
        QCOMPARE(cancelling.lastError, u"cloud down"_qs);
        cancelling = MeetingJobMoves::cancelling(cancelling);
        QCOMPARE(cancelling.retryCount, 0);
        QVERIFY(!cancelling.lastError && !cancelling.stageDeadline);
        QCOMPARE(MeetingJobMoves::cancellingCloudJob(cancelling, u"c3"_qs).cloudJobID, u"c3"_qs);

        // A count at the top stays there.
        MeetingJobRecord top = failed;
        // One more increment would overflow a signed 64-bit integer, which is undefined in C++, so
        // the count has to saturate.
        top.retryCount = std::numeric_limits<qint64>::max();
        QCOMPARE(MeetingJobMoves::retryableFailed(top, u"x"_qs, false).retryCount,
                 std::numeric_limits<qint64>::max());
    }

    // Rows pair a manifest with the summary expected from it. An empty optional means no summary
    // at all, which is not the same as a summary with a count of 0.
    void captureQuality_data()
    {
        QTest::addColumn<TrackManifest>("manifest");
        QTest::addColumn<std::optional<MeetingCaptureQualitySummary>>("summary");
        const auto mic = clockOf(TrackSource::mic, 48000);
        const auto system = clockOf(TrackSource::system, 48000);
        // The start frame is the same for all these gaps, since only their source and length
        // matter to the results here.
        const auto transition = [](TrackSource track, qint64 frames) {
            return Gap {track, 100, frames, CaptureGapReason::routeTransition};
        };
        QTest::newRow("no gaps") << manifestWith({mic, system}, {})
                                 << std::optional<MeetingCaptureQualitySummary>();
        // Lost frames with another reason than a route transition do not lead to a summary, even
        // though 4800 of them are missing.
        QTest::newRow("capture losses only") << manifestWith(
                {mic, system}, {{TrackSource::mic, 0, 4800, CaptureGapReason::captureLoss}})
                                             << std::optional<MeetingCaptureQualitySummary>();
        // 24000 + 24000 frames at 48000 Hz make 1.0 s. The gap of 0 frames adds neither to the
        // count, which is 2 and not 3, nor an entry for the system track.
        QTest::newRow("two microphone gaps, an empty system gap")
                << manifestWith({mic, system},
                                {transition(TrackSource::mic, 24000),
                                 transition(TrackSource::system, 0),
                                 transition(TrackSource::mic, 24000)})
                << std::optional(MeetingCaptureQualitySummary {2, {{TrackSource::mic, 1.0}}});
        // At 0 Hz frames cannot be turned into seconds. With no duration left for any source there
        // is no summary, although a transition took place.
        QTest::newRow("only on a track at 0 Hz") << manifestWith(
                {mic, clockOf(TrackSource::system, 0)}, {transition(TrackSource::system, 4800)})
                                                 << std::optional<MeetingCaptureQualitySummary>();
        // The NaN rate drops the system track from the durations, but its transition still counts:
        // 2 transitions, and only 12000 / 48000 = 0.25 s for the microphone.
        QTest::newRow("skipped track still counted")
                << manifestWith({mic, clockOf(TrackSource::system, qQNaN())},
                                {transition(TrackSource::system, 4800),
                                 transition(TrackSource::mic, 12000)})
                << std::optional(MeetingCaptureQualitySummary {2, {{TrackSource::mic, 0.25}}});
        // 16000 system frames give 1.0 s at the first rate, 16000 Hz; the later 48000 Hz would
        // give a third of a second. The microphone comes first in the result although system leads
        // in both input lists.
        QTest::newRow("first rate of a source wins, system after microphone")
                << manifestWith({clockOf(TrackSource::system, 16000), mic,
                                 clockOf(TrackSource::system, 48000)},
                                {transition(TrackSource::system, 16000),
                                 transition(TrackSource::mic, 48000)})
                << std::optional(MeetingCaptureQualitySummary {
                           2, {{TrackSource::mic, 1.0}, {TrackSource::system, 1.0}}});
        // Adding 5 frames to the largest qint64 must stay at that maximum instead of wrapping to a
        // negative duration. Both gaps are still counted.
        QTest::newRow("sum saturates")
                << manifestWith({mic},
                                {transition(TrackSource::mic, std::numeric_limits<qint64>::max()),
                                 transition(TrackSource::mic, 5)})
                << std::optional(MeetingCaptureQualitySummary {
                           2,
                           {{TrackSource::mic,
                             double(std::numeric_limits<qint64>::max()) / 48000}}});
    }

    void captureQuality()
    {
        QFETCH(TrackManifest, manifest);
        QFETCH(std::optional<MeetingCaptureQualitySummary>, summary);
        QCOMPARE(MeetingCaptureQualitySummary::fromManifest(manifest), summary);
    }

    // The rows sit on both sides of each limit: an age of 259200 s, which is three days, and the
    // sealing deadline. The limit itself already belongs to the later side in both cases.
    void launchAction_data()
    {
        using Action = MeetingJobPolicy::LaunchAction;
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<qint64>("deadlineFromNow"); // -1000000: none
        QTest::addColumn<int>("action");
        // Must equal the literal that launchAction() compares with; otherwise rows without a
        // deadline would get one far in the past.
        constexpr qint64 none = -1000000;
        const auto row = [](const char *name, State state, qint64 age, qint64 deadline,
                            Action action) {
            QTest::newRow(name) << int(state) << age << deadline << int(action);
        };
        // A finished job is removed at any age, here after one minute.
        row("done a minute old", State::done, 60, none, Action::sweepDelete);
        row("cancelling 3 days and 1 s", State::cancelling, 259201, none, Action::sweepDelete);
        // Cancelling jobs are kept until the age limit, unlike done ones: 172800 s is below 259200
        // s.
        row("cancelling 2 days", State::cancelling, 172800, none, Action::keep);
        row("exactly the age limit", State::queued, 259200, none, Action::sweepDelete);
        row("one second younger", State::queued, 259199, none, Action::keepQueued);
        // Age is decided before state: at 345600 s the job is swept, though a younger one without
        // a deadline would be marked as crashed while recording.
        row("old capturing job", State::sealing, 4 * 86400, none, Action::sweepDelete);
        row("capturing", State::sealing, 60, none, Action::markCrashedWhileRecording);
        row("releasing", State::releasingCapture, 60, none,
            Action::markCrashedWhileReleasingCapture);
        // A deadline equal to now has already expired; one second later, in the row further down,
        // sealing is resumed.
        row("sealing deadline now", State::sealing, 60, 0, Action::escalateSealingFailed);
        row("sealing deadline passed", State::sealing, 60, -5, Action::escalateSealingFailed);
        row("sealing deadline 1 s ahead", State::sealing, 60, 1, Action::resumeSealing);
        row("sealingFailed", State::sealingFailed, 60, none, Action::keep);
        row("uploading", State::uploading, 60, none, Action::keep);
        row("retryableFailed", State::retryableFailed, 60, none, Action::keep);
    }

    // The current time is passed in, so the result does not depend on the system clock. The age
    // moves createdAt back from it, and a negative deadline offset lies in the past.
    void launchAction()
    {
        QFETCH(int, state);
        QFETCH(qint64, ageSeconds);
        QFETCH(qint64, deadlineFromNow);
        QFETCH(int, action);
        const QDateTime now = referenceDate(900000000);
        MeetingJobRecord record = recordIn(State(state));
        record.createdAt = now.addSecs(-ageSeconds);
        // Leaving the deadline unset is what makes a record in the sealing state count as
        // capturing, so the marker must not be turned into a date.
        if (deadlineFromNow != -1000000)
            record.sealingDeadline = now.addSecs(deadlineFromNow);
        QCOMPARE(int(MeetingJobPolicy::launchAction(record, now)), action);
    }

    // All rows are saved relative to the folder /data/meetings/abc. Only a path inside it is
    // shortened; others stay absolute.
    void persistedPaths_data()
    {
        QTest::addColumn<QString>("track");
        QTest::addColumn<QString>("saved");
        QTest::newRow("inside") << u"/data/meetings/abc/mic.caf"_qs << u"mic.caf"_qs;
        QTest::newRow("outside") << u"/tmp/mic.caf"_qs << u"/tmp/mic.caf"_qs;
        // The folder must match from the start of the path, not somewhere in the middle.
        QTest::newRow("folder elsewhere in the path")
                << u"/x/data/meetings/abc/mic.caf"_qs << u"/x/data/meetings/abc/mic.caf"_qs;
        // Comparing the bare prefix would match here and leave "d/mic.caf", so the match has to
        // end at a path separator.
        QTest::newRow("a sibling folder with the same prefix")
                << u"/data/meetings/abcd/mic.caf"_qs << u"/data/meetings/abcd/mic.caf"_qs;
    }

    void persistedPaths()
    {
        QFETCH(QString, track);
        QFETCH(QString, saved);
        TrackRecording recording = trackAt(track, TrackSource::mic);
        recording.failure = TrackRecordingFailure::noCapturedAudio();
        // A trailing slash on the folder must make no difference to the saved path.
        for (const QString &folder : {u"/data/meetings/abc"_qs, u"/data/meetings/abc/"_qs}) {
            const auto persisted = PersistedTrackRecording::fromTrackRecording(recording, folder);
            QCOMPARE(persisted.rawFilePath, saved);
            QCOMPARE(persisted.clock, recording.clock);
            QCOMPARE(persisted.gaps, recording.gaps);
            QVERIFY(persisted.usable);
        }
    }

    // A track saved with a relative path is found again under whichever folder is passed in, so a
    // job folder can be read from another place. Clock and gaps pass through unchanged.
    void resolvedTrack()
    {
        const PersistedTrackRecording persisted = PersistedTrackRecording::fromTrackRecording(
                trackAt(u"/data/meetings/abc/system.caf"_qs, TrackSource::system),
                u"/data/meetings/abc"_qs);
        const TrackRecording resolved = persisted.resolved(u"/elsewhere/job"_qs);
        QCOMPARE(resolved.rawFileURL, QUrl::fromLocalFile(u"/elsewhere/job/system.caf"_qs));
        QCOMPARE(resolved.clock, persisted.clock);
        QCOMPARE(resolved.gaps, persisted.gaps);
        QVERIFY(!resolved.failure);
    }

    // make() yields an input only if neither track has a failure and each sits in the position of
    // its own source.
    void sealingInputOnlyFromTwoSoundTracks()
    {
        const QString folder = u"/data/meetings/abc"_qs;
        const TrackRecording mic = trackAt(folder + u"/mic.caf"_qs, TrackSource::mic);
        const TrackRecording system = trackAt(folder + u"/system.caf"_qs, TrackSource::system);
        QVERIFY(MeetingSealingInput::make(mic, system, folder));

        // The copy is still marked usable, so the failure alone is enough for a refusal.
        TrackRecording failed = system;
        failed.failure = TrackRecordingFailure::invalidTimestamp();
        QVERIFY(!MeetingSealingInput::make(mic, failed, folder));
        QVERIFY(!MeetingSealingInput::make(failed, system, folder));
        // The file is called system.caf but its clock says microphone. The source in the clock
        // decides, not the file name.
        const TrackRecording systemOnMic = trackAt(folder + u"/system.caf"_qs, TrackSource::mic);
        QVERIFY(!MeetingSealingInput::make(mic, systemOnMic, folder));
        QVERIFY(!MeetingSealingInput::make(system, system, folder));
    }

    // Checks that the sealing input survives writing and reading, and that a required key missing
    // from a track is refused. The result of make() is dereferenced directly, which relies on both
    // tracks being acceptable.
    void sealingInputFile()
    {
        const QString folder = u"/data/meetings/abc"_qs;
        TrackRecording mic = trackAt(folder + u"/mic.caf"_qs, TrackSource::mic);
        // Host times past 2^53 stay exact.
        mic.clock.firstHostTime = 9007199254740993ULL;
        // This is 2^64 - 1, beyond a signed 64-bit integer, so host times need an unsigned path
        // through the JSON. The first host time is 2^53 + 1, which a double would turn into
        // 9007199254740992.
        mic.clock.lastHostTime = 18446744073709551615ULL;
        const auto input = *MeetingSealingInput::make(
                mic, trackAt(folder + u"/system.caf"_qs, TrackSource::system), folder);
        const QByteArray bytes = encodeSealingInput(input);
        QCOMPARE(decodeSealingInput(bytes), input);
        QVERIFY(bytes.startsWith(R"({"mic":{"clock":{"droppedFrames":0,)"));
        QVERIFY(bytes.contains(R"("firstHostTime":9007199254740993,)"));
        QVERIFY(bytes.contains(R"("rawFilePath":"mic.caf","usable":true},"system":)"));

        // Each pass renames one key in a fresh copy of the bytes, in both tracks at once. The
        // opening quote is not part of the pattern, so "usable": becomes "other": and the JSON
        // stays well formed; the refusal comes from the missing key, not from broken syntax.
        for (const char *missing : {"usable", "rawFilePath", "gaps", "clock"}) {
            QByteArray broken = bytes;
            broken.replace(QByteArray(QByteArray(missing) + "\":"), QByteArray("other\":"));
            QVERIFY_THROWS_EXCEPTION(vantor::json::DecodeError, decodeSealingInput(broken));
        }
        QVERIFY_THROWS_EXCEPTION(vantor::json::DecodeError, decodeSealingInput(R"({"mic":{}})"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestMeetingJobRecord)
#include "tst_meeting_job_record.moc"
