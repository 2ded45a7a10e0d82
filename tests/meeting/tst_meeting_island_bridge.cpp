// The meeting island bridge over a recording island: the row of each
// recording, its updates, the countdown, the job's progress to its notes and
// the re-keying to the notes session.

#include "MeetingIslandFakes.h"
#include "MeetingKeyTranslator.h"
#include "meeting/control/MeetingIslandBridge.h"

#include <QTest>

using namespace vantor::meeting;
using Update = MeetingIslandUpdate;

namespace {

// Member order matters: the bridge takes a reference to the rows, and its id source uses the
// counter, so both are built before it and outlive it. That source captures this, so a Rig must
// stay where it was made. Ids count up from "meeting-1", which lets the tests tell from the number
// how many rows were opened.
struct Rig
{
    vantor::test::RecordingIslandRows rows;
    int next = 0;
    MeetingIslandBridge bridge {rows, [this] { return QStringLiteral("meeting-%1").arg(++next); }};
};

// Always for job-a, though the tests may pass the record along under any job id; an omitted error
// stays empty and is not an empty string.
MeetingJobRecord record(MeetingJobState state, std::optional<QString> lastError = {})
{
    MeetingJobRecord job;
    job.id = QStringLiteral("job-a");
    job.state = state;
    job.lastError = std::move(lastError);
    return job;
}

const QString recordingLine = QStringLiteral("meeting.island.line.recording");

} // namespace

// Each test drives a fresh bridge and compares the calls its rows recorded, in order. An activity
// reads as row, line and detail, with "-" where no detail was given. Texts appear as their keys
// with arguments in brackets, such as "low_signal(Test Mic)", so no wording is tested.
class TestMeetingIslandBridge : public QObject
{
    Q_OBJECT

    vantor::test::MeetingKeyTranslator m_keys;

private Q_SLOTS:
    // The other tests use the Rig's counter, so the real id source is tested here: 8 characters of
    // "meeting-" and 36 of a UUID without braces. Only the part after the prefix is in upper case.
    void defaultRowIDsAreUpperCaseUUIDs()
    {
        const QString id = MeetingIslandBridge::newRowID();
        QVERIFY(id.startsWith(u"meeting-"));
        QCOMPARE(id.size(), 8 + 36);
        QCOMPARE(id, id.left(8) + id.mid(8).toUpper());
    }

    // Eight updates give eight calls on the same row. Starting the job makes no call of its own.
    void recordingUpdatesFollowOneRow()
    {
        Rig rig;
        rig.bridge.update(Update::recording(0));
        QCOMPARE(rig.bridge.rowID(), u"meeting-1"_qs);
        QCOMPARE(rig.rows.lastActivity.title, u"meeting.island.title"_qs);
        QCOMPARE(rig.rows.lastActivity.kind, std::optional(u"interactive"_qs));
        QVERIFY(!rig.rows.lastActivity.ownerIsAuthoritative);
        QVERIFY(!rig.rows.lastActivity.agent);

        // No device name is given, so the warning takes the text for an unknown input as its
        // argument.
        rig.bridge.update(Update::microphoneSilence(std::nullopt));
        rig.bridge.update(Update::microphoneLowSignal(QStringLiteral("Test Mic")));
        // A returning signal puts the plain recording notice back in place of the warning.
        rig.bridge.update(Update::microphoneSignal());
        const MeetingAudioRouteTransition transition {
                {u"b"_qs, u"Other Mic"_qs}, {}, {TrackSource::mic}};
        rig.bridge.update(Update::audioRoute(MeetingAudioRouteActivity::switching(transition)));
        // Ties the job to the current row. The stop phases below carry a job id and find their row
        // through it, so without this step they would go nowhere.
        rig.bridge.recordingJobStarted(u"job-a"_qs);
        rig.bridge.update(Update::releasingCapture(u"job-a"_qs));
        rig.bridge.update(Update::sealing(u"job-a"_qs));
        rig.bridge.update(Update::waitingToUpload(u"job-a"_qs));
        const QStringList expected {
                u"activity meeting-1 | %1 | meeting.island.recording.notice"_qs.arg(recordingLine),
                u"activity meeting-1 | %1 | meeting.recording.warning.no_signal(meeting.recording.warning.unknown_input)"_qs
                        .arg(recordingLine),
                u"activity meeting-1 | %1 | meeting.recording.warning.low_signal(Test Mic)"_qs.arg(
                        recordingLine),
                u"activity meeting-1 | %1 | meeting.island.recording.notice"_qs.arg(recordingLine),
                u"activity meeting-1 | %1 | meeting.recording.route.switching(Other Mic)"_qs.arg(
                        recordingLine),
                // No detail: the row keeps the one it had.
                u"activity meeting-1 | Settings.Meetings.Jobs.State.ReleasingCapture | -"_qs,
                u"activity meeting-1 | Settings.Meetings.Jobs.State.Sealing | -"_qs,
                u"activity meeting-1 | Settings.Meetings.Jobs.State.Queued | -"_qs,
        };
        QCOMPARE(rig.rows.calls, expected);
    }

