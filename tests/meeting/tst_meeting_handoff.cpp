// The meeting-notes hand-off: delivery ids, the event stream with its
// approval waits, receipt checks, and whole deliveries to orlo-stub's notes
// turn (capability check, idempotency key, the written file, the two
// idempotency failures, a wrong receipt, an end without done).

#include "engine/client/DaemonClient.h"
#include "engine/streams/TurnStream.h"
#include "meeting/jobs/MeetingHandoff.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::meeting;
using namespace vantor::test;
using Case = MeetingHandoffError::Case;

namespace {

// Lower case on purpose: ids, keys and file names are expected in this spelling whatever case the
// delivery id came in.
const QString jobID = u"4a1b2c3d-0000-4e5f-8a9b-0123456789ab"_qs;

SSEEvent approvalEvent()
{
    return {SSEEvent::Approval {u"r"_qs, u"file_write"_qs, u"{}"_qs, {}}};
}
SSEEvent toolEvent()
{
    return {SSEEvent::Tool {u"file_write"_qs, u"completed"_qs, std::nullopt, false, std::nullopt,
                            std::nullopt, std::nullopt}};
}
// Without an argument the reply has no deliverables at all, which is not the same value as an
// empty list. The session id is the one streamEnds() expects to be reported last.
SSEEvent doneEvent(std::optional<QList<DaemonDeliverableReceipt>> deliverables = std::nullopt)
{
    MessageReply reply;
    reply.sessionId = u"reply-session"_qs;
    reply.deliverables = std::move(deliverables);
    return {SSEEvent::Done {reply}};
}

// Queues everything and finishes the stream before anyone reads it, so a follower meets the end
// right after the last event and no second thread is needed. The handle's callable does nothing,
// as no connection stands behind the stream.
DaemonClient::StreamHandle streamOf(const QList<SSEEvent> &events)
{
    auto stream = std::make_shared<SSEEventStream>(64);
    // Taken by value because the list is const: the copy can be moved into the stream, an element
    // could not.
    for (SSEEvent event : events)
        stream->push(std::move(event));
    stream->finish();
    return {stream, [] {}};
}

} // namespace

// Tests the hand-off in two layers. The first tests call its parsing, stream and receipt functions
// directly on values built here; the later ones run whole deliveries against the stub engine. That
// process is shared by all tests, so init() has to clear its state each time.
class TestMeetingHandoff : public QObject
{
    Q_OBJECT

private:
    StubEngineProcess m_stub;
    QTemporaryDir m_dir;

