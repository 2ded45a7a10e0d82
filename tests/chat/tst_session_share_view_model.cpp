// The share sheet's model: its state from the chat model's record, the
// typed errors of failed tasks, starting, retracting, copying and opening
// the link, against orlo-stub and its share progress events.

#include "ChatModelFixture.h"
#include "app/shell/AppSetup.h"
#include "chat/sharing/SessionShareViewModel.h"
#include "design/feedback/ToastManager.h"
#include "engine/records/DaemonClientError.h"
#include "engine/streams/EventStreamClient.h"
#include "platform/AppNotifications.h"
#include "platform/Clock.h"
#include "support/StubEngineProcess.h"
#include "support/ToastTexts.h"
#include "support/WaitTask.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using vantor::test::toastTexts;
using namespace vantor::chattest;
using State = SessionShareState;
using ErrorCase = SessionShareError::Case;

// Runs the share view model against a single stub engine process that is started once and reset
// before each test row. Some tests write records straight into the chat model's share tasks and
// check how the view model reads them; others let the stub run a share and wait for the result.
// Where progress has to come from the engine, the event stream must be connected before the share
// starts. The stub's request log is the second source of truth: many tests check what was sent,
// and what was not, as well as the state shown.
Q_DECLARE_METATYPE(vantor::ShareTaskState)
Q_DECLARE_METATYPE(vantor::SessionShareState)

namespace {

// The task id is fixed because later calls name it: the progress events and the path of the task
// read both say task-1, and would no longer match a record with another id. The upload id stays
// empty here; complete() fills it in.
ShareTaskState entry(SharePhase phase, std::optional<QString> url = {},
                     std::optional<QString> error = {})
{
    ShareTaskState s;
    s.taskID = u"task-1"_qs;
    s.phase = phase;
    s.url = std::move(url);
    s.uploadId = std::nullopt;
    s.error = std::move(error);
    return s;
}

} // namespace

class TestSessionShareViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StubEngineProcess> m_stub;

    // Puts the session into the stub through its control interface, not through the view model, so
    // the request never falls under the share paths the tests count.
    void seedSession(const QString &id, const QString &title)
    {
        m_stub->controlCall("POST", u"/control/sessions"_qs,
                            QJsonDocument(QJsonObject {{u"id"_qs, id}, {u"title"_qs, title}})
                                    .toJson(QJsonDocument::Compact));
    }
    // The view model works on the fixture's share tasks but talks to the stub through a client of
    // its own. Tests declare the fixture first, so the view model is destroyed before it;
    // goneChatModelLoadsForever turns that order round on purpose.
    std::unique_ptr<SessionShareViewModel> makeShare(Fixture &f, const QString &session,
                                                     std::optional<QString> agent = {})
    {
        return std::make_unique<SessionShareViewModel>(session, agent, f.model.shareTasks(),
                                                       DaemonClient(m_stub->port()));
    }
    // A missing count reads as 0. Callers compare it with an earlier reading and not with a fixed
    // number.
    int eventConnections() { return m_stub->eventStreamState().value(u"connections"_qs).toInt(); }
    // Stores a finished record without involving the engine, so the stub need not know the link or
    // the upload id. Passing no upload id forces a retraction to look the share up by its link.
    void complete(Fixture &f, const QString &session, const QString &url,
                  std::optional<QString> uploadID)
    {
        ShareTaskState done = entry(SharePhase::completed, url);
        done.uploadId = std::move(uploadID);
        f.model.shareTasks()->storeShareTaskState(session, done);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Translations come first because messages are compared as translated text, and the data
        // function of failedTasksByTheirWords already asks for one.
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_stub = std::make_unique<test::StubEngineProcess>();
        QVERIFY(m_stub->start());
        // The port is read after start() has succeeded. A failed start leaves this function at the
        // check above, and Qt Test then runs no test functions.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub->port()));
    }
    // Qt Test calls this before each data row as well, so rows that share a session id, such as
    // those of calledOffTaskEnds, each count their requests from zero.
    void init() { m_stub->reset(); }
    void cleanupTestCase()
    {
        m_stub.reset();
        qunsetenv("VANTOR_ENGINE_PORT");
    }

    // ---- The state by its table.

    void stateFollowsTheRecord_data()
    {
        QTest::addColumn<std::optional<ShareTaskState>>("record");
        QTest::addColumn<State>("expected");
        // An empty optional means that nothing is stored for the session, which is different from
        // a record in its first phase: the loading state then carries no phase.
        QTest::newRow("nothing yet") << std::optional<ShareTaskState>() << State::loading();
        // The four phases before the end give the same kind of state and differ only in the phase
        // it carries, so uploading becomes loading(uploading).
        for (const SharePhase phase : {SharePhase::accepted, SharePhase::rendering,
                                       SharePhase::uploading, SharePhase::listing})
            QTest::addRow("%s", qPrintable(sharePhaseText(phase)))
                    << std::optional(entry(phase)) << State::loading(phase);
        SessionShareResult link;
        link.url = u"https://share.example/s/1"_qs;
        QTest::newRow("completed with a link")
                << std::optional(entry(SharePhase::completed, link.url)) << State::success(link);
        // Success needs a link to show. A completed record without one is held at the last loading
        // step, listing, rather than shown as success or failure.
        QTest::newRow("completed without a link") << std::optional(entry(SharePhase::completed))
                                                  << State::loading(SharePhase::listing);
        // An empty string counts as no link, just like an absent one; a check for presence alone
        // would give a success with nothing to copy or open.
        QTest::newRow("completed with an empty link")
                << std::optional(entry(SharePhase::completed, u""_qs))
                << State::loading(SharePhase::listing);
        // A cancelled record is told to the user as an engine restart, the same failure that
        // cancelRunningShareTasks() leads to further down.
        QTest::newRow("cancelled")
                << std::optional(entry(SharePhase::cancelled))
                << State::failure(SessionShareError::of(ErrorCase::daemonRestart));
        // This record has no typed start error, so its case has to come from the words.
        QTest::newRow("failed, engine words")
                << std::optional(entry(SharePhase::failed, {}, u"UNAUTHORIZED"_qs))
                << State::failure(SessionShareError::of(ErrorCase::authFailed));
        // A refused start keeps its typed error: words in another language
        // are never read again.
        ShareTaskState refused = entry(SharePhase::failed, {}, u"共有にはサインインが必要です"_qs);
        // A refused start never got a task, hence the empty id. The text matches none of the words
        // in the failedTasksByTheirWords table, so only startError can lead to authFailed here.
        refused.taskID.clear();
        refused.startError = SessionShareError::of(ErrorCase::authFailed);
        QTest::newRow("failed start, typed")
                << std::optional(refused)
                << State::failure(SessionShareError::of(ErrorCase::authFailed));
    }
    void stateFollowsTheRecord()
    {
        QFETCH(std::optional<ShareTaskState>, record);
        QFETCH(State, expected);
        Fixture f;
        auto share = makeShare(f, u"s"_qs);
        QSignalSpy changes(share.get(), &SessionShareViewModel::stateChanged);
        if (record)
            f.model.shareTasks()->storeShareTaskState(u"s"_qs, *record);
        // A failed record under another session would turn the state into a failure if the view
        // model did not filter by its own session id.
        f.model.shareTasks()->storeShareTaskState(u"other"_qs, entry(SharePhase::failed));
        QCOMPARE(share->state(), expected);
        // Only a lower bound is set: storing the session's record must signal at least once, while
        // further signals are allowed. The row without a record demands none.
        QVERIFY(changes.size() >= (record ? 1 : 0));
    }

    void failedTasksByTheirWords_data()
    {
        QTest::addColumn<std::optional<QString>>("words");
        QTest::addColumn<SessionShareError>("expected");
        const auto of = [](ErrorCase c) { return SessionShareError::of(c); };
        // The words are matched whatever their case: DISABLED in capitals still gives
        // cloudNotConfigured.
        QTest::newRow("disabled") << std::optional(u"Sharing DISABLED"_qs)
                                  << of(ErrorCase::cloudNotConfigured);
        QTest::newRow("unauthorized")
                << std::optional(u"UNAUTHORIZED"_qs) << of(ErrorCase::authFailed);
        // The text fits two cases, auth and too large. The order of the checks decides, and auth
        // has to win.
        QTest::newRow("auth before size")
                << std::optional(u"auth token too large"_qs) << of(ErrorCase::authFailed);
        // The status number is found inside a longer text; the words need not be the number alone.
        QTest::newRow("413") << std::optional(u"upload answered 413"_qs) << of(ErrorCase::tooLarge);
        QTest::newRow("not found")
                << std::optional(u"Session Not Found"_qs) << of(ErrorCase::notFound);
        // Unmatched words are kept as they came, capitals included, inside a transient error,
        // although the message shown is the fixed one.
        QTest::newRow("other words") << std::optional(u"Render Failed"_qs)
                                     << SessionShareError::transient(u"Render Failed"_qs);
        const QString transientText = of(ErrorCase::transient).localizedMessage();
        // Without words the case is unknown, not transient, but it borrows the transient text as
        // its own. An empty string in the next row must end the same way.
        QTest::newRow("no words") << std::optional<QString>()
                                  << SessionShareError::unknown(transientText);
        QTest::newRow("empty words")
                << std::optional(QString()) << SessionShareError::unknown(transientText);
    }
    void failedTasksByTheirWords()
    {
        QFETCH(std::optional<QString>, words);
        QFETCH(SessionShareError, expected);
        QCOMPARE(SessionShareError::fromTaskState(entry(SharePhase::failed, {}, words)), expected);
        // A passing failure shows the fixed text, whatever words it carries.
        if (expected.errorCase() == ErrorCase::transient)
            QCOMPARE(expected.localizedMessage(), qtTrId("Session.Share.Error.Transient"));
    }

    // ---- Starting.

    void startFollowsTheEngineToTheLink()
    {
        seedSession(u"vm-share"_qs, u"Notes"_qs);
        Fixture f;
        EventStreamClient events(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        f.model.engineEvents()->subscribeToEngineEvents(&events);
        // The count is taken before start() and the wait asks for an increase, so a connection
        // counted earlier cannot be mistaken for this one. The share begins only afterwards;
        // otherwise its first progress events could be sent with nobody listening.
        const int before = eventConnections();
        events.start();
        QTRY_VERIFY_WITH_TIMEOUT(eventConnections() > before, 20000);
        auto share = makeShare(f, u"vm-share"_qs, u"writer"_qs);
        design::ToastManager toasts;
        // Showing the sheet starts the share by itself when the session has no record;
        // startShare() is not called here. It also enters the session among those with an open
        // sheet, which is what holds back the background notice.
        share->sheetShown(&toasts);
        QVERIFY(f.model.shareTasks()->sessionsWithActiveShareSheet().contains(u"vm-share"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(share->state().kind, State::Case::success, 20000);
        // Requests are looked up by exact path without the query, so a POST and a DELETE on this
        // path count together, while /shares is counted apart. The target field holds the path
        // with its query.
        QCOMPARE(m_stub->requests(u"/sessions/vm-share/share"_qs).size(), 1);
        QCOMPARE(m_stub->lastRequest(u"/sessions/vm-share/share"_qs)[u"target"_qs].toString(),
                 u"/sessions/vm-share/share?async=true&agent=writer"_qs);
        // The sheet is open: no background notice.
        QVERIFY(!f.model.shareTasks()->shareCompletedNotice());
        const QString url = share->state().result->url;

        share->copyLink();
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
        QCOMPARE(toastTexts(toasts), QStringList {qtTrId("Session.Share.Toast.Copied")});

        QList<QUrl> opened;
        // The opener is replaced so that links are collected in a list and no browser is launched.
        share->setUrlOpener([&](const QUrl &u) { opened.append(u); });
        share->openInBrowser();
        QCOMPARE(opened, QList<QUrl> {QUrl(url)});

        // Revoked: the retraction names the upload, the notice tells the
        // stand-in's 300 seconds as 5 minutes.
        share->askToRetract();
        // Asking only raises the confirmation. The retraction itself is done by retract(), which
        // lowers the flag again and, as other tests show, also works without being asked first.
        QVERIFY(share->pendingRetractConfirm());
        test::wait(share->retract());
        QVERIFY(!share->pendingRetractConfirm());
        QCOMPARE(share->state().kind, State::Case::retracted);
        // The upload id was chosen by the stub and reached the model with the progress events, so
        // only its prefix can be checked here. The agent given at the start has to be named again
        // in the retraction.
        const QString target =
                m_stub->lastRequest(u"/sessions/vm-share/share"_qs)[u"target"_qs].toString();
        QVERIFY2(target.startsWith(u"/sessions/vm-share/share?upload_id=up-"_qs),
                 qPrintable(target));
        QVERIFY(target.endsWith(u"&agent=writer"_qs));
        QCOMPARE(toastTexts(toasts).last(), qtTrId("Session.Share.Toast.RetractedFormat").arg(5));
        // The record is gone while this view model still says retracted, so that state is held by
        // the view model and not read from the record.
        QVERIFY(!f.model.shareTasks()->shareTaskStates().contains(u"vm-share"_qs));
        // Retracted is final; nothing acts any more.
        share->copyLink();
        share->openInBrowser();
        QCOMPARE(opened.size(), 1);
        // The two toasts are the copy and the retraction; the second copyLink() added none.
        QCOMPARE(toastTexts(toasts).size(), 2);
        // The chat model was handed a pointer to the local event client, which is destroyed before
        // the fixture. The subscription therefore ends here, while both still exist.
        f.model.engineEvents()->cancelEngineEventSubscription();
    }

    void unshareableSessionFailsWithRetry()
    {
        seedSession(u"vm-bad"_qs, u"unshareable things"_qs);
        Fixture f;
        EventStreamClient events(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        f.model.engineEvents()->subscribeToEngineEvents(&events);
        const int before = eventConnections();
        events.start();
        QTRY_VERIFY_WITH_TIMEOUT(eventConnections() > before, 20000);
        auto share = makeShare(f, u"vm-bad"_qs);
        // Sharing works without a toast manager, so a null one is accepted.
        share->sheetShown(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(share->state().kind, State::Case::failure, 10000);
        QCOMPARE(*share->state().error, SessionShareError::transient(u"render failed"_qs));
        // A transient failure can be tried again, and settings would not help. The refused sign-in
        // in refusedStartKeepsItsType is the case that offers settings.
        QVERIFY(share->offersRetryNow());
        QVERIFY(!share->offersSettingsNow());
        // Retry clears the record and starts anew; nothing is stored until
        // the engine answers.
        share->retry();
        // Checked before the event loop runs again: retry() has already dropped the failed record,
        // so the state is loading with no phase. The count of two below includes the first start.
        QCOMPARE(share->state(), State::loading());
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/vm-bad/share"_qs).size(), 2, 20000);
        f.model.engineEvents()->cancelEngineEventSubscription();
    }

    void refusedStartKeepsItsType()
    {
        seedSession(u"vm-auth"_qs, u"Notes"_qs);
        // The refusal is the answer to the start itself, so no task exists and no progress will
        // come. That is why this test needs no event stream.
        m_stub->failNext(u"POST"_qs, u"/sessions/vm-auth/share"_qs, 401, R"({"error":"sign in"})");
        Fixture f;
        auto share = makeShare(f, u"vm-auth"_qs);
        test::wait(share->startShare());
        QCOMPARE(*share->state().error, SessionShareError::of(ErrorCase::authFailed));
        QVERIFY(share->offersSettingsNow());
        QCOMPARE(share->stateTitleText(), qtTrId("Session.Share.Sheet.Title.AccountRequired"));
        QSignalSpy settings(&platform::AppNotifications::shared(),
                            &platform::AppNotifications::vdOpenSettings);
        share->openSettings();
        QCOMPARE(settings.size(), 1);
        // The signal's first argument is an invalid QVariant: settings are asked for without any
        // further value.
        QVERIFY(!settings.first().first().isValid());
    }

    // A restart of the engine ends the shares it was running.
    void engineRestartCancelsRunningShares()
    {
        Fixture f;
        f.model.shareTasks()->storeShareTaskState(u"running"_qs, entry(SharePhase::uploading));
        f.model.shareTasks()->storeShareTaskState(u"done"_qs,
                                                  entry(SharePhase::completed, u"https://x/1"_qs));
        auto share = makeShare(f, u"running"_qs);
        // Only unfinished records are cancelled. The uploading one turns into the restart failure,
        // while the completed one keeps its phase.
        f.model.shareTasks()->cancelRunningShareTasks();
        QCOMPARE(share->state(), State::failure(SessionShareError::of(ErrorCase::daemonRestart)));
        QVERIFY(share->offersRetryNow());
        QCOMPARE(f.model.shareTasks()->shareTaskStates().value(u"done"_qs).phase,
                 SharePhase::completed);
    }

    // ---- Retracting.

    void retractMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("0") << qint64(0) << qint64(1);
        QTest::newRow("1") << qint64(1) << qint64(1);
        QTest::newRow("60") << qint64(60) << qint64(1);
        QTest::newRow("61") << qint64(61) << qint64(2);
    }
    void retractMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, minutes);
        // Seconds are rounded up to whole minutes, and never below one: 60 gives 1, 61 gives 2,
        // and 0 still gives 1.
        QCOMPARE(SessionShareViewModel::evictionMinutes(seconds), minutes);
    }

    void retractFindsTheUploadOrFails()
    {
        seedSession(u"vm-list"_qs, u"Notes"_qs);
        Fixture f;
        design::ToastManager toasts;
        auto share = makeShare(f, u"vm-list"_qs);
        // The toast manager is set directly because sheetShown() would start a share, and this
        // test counts on no request to the share path before its own.
        share->setToast(&toasts);
        // No id and no listed share of that link: not found, back to success.
        complete(f, u"vm-list"_qs, u"https://share.example/nowhere"_qs, std::nullopt);
        // With no upload id in the record, the shares list is searched for the link. Nothing
        // matches, so the attempt ends before any DELETE is sent, and the state returns to success
        // because the link still stands.
        test::wait(share->retract());
        QCOMPARE(share->state().kind, State::Case::success);
        QCOMPARE(toastTexts(toasts).last(), qtTrId("Session.Share.Error.NotFound"));
        QVERIFY(m_stub->requests(u"/sessions/vm-list/share"_qs).isEmpty());

        // The listing failing: its error, nothing retracted.
        m_stub->failNext(u"GET"_qs, u"/sessions/vm-list/shares"_qs, 503,
                         R"({"error":"sharing disabled"})");
        test::wait(share->retract());
        QCOMPARE(share->state().kind, State::Case::success);
        QCOMPARE(toastTexts(toasts).last(), qtTrId("Session.Share.Error.CloudNotConfigured"));
        QVERIFY(m_stub->requests(u"/sessions/vm-list/share"_qs).isEmpty());

        // A real share found by its link.
        const SessionShareResult made =
                test::wait(DaemonClient(m_stub->port()).shareSession(u"vm-list"_qs));
        // The share was made by a separate client, so the stub really lists it. The record gets
        // the link alone, so the upload id has to be found through the list.
        complete(f, u"vm-list"_qs, made.url, std::nullopt);
        // A failed retraction: its toast, back to success.
        m_stub->failNext(u"DELETE"_qs, u"/sessions/vm-list/share"_qs, 502, R"({"error":"x"})");
        test::wait(share->retract());
        QCOMPARE(share->state().kind, State::Case::success);
        QCOMPARE(toastTexts(toasts).last(), qtTrId("Session.Share.Error.Transient"));
        // The injected failure covered one DELETE only. Since the failed attempt went back to
        // success, the same view model can try again, and this time it goes through.
        test::wait(share->retract());
        QCOMPARE(share->state().kind, State::Case::retracted);
        // The id equals the one returned when the share was made, which proves that the lookup by
        // link found the right entry. No agent was given, so the query ends there.
        QCOMPARE(m_stub->lastRequest(u"/sessions/vm-list/share"_qs)[u"target"_qs].toString(),
                 u"/sessions/vm-list/share?upload_id="_qs + made.uploadId);
    }

    void retractIsOnceAtATime()
    {
        seedSession(u"vm-once"_qs, u"Notes"_qs);
        Fixture f;
        auto share = makeShare(f, u"vm-once"_qs);
        complete(f, u"vm-once"_qs, u"https://x/once"_qs, u"up-none"_qs);
        // The delay keeps the first retraction under way while the second is called; with a quick
        // answer the two might simply follow each other.
        m_stub->delayNext("DELETE", u"/sessions/vm-once/share"_qs, 200);
        // A QCoro task runs at once up to its first suspension, so the state is already retracting
        // on the next line. The task is kept and awaited later, after the second call.
        QCoro::Task<> first = share->retract();
        QCOMPARE(share->state().kind, State::Case::retracting);
        // The second call returns without sending anything, as the single request counted below
        // shows.
        test::wait(share->retract());
        test::wait(std::move(first));
        QCOMPARE(m_stub->requests(u"/sessions/vm-once/share"_qs).size(), 1);
        QCOMPARE(share->state().kind, State::Case::success); // the stand-in knows no such share
    }

    // ---- Links and a missing chat model.

    void opensOnlyWebLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://share.example/s/1"_qs << true;
        QTest::newRow("loopback http") << u"http://127.0.0.1:9/s/1"_qs << true;
        QTest::newRow("localhost http") << u"http://localhost/s"_qs << true;
        // Plain http is opened for the machine itself only, by address or by name; any other host
        // needs https, and other schemes are not opened at all.
        QTest::newRow("public http") << u"http://share.example/s/1"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("not a link") << u"::not a url"_qs << false;
    }
    void opensOnlyWebLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        Fixture f;
        auto share = makeShare(f, u"s"_qs);
        QList<QUrl> opened;
        share->setUrlOpener([&](const QUrl &u) { opened.append(u); });
        share->openInBrowser(); // not success yet
        QVERIFY(opened.isEmpty());
        // A link that is not empty gives a success state whatever its scheme, so the refusal has
        // to come from openInBrowser().
        complete(f, u"s"_qs, url, u"u"_qs);
        share->openInBrowser();
        QCOMPARE(opened.size(), opens ? 1 : 0);
    }

    void goneChatModelLoadsForever()
    {
        // The fixture is held by pointer so that it can be destroyed while the view model lives
        // on.
        auto f = std::make_unique<Fixture>();
        auto share = makeShare(*f, u"s"_qs);
        complete(*f, u"s"_qs, u"https://x/1"_qs, u"u"_qs);
        // The record was complete and would read as success. With the chat model gone there is no
        // record to read, so the state falls back to plain loading.
        f.reset();
        QCOMPARE(share->state(), State::loading());
        test::wait(share->startShare());
        share->sheetShown(nullptr);
        share->retry();
        share->sheetHidden();
        // The stub is still running and the client still knows its port, so an empty log means
        // that the calls themselves did nothing without a chat model.
        QVERIFY(m_stub->requests().isEmpty());
    }

    // Closing the sheet while the share runs: the chat model tells of the
    // link when the engine finishes.
    void closedSheetGetsTheNotice()
    {
        Fixture f;
        auto share = makeShare(f, u"s"_qs);
        f.model.shareTasks()->storeShareTaskState(u"s"_qs, entry(SharePhase::rendering));
        share->sheetShown(nullptr); // running: no second start
        QVERIFY(f.model.shareTasks()->sessionsWithActiveShareSheet().contains(u"s"_qs));
        // Destroying the view model takes the session off the list of open sheets, even though
        // sheetHidden() was never called.
        share.reset();
        QVERIFY(!f.model.shareTasks()->sessionsWithActiveShareSheet().contains(u"s"_qs));
        // The event must name the task and session of the stored record. With the sheet closed its
        // end raises the notice, unlike in startFollowsTheEngineToTheLink, where the sheet was
        // open.
        f.model.shareTasks()->applyShareProgress(u"task-1"_qs, u"s"_qs, u"completed"_qs,
                                                 u"https://x/2"_qs, {}, {});
        QVERIFY(f.model.shareTasks()->shareCompletedNotice());
        QCOMPARE(f.model.shareTasks()->shareCompletedNotice()->url, u"https://x/2"_qs);
    }

    // ---- Cancel calls the share off.

    // Cancelled while the engine had not answered the start: the engine
    // makes the share all the same, and it is retracted; no link shows,
    // reaches the clipboard or raises the notice.
    void cancelWhileTheStartIsHeld()
    {
        seedSession(u"vm-cancel"_qs, u"Notes"_qs);
        Fixture f;
        EventStreamClient events(m_stub->baseUrl(), u"device"_qs, platform::Clock::system());
        f.model.engineEvents()->subscribeToEngineEvents(&events);
        const int before = eventConnections();
        events.start();
        QTRY_VERIFY_WITH_TIMEOUT(eventConnections() > before, 20000);
        // Known text is put on the clipboard so that the check near the end can tell whether a
        // cancelled share wrote over it.
        QGuiApplication::clipboard()->setText(u"what the person copied"_qs);
        // The stub logs the request but holds back its answer until release() is called with the
        // same name.
        m_stub->hold(u"share"_qs, u"POST"_qs, u"/sessions/vm-cancel/share"_qs);
        auto share = makeShare(f, u"vm-cancel"_qs, u"writer"_qs);
        design::ToastManager toasts;
        share->sheetShown(&toasts);
        // Cancelling waits until the start has reached the engine; an earlier cancel would test a
        // start that was never sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/vm-cancel/share"_qs).size(), 1,
                                  20000);
        share->cancel();
        // The view model is gone before the answer comes, so calling the share off must be carried
        // through by something that outlives it.
        share.reset(); // the sheet closes
        m_stub->release(u"share"_qs);
        // The engine's link is taken back by its upload id.
        QTRY_VERIFY_WITH_TIMEOUT(
                m_stub->lastRequest(u"/sessions/vm-cancel/share"_qs)[u"method"_qs].toString()
                        == u"DELETE"_qs,
                20000);
        const QString target =
                m_stub->lastRequest(u"/sessions/vm-cancel/share"_qs)[u"target"_qs].toString();
        QVERIFY2(target.startsWith(u"/sessions/vm-cancel/share?upload_id=up-"_qs),
                 qPrintable(target));
        QVERIFY(target.endsWith(u"&agent=writer"_qs));
        // A logged DELETE does not prove that the share is gone, so the list is polled until it is
        // empty. Each round of the wait sends a new listing request.
        QTRY_VERIFY_WITH_TIMEOUT(
                test::wait(DaemonClient(m_stub->port()).listSessionShares(u"vm-cancel"_qs))
                        .isEmpty(),
                20000);
        QVERIFY(!f.model.shareTasks()->shareCompletedNotice());
        QVERIFY(!f.model.shareTasks()->shareTaskStates().contains(u"vm-cancel"_qs));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"what the person copied"_qs);
        QVERIFY(toasts.items().isEmpty());

        // Opening the sheet again shares anew, and this time it finishes.
        auto again = makeShare(f, u"vm-cancel"_qs, u"writer"_qs);
        // Calling off applies to the one start that was cancelled. If it stuck to the session,
        // this share would be retracted too and never reach success.
        again->sheetShown(&toasts);
        QTRY_COMPARE_WITH_TIMEOUT(again->state().kind, State::Case::success, 20000);
        f.model.engineEvents()->cancelEngineEventSubscription();
    }

    // Cancelled while the task ran, its end already past unseen (no events
    // reach the model here): the task is read once and its link retracted.
    void cancelAfterAnUnseenEnd()
    {
        seedSession(u"vm-unseen"_qs, u"Notes"_qs);
        Fixture f;
        auto share = makeShare(f, u"vm-unseen"_qs);
        share->sheetShown(nullptr);
        // The accepted phase comes from the answer to the start, so the model now holds a task id.
        // Without an event client the record cannot move on from there.
        QTRY_COMPARE_WITH_TIMEOUT(share->state(), State::loading(SharePhase::accepted), 20000);
        const DaemonClient client(m_stub->port());
        // A listed share shows that the engine has finished the task, which the model has not
        // heard of. Cancelling before that would be the ordinary case.
        QTRY_VERIFY_WITH_TIMEOUT(!test::wait(client.listSessionShares(u"vm-unseen"_qs)).isEmpty(),
                                 20000);
        share->cancel();
        QCOMPARE(share->state(), State::loading());
        QTRY_VERIFY_WITH_TIMEOUT(test::wait(client.listSessionShares(u"vm-unseen"_qs)).isEmpty(),
                                 20000);
        QVERIFY(!f.model.shareTasks()->shareCompletedNotice());
    }

    // What each end of a called-off task does: a link is retracted by its
    // upload id, or by the id the shares list gives its url; a failed or
    // cancelled one has nothing to take back. Progress before the end and
    // events of other tasks change nothing, and no end raises the notice.
    void calledOffTaskEnds_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("uploadId");
        // An empty retraction means that no DELETE may be sent. In the row with a link only, the
        // shares list is still asked, but it does not hold that link, so there is no id to retract
        // by.
        QTest::addColumn<QString>("retraction");
        QTest::newRow("completed with its upload")
                << u"completed"_qs << std::optional(u"https://x/a"_qs) << std::optional(u"up-a"_qs)
                << u"/sessions/s/share?upload_id=up-a"_qs;
        QTest::newRow("completed, link only, not listed")
                << u"completed"_qs << std::optional(u"https://x/b"_qs) << std::optional<QString>()
                << QString();
        QTest::newRow("failed") << u"failed"_qs << std::optional<QString>()
                                << std::optional<QString>() << QString();
        QTest::newRow("cancelled") << u"cancelled"_qs << std::optional<QString>()
                                   << std::optional<QString>() << QString();
    }
    void calledOffTaskEnds()
    {
        QFETCH(QString, phase);
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, uploadId);
        QFETCH(QString, retraction);
        Fixture f;
        ChatShareTasks &tasks = *f.model.shareTasks();
        auto share = makeShare(f, u"s"_qs);
        tasks.storeShareTaskState(u"s"_qs, entry(SharePhase::rendering));
        share->sheetShown(nullptr);
        // Cancelling drops the record at once, so the state is loading without a phase while the
        // task's end is still awaited in the background.
        share->cancel();
        QCOMPARE(share->state(), State::loading());
        // The one read of the task (the stand-in knows none of that id).
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/s/share/tasks/task-1"_qs).size(), 1,
                                  20000);
        tasks.applyShareProgress(u"task-1"_qs, u"s"_qs, u"uploading"_qs, {}, {}, {});
        // The task id is right but the session is not, so this must not count as the end of the
        // called-off task even though it reports completion.
        tasks.applyShareProgress(u"task-1"_qs, u"other"_qs, u"completed"_qs, url, uploadId, {});
        QCOMPARE(share->state(), State::loading());
        tasks.applyShareProgress(u"task-1"_qs, u"s"_qs, phase, url, uploadId, {});
        // A second end of the same task is not followed any more.
        tasks.applyShareProgress(u"task-1"_qs, u"s"_qs, phase, url, uploadId, {});
        if (url && !uploadId)
            QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/s/shares"_qs).size(), 1, 20000);
        if (!retraction.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/s/share"_qs).size(), 1, 20000);
            QCOMPARE(m_stub->lastRequest(u"/sessions/s/share"_qs)[u"target"_qs].toString(),
                     retraction);
        }
        // Whatever was to be sent has been sent by now: a start, sent last,
        // arrives after it.
        tasks.storeShareTaskState(u"s"_qs, entry(SharePhase::failed));
        share->retry();
        // The DELETE and the new POST share a path, so the count is 2 where a retraction was due
        // and 1 where it was not.
        QTRY_COMPARE_WITH_TIMEOUT(m_stub->requests(u"/sessions/s/share"_qs).size(),
                                  retraction.isEmpty() ? 1 : 2, 20000);
        QCOMPARE(m_stub->lastRequest(u"/sessions/s/share"_qs)[u"method"_qs].toString(), u"POST"_qs);
        // Checked after the last start has arrived, so a late or repeated listing would show up.
        // Only an end with a link but no upload id needs the list.
        QCOMPARE(m_stub->requests(u"/sessions/s/shares"_qs).size(), url && !uploadId ? 1 : 0);
        QVERIFY(!tasks.shareCompletedNotice());
    }

    // Cancel acts only while the share is on its way: a link on screen
    // stays (Revoke takes it back).
    void cancelLeavesAShownLink()
    {
        Fixture f;
        auto share = makeShare(f, u"s"_qs);
        complete(f, u"s"_qs, u"https://x/kept"_qs, u"up-kept"_qs);
        // Cancel on a completed record must neither change the state nor send anything; the log is
        // empty because the record was stored by hand.
        share->cancel();
        QCOMPARE(share->state().kind, State::Case::success);
        QVERIFY(m_stub->requests().isEmpty());
    }
};

// The clipboard checks need a GUI application, which this macro creates when Qt Gui is linked. The
// class with Q_OBJECT is defined in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestSessionShareViewModel)
#include "tst_session_share_view_model.moc"