    // A newer recording's row is current; the older job's stop phases and
    // progress still reach the older row.
    void twoRecordingsKeepTheirRows()
    {
        Rig rig;
        rig.bridge.update(Update::recording(0));
        // Must come before the second recording: the job gets the row that is current at this
        // moment, meeting-1. Afterwards meeting-2 is current and goes to job-b.
        rig.bridge.recordingJobStarted(u"job-a"_qs);
        rig.bridge.update(Update::recording(0));
        rig.bridge.recordingJobStarted(u"job-b"_qs);
        rig.rows.calls.clear();

        rig.bridge.update(Update::waitingToUpload(u"job-a"_qs));
        // An error that names a job fails that job's row and opens no new one, unlike an error
        // without a job. The row stays attached, so the upload state that follows still reaches
        // it.
        rig.bridge.update(Update::error(u"sealing broke"_qs, u"job-a"_qs));
        rig.bridge.handleJobProgress(
                u"job-a"_qs, MeetingBackgroundUpdate::state(record(MeetingJobState::uploading)));
        // A stop-phase update of a job without a row goes nowhere.
        rig.bridge.update(Update::sealing(u"job-unknown"_qs));
        QCOMPARE(rig.rows.calls,
                 (QStringList {
                         u"activity meeting-1 | Settings.Meetings.Jobs.State.Queued | -"_qs,
                         u"failed meeting-1 | sealing broke"_qs,
                         u"activity meeting-1 | Settings.Meetings.Jobs.State.Uploading | -"_qs}));
        QCOMPARE(rig.bridge.rowID(), u"meeting-2"_qs);
    }

    // A start's error fails a row of its own, shown first so the failure
    // shows; the current row is left alone.
    void startErrorGetsAFreshRow()
    {
        Rig rig;
        rig.bridge.update(Update::error(u"no job"_qs));
        QCOMPARE(rig.rows.calls,
                 (QStringList {u"activity meeting-1 | no job | -"_qs,
                               u"failed meeting-1 | no job"_qs}));
        // The failed start used up meeting-1 and did not become the current row, so this recording
        // opens meeting-2 and the next error gets meeting-3.
        rig.bridge.update(Update::recording(0));
        rig.rows.calls.clear();
        rig.bridge.update(Update::error(u"again"_qs));
        QCOMPARE(rig.rows.calls,
                 (QStringList {u"activity meeting-3 | again | -"_qs,
                               u"failed meeting-3 | again"_qs}));
        QCOMPARE(rig.bridge.rowID(), u"meeting-2"_qs);
    }

    void endingCountdown()
    {
        Rig rig;
        // With no current row the countdown is dropped and opens no row.
        rig.bridge.showEndingCountdown(5);
        QVERIFY(rig.rows.calls.isEmpty());
        rig.bridge.update(Update::recording(0));
        rig.rows.calls.clear();
        rig.bridge.showEndingCountdown(5);
        // No value means the countdown was called off: the recording line returns, and no detail
        // is sent.
        rig.bridge.showEndingCountdown(std::nullopt);
        QCOMPARE(rig.rows.calls,
                 (QStringList {
                         u"activity meeting-1 | meeting.island.line.ending_countdown(5) | -"_qs,
                         u"activity meeting-1 | %1 | -"_qs.arg(recordingLine)}));
    }