    // Only a path: init() removes the folder, so each delivery starts without it.
    QString notesFolder() const { return m_dir.filePath(u"Dadeziz"_qs); }
    void notes(const QJsonObject &knobs)
    {
        m_stub.controlCall("POST", u"/control/notes"_qs, QJsonDocument(knobs).toJson());
    }
    // Switches the one capability that the "no capability" row of engineRefusals() needs off;
    // init() switches it on again.
    void capability(bool on)
    {
        m_stub.controlCall(
                "POST", u"/control/capabilities"_qs,
                QJsonDocument(QJsonObject {{u"message_idempotency_receipt_v2"_qs, on}}).toJson());
    }
    // The first text already carries a speaker name, so the message must put the source before it:
    // "Local: Speaker A: Welcome."
    QList<TranscriptSegment> segments() const
    {
        return {{TranscriptSource::local, u"Speaker A: Welcome."_qs, 0, 1.8},
                {TranscriptSource::remote, u"Thanks."_qs, 2, 3.5}};
    }

private slots:
    // A failed check here makes Qt Test skip the test functions, so none of them runs without a
    // folder or an engine.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_stub.start());
    }
    // Runs before each test function and each data row. The knobs and capability set by one row
    // would otherwise decide the next, and a notes file left behind would satisfy the existence
    // check in deliversToTheEngine().
    void init()
    {
        m_stub.reset();
        notes({{u"reset"_qs, true}});
        capability(true);
        QDir(notesFolder()).removeRecursively();
    }

    // An empty session marks a text that must be refused. An accepted text is a UUID, optionally
    // followed by a colon and an attempt of at least 1; without an attempt the session and key get
    // no suffix.
    void deliveryIDs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("key");
        const QString upper = jobID.toUpper();
        QTest::newRow("bare") << jobID << u"meeting-"_qs + jobID << u"meeting-notes:"_qs + jobID;
        QTest::newRow("upper") << upper << u"meeting-"_qs + jobID << u"meeting-notes:"_qs + jobID;
        QTest::newRow("attempt 2") << jobID + u":2"_qs << u"meeting-"_qs + jobID + u"-attempt-2"_qs
                                   << u"meeting-notes:"_qs + jobID + u":attempt-2"_qs;
        // A plus sign is accepted and dropped, so ":+3" and ":3" name the same attempt and give
        // the same key.
        QTest::newRow("plus") << jobID + u":+3"_qs << u"meeting-"_qs + jobID + u"-attempt-3"_qs
                              << u"meeting-notes:"_qs + jobID + u":attempt-3"_qs;
        // The last entry has twenty digits and is above the largest 64-bit number, so it must be
        // refused and not wrap round to some other attempt.
        for (const char *bad : {":0", ":-1", ":", ":a", "::1", ":1:2", ":99999999999999999999"})
            QTest::newRow(bad) << jobID + QString::fromLatin1(bad) << QString() << QString();
        // QUuid itself reads the braced form, so a successful QUuid parse is not enough to accept
        // an id.
        QTest::newRow("braces") << u"{"_qs + jobID + u"}"_qs << QString() << QString();
        QTest::newRow("not a uuid") << u"meeting"_qs << QString() << QString();
    }
    void deliveryIDs()
    {
        QFETCH(QString, text);
        QFETCH(QString, session);
        QFETCH(QString, key);
        const std::optional<MeetingDeliveryID> parsed = parseMeetingDeliveryID(text);
        QCOMPARE(parsed.has_value(), !session.isEmpty());
        // A refused text has nothing more to compare, and reading the empty optional below would
        // be undefined.
        if (!parsed)
            return;
        QCOMPARE(meetingNotesSessionID(parsed->jobID, parsed->attempt), session);
        QCOMPARE(meetingNotesIdempotencyKey(parsed->jobID, parsed->attempt), key);
        // The file name takes no attempt: every attempt of a job names the same file, while
        // session and key differ.
        QCOMPARE(meetingNotesFileName(parsed->jobID),
                 u"Vantor Meeting Notes "_qs + jobID + u".md"_qs);
    }

    // The callback reports changes, not events. The first approval gives true, the second adds
    // nothing, the tool event gives false, the third approval gives true again, and the wait is
    // closed with false even though the call ends in an error.
    void approvalWaits()
    {
        QList<bool> changes;
        QStringList sessions;
        const MeetingHandoff::ExpectedDeliverable expected {u"n.md"_qs,
                                                            QUrl::fromLocalFile(u"/x/n.md"_qs)};
        const auto failure = failureOf<MeetingHandoffError>(MeetingHandoff::followNotesStream(
                streamOf({approvalEvent(), approvalEvent(), toolEvent(), approvalEvent(),
                          doneEvent()}),
                expected, [&](const QString &s) { sessions.append(s); },
                [&](bool waiting) { changes.append(waiting); }));
        QCOMPARE(changes, (QList<bool> {true, false, true, false}));
        // No receipt for the file: the done does not count and binds nothing.
        QCOMPARE(failure.errorCase(), Case::missingDeliveryReceipt);
        QVERIFY(sessions.isEmpty());
    }

    // An error text alone is not a terminal event, so the stream's end is what fails. A failure
    // event keeps its own error type and case. With no expected file, a done without receipts is
    // accepted.
    void streamEnds()
    {
        const auto ended = failureOf<MeetingHandoffError>(MeetingHandoff::followNotesStream(
                streamOf({{SSEEvent::ErrorText {u"oops"_qs}}}), std::nullopt, {}, {}));
        QCOMPARE(ended.errorCase(), Case::streamEndedWithoutTerminal);
        const auto failed = failureOf<DaemonClientError>(MeetingHandoff::followNotesStream(
                streamOf({{SSEEvent::Failure {DaemonClientError::idempotentRequestInProgress()}}}),
                std::nullopt, {}, {}));
        QCOMPARE(failed.errorCase(), DaemonClientError::Case::idempotentRequestInProgress);
        QStringList sessions;
        wait(MeetingHandoff::followNotesStream(
                streamOf({{SSEEvent::SessionStarted {u"started"_qs}}, doneEvent()}), std::nullopt,
                [&](const QString &s) { sessions.append(s); }, {}));
        // Both ids are reported in order of arrival: the one from the start event, then the one in
        // the reply.
        QCOMPARE(sessions, (QStringList {u"started"_qs, u"reply-session"_qs}));
    }

    // Receipts are first matched by name and path, then checked against the file. No match gives
    // the missing case; a match with a wrong type or size gives the invalid case.
    void receipts()
    {
        const QString folder = m_dir.filePath(u"receipts"_qs);
        QDir().mkpath(folder);
        const QString path = folder + u"/n.md"_qs;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# notes\n");
        // Closing writes the 8 bytes of "# notes" and its newline to disk, the size that the valid
        // receipts below state.
        file.close();
        const MeetingHandoff::ExpectedDeliverable expected {
                u"n.md"_qs, MeetingHandoff::standardizedFileURL(path)};
        const auto receipt = [&](QString p, std::optional<QString> mime, qint64 size,
                                 QString name = u"n.md"_qs) {
            return DaemonDeliverableReceipt {u"id"_qs, p, name, std::nullopt, mime, size};
        };
        // Turns the result into a number so that acceptance and both errors compare in one line.
        // An exception of another type is not caught and fails the test.
        const auto outcome = [&](const QList<DaemonDeliverableReceipt> &list) -> int {
            try {
                MeetingHandoff::validateNotesReceipt(list, expected);
                return -1;
            } catch (const MeetingHandoffError &error) {
                return int(error.errorCase());
            }
        };
        const int valid = -1, missing = int(Case::missingDeliveryReceipt),
                  invalid = int(Case::invalidDeliveryReceipt);
        QCOMPARE(outcome({receipt(path, u"text/markdown"_qs, 8)}), valid);
        // Paths are compared after cleaning: "/./sub/../n.md" becomes "/n.md", and "sub" need not
        // exist.
        QCOMPARE(outcome({receipt(folder + u"/./sub/../n.md"_qs, u"text/markdown"_qs, 8)}), valid);
        // A receipt with the right name but another path is passed over, not treated as an error,
        // so the order of the list does not matter here.
        QCOMPARE(outcome({receipt(u"/elsewhere/n.md"_qs, u"text/markdown"_qs, 1),
                          receipt(path, u"text/markdown"_qs, 8)}),
                 valid);
        QCOMPARE(outcome({}), missing);
        // Names are compared with case, so "N.md" is no match and counts as missing, not invalid.
        QCOMPARE(outcome({receipt(path, u"text/markdown"_qs, 8, u"N.md"_qs)}), missing);
        QCOMPARE(outcome({receipt(path, u"Text/Markdown"_qs, 8)}), invalid);
        QCOMPARE(outcome({receipt(path, std::nullopt, 8)}), invalid);
        QCOMPARE(outcome({receipt(path, u"text/markdown"_qs, 0)}), invalid);
        QCOMPARE(outcome({receipt(path, u"text/markdown"_qs, 9)}), invalid);
        // With the file gone, the receipt that passed above is refused: its own words are not
        // enough.
        QFile::remove(path);
        QCOMPARE(outcome({receipt(path, u"text/markdown"_qs, 8)}), invalid);
    }

    void deliversToTheEngine()
    {
        // Two approvals in the run still give one true and one false below, as repeated approvals
        // do not report again.
        notes({{u"approvals"_qs, 2}});
        MeetingHandoff handoff(std::make_shared<DaemonClient>(m_stub.port()), std::nullopt,
                               notesFolder());
        QList<bool> changes;
        QStringList sessions;
        // Upper case and attempt 2 together show that the parsed id, not the given text, reaches
        // the session, the key and the file name.
        wait(handoff.deliverNotes(
                segments(), jobID.toUpper() + u":2"_qs, std::nullopt,
                [&](const QString &s) { sessions.append(s); },
                [&](bool waiting) { changes.append(waiting); }));
        QCOMPARE(changes, (QList<bool> {true, false}));
        const QString session = u"meeting-"_qs + jobID + u"-attempt-2"_qs;
        // Reported twice, once at the start and once from the reply, and both times it is the
        // session that was asked for.
        QCOMPARE(sessions, (QStringList {session, session}));
        QVERIFY(QFile::exists(notesFolder() + u"/Vantor Meeting Notes "_qs + jobID + u".md"_qs));
        const QJsonObject sent = m_stub.lastRequest(u"/message"_qs);
        // The stub hands the body back as a string, so it has to be parsed a second time.
        const QJsonObject body =
                QJsonDocument::fromJson(sent.value(u"body"_qs).toString().toUtf8()).object();
        QCOMPARE(body.value(u"idempotency_key"_qs).toString(),
                 u"meeting-notes:"_qs + jobID + u":attempt-2"_qs);
        QCOMPARE(body.value(u"session_id"_qs).toString(), session);
        QCOMPARE(body.value(u"new_session"_qs).toBool(), true);
        QCOMPARE(body.value(u"cwd"_qs).toString(), notesFolder());
        // The key must be absent; one with a null value would fail this check.
        QVERIFY(!body.contains(u"agent"_qs));
        QVERIFY(body.value(u"text"_qs).toString().contains(u"Local: Speaker A: Welcome."_qs));
    }

    // The expected text is what describeError() gives. A wrong receipt and a missing done share
    // one text, while the two idempotency failures keep the daemon client's own message.
    void engineRefusals_data()
    {
        QTest::addColumn<QJsonObject>("knobs");
        QTest::addColumn<bool>("capable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no capability")
                << QJsonObject {} << false << u"meeting.handoff.error.engine_update_required"_qs;
        QTest::newRow("in progress") << QJsonObject {{u"failure"_qs, u"in_progress"_qs}} << true
                                     << DaemonClientError::idempotentRequestInProgress().message();
        QTest::newRow("failed") << QJsonObject {{u"failure"_qs, u"failed"_qs}} << true
                                << DaemonClientError::idempotentRequestFailed().message();
        QTest::newRow("wrong receipt") << QJsonObject {{u"wrong_receipt"_qs, true}} << true
                                       << u"meeting.handoff.error.incomplete"_qs;
        QTest::newRow("no done") << QJsonObject {{u"no_done"_qs, true}} << true
                                 << u"meeting.handoff.error.incomplete"_qs;
    }
    void engineRefusals()
    {
        QFETCH(QJsonObject, knobs);
        QFETCH(bool, capable);
        QFETCH(QString, expected);
        notes(knobs);
        capability(capable);
        MeetingHandoff handoff(std::make_shared<DaemonClient>(m_stub.port()), std::nullopt,
                               notesFolder());
        // Caught by the base class because the rows do not all fail with the same error type.
        try {
            wait(handoff.deliverNotes(segments(), jobID, std::nullopt, {}, {}));
            QFAIL("delivered");
        } catch (const std::exception &error) {
            QCOMPARE(describeError(error), expected);
        }
    }

    // The second call has both a bad folder and a bad id and reports the id, so the id is checked
    // first. Neither call may send a message.
    void checksBeforeSending()
    {
        MeetingHandoff noFolder(std::make_shared<DaemonClient>(m_stub.port()), std::nullopt,
                                QString());
        QCOMPARE(failureOf<MeetingHandoffError>(
                         noFolder.deliverNotes(segments(), jobID, std::nullopt, {}, {}))
                         .errorCase(),
                 Case::invalidDeliveryDirectory);
        QCOMPARE(failureOf<MeetingHandoffError>(
                         noFolder.deliverNotes(segments(), u"x:1"_qs, std::nullopt, {}, {}))
                         .errorCase(),
                 Case::invalidDeliveryID);
        QVERIFY(m_stub.requests(u"/message"_qs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMeetingHandoff)
#include "tst_meeting_handoff.moc"