    // A null error text stands for a record without an error. The failed states give a failed
    // call, a running one gives an activity.
    void jobProgress_data()
    {
        QTest::addColumn<MeetingJobState>("state");
        QTest::addColumn<QString>("lastError");
        QTest::addColumn<QString>("call");
        QTest::newRow("sealing failed without error")
                << MeetingJobState::sealingFailed << QString()
                << u"failed meeting-1 | Settings.Meetings.Jobs.State.RetryableFailed"_qs;
        // This error code has a text of its own, which replaces the general one for the state.
        QTest::newRow("sealing failed, silent")
                << MeetingJobState::sealingFailed << u"NoCapturedSignal"_qs
                << u"failed meeting-1 | Settings.Meetings.Jobs.Error.SilentRecording"_qs;
        // The stored error "timeout" does not reach the row; a general text for retryable failures
        // does.
        QTest::newRow("retryable")
                << MeetingJobState::retryableFailed << u"timeout"_qs
                << u"failed meeting-1 | Settings.Meetings.Jobs.Error.Retryable"_qs;
        QTest::newRow("transcribing")
                << MeetingJobState::transcribing << QString()
                << u"activity meeting-1 | Settings.Meetings.Jobs.State.Transcribing | -"_qs;
    }
    void jobProgress()
    {
        QFETCH(MeetingJobState, state);
        QFETCH(QString, lastError);
        QFETCH(QString, call);
        Rig rig;
        rig.bridge.update(Update::recording(0));
        rig.bridge.recordingJobStarted(u"job-a"_qs);
        rig.rows.calls.clear();
        // Only a null string becomes a missing error; an empty one would be passed on as an error.
        rig.bridge.handleJobProgress(
                u"job-a"_qs,
                MeetingBackgroundUpdate::state(record(
                        state, lastError.isNull() ? std::nullopt : std::optional(lastError))));
        QCOMPARE(rig.rows.calls, QStringList {call});
        // A call that carried no kind passes as well; what is ruled out is any other kind.
        QCOMPARE(rig.rows.lastKind.value_or(u"interactive"_qs), u"interactive"_qs);
    }

    // A recording is shown but job-a was never tied to it. Its progress must not fall back to the
    // current row, or the notes of one job would finish the row of another recording.
    void progressOfAJobWithoutRowIsIgnored()
    {
        Rig rig;
        rig.bridge.update(Update::recording(0));
        rig.rows.calls.clear();
        rig.bridge.handleJobProgress(u"job-a"_qs, MeetingBackgroundUpdate::notesReady());
        QVERIFY(rig.rows.calls.isEmpty());
        QCOMPARE(rig.bridge.rowID(), u"meeting-1"_qs);
    }

    // The row is re-keyed to the notes session and finishes there.
    void notesSessionRekeysAndFinishes()
    {
        Rig rig;
        rig.bridge.update(Update::recording(0));
        rig.bridge.recordingJobStarted(u"job-a"_qs);
        rig.rows.calls.clear();
        // One call moves three things to the new id: the shown row, the bridge's current row and
        // the job's entry. The id is also noted as a resumable session.
        rig.bridge.bindJobSession(u"job-a"_qs, u"sess-1"_qs);
        QCOMPARE(rig.bridge.rowID(), u"sess-1"_qs);
        QCOMPARE(rig.bridge.jobRowIDs().value(u"job-a"_qs), u"sess-1"_qs);
        QVERIFY(rig.bridge.resumableSessionRows().contains(u"sess-1"_qs));
        rig.bridge.handleJobProgress(u"job-a"_qs, MeetingBackgroundUpdate::notesReady());
        QCOMPARE(rig.rows.calls,
                 (QStringList {u"rename meeting-1 -> sess-1"_qs,
                               u"done sess-1 | meeting.island.notes_ready"_qs}));
        // Finishing forgets the row everywhere, so later progress for this job finds nothing to
        // change.
        QVERIFY(rig.bridge.rowID().isEmpty());
        QVERIFY(rig.bridge.jobRowIDs().isEmpty());
        QVERIFY(rig.bridge.resumableSessionRows().isEmpty());
    }

    // With no row known, the old id is made from "meeting-job-" and the job id, which gives
    // "meeting-job-job-z" here. An empty job id is ignored, so there is only one rename. The
    // current row stays empty, since no recording was shown.
    void bindingAJobWithoutRowUsesItsJobKey()
    {
        Rig rig;
        rig.bridge.bindJobSession(u"job-z"_qs, u"sess-9"_qs);
        rig.bridge.bindJobSession(QString(), u"sess-9"_qs);
        QCOMPARE(rig.rows.calls, QStringList {u"rename meeting-job-job-z -> sess-9"_qs});
        QCOMPARE(rig.bridge.jobRowIDs().value(u"job-z"_qs), u"sess-9"_qs);
        QVERIFY(rig.bridge.rowID().isEmpty());
        // A removed job ends its row as done with a cancelled text, not as failed, and its session
        // is no longer resumable.
        rig.bridge.handleJobProgress(u"job-z"_qs, MeetingBackgroundUpdate::removed());
        QCOMPARE(rig.rows.calls.last(), u"done sess-9 | meeting.island.job_cancelled"_qs);
        QVERIFY(rig.bridge.resumableSessionRows().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMeetingIslandBridge)
#include "tst_meeting_island_bridge.moc"
