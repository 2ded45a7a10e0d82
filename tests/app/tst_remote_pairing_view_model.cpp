// The remote pairing model against a scripted engine and a manual clock:
// the code answers, the countdown, the pairings poll, revoke and clear, and
// the pane's texts.

#include "app/settings/RemotePairingViewModel.h"
#include "engine/records/DaemonClientError.h"
#include "platform/Clock.h"
#include "support/QueuedWork.h"
#include "support/WaitTask.h"

#include <QAbstractItemModelTester>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <functional>

using namespace vantor;
using namespace vantor::app;
using vantor::test::wait;

namespace {

// Opened once; every call awaiting it goes on.
class PairingGate : public QObject
{
    Q_OBJECT
public:
    // Open by default, so a call runs through without suspending. A test that wants to hold an
    // answer sets this to false before it makes the call.
    bool open = true;
    void release()
    {
        // Set before the signal, because waiting coroutines resume inside the emit and a new call
        // made from there must not wait again.
        open = true;
        Q_EMIT opened();
    }
Q_SIGNALS:
    void opened();
};

// A function and not a value, so that a scripted answer can throw as well as return.
template<typename T>
using Answer = std::function<T()>;

// Answers each call from the queue of its kind, in the order the tests pushed them. The
// interface's methods are const, hence the const_cast on the queues and the mutable counter.
class ScriptedPairingEngine : public RemotePairingCodeProviding
{
public:
    std::deque<Answer<RemotePairingCodeResponse>> codes;
    std::deque<Answer<RemotePairingsResponse>> lists;
    std::deque<Answer<RemoteRevokeResponse>> revokes;
    // Polls go on for as long as a code is live, often past the scripted answers. Those calls get
    // an empty list without an error.
    Answer<RemotePairingsResponse> listFallback = [] { return RemotePairingsResponse {}; };
    // Shared, so that a suspended call can keep its gate alive through a copy of the pointer.
    std::shared_ptr<PairingGate> codeGate = std::make_shared<PairingGate>();
    std::shared_ptr<PairingGate> listGate = std::make_shared<PairingGate>();
    // Counted when the call begins, so calls that wait at the gate or end in an exception are
    // included.
    mutable int listCalls = 0;

    QCoro::Task<RemotePairingCodeResponse> createRemotePairingCode() const override
    {
        const auto gate = codeGate;
        // The answer is taken before the gate, so the order of the calls decides who gets which
        // one, not the order in which they resume. The fallback is an empty function, and calling
        // it throws std::bad_function_call: a test has to push an answer for every code it
        // requests.
        auto answer = next(const_cast<ScriptedPairingEngine *>(this)->codes,
                           Answer<RemotePairingCodeResponse>());
        if (!gate->open)
            co_await qCoro(gate.get(), &PairingGate::opened);
        // After the wait only the local gate and answer are used and no member, so the call can
        // finish even if the engine object has gone meanwhile.
        co_return answer();
    }
    QCoro::Task<RemotePairingsResponse> listRemotePairings() const override
    {
        ++listCalls;
        const auto gate = listGate;
        auto answer = next(const_cast<ScriptedPairingEngine *>(this)->lists, listFallback);
        if (!gate->open)
            co_await qCoro(gate.get(), &PairingGate::opened);
        co_return answer();
    }
    QCoro::Task<RemoteRevokeResponse> revokeRemotePairing() const override
    {
        // There is no gate here, so a revoke can overtake a listing that is held back. Without a
        // scripted answer it succeeds, as an empty response carries no error.
        auto answer = next(const_cast<ScriptedPairingEngine *>(this)->revokes,
                           Answer<RemoteRevokeResponse>([] { return RemoteRevokeResponse {}; }));
        co_return answer();
    }

private:
    // Takes the front of the queue, or returns the fallback and leaves the queue alone when it is
    // empty.
    template<typename T>
    static Answer<T> next(std::deque<Answer<T>> &queue, Answer<T> fallback)
    {
        if (queue.empty())
            return fallback;
        Answer<T> answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};

// The manual clock begins at this fixed instant, and expiries and phone times are offsets from it,
// so no result depends on the real time.
const QDateTime start = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);

// A larger lastSeenOffset, in seconds, means seen more recently. A phone with revokedAt set counts
// as no longer paired.
RemotePairedController phone(const QString &id, qint64 lastSeenOffset,
                             std::optional<QDateTime> revokedAt = std::nullopt)
{
    RemotePairedController c;
    c.id = id;
    c.controllerDeviceId = u"device-"_qs + id;
    c.displayName = id;
    c.pairedAt = start;
    c.lastSeenAt = start.addSecs(lastSeenOffset);
    c.revokedAt = revokedAt;
    return c;
}

QString iso(const QDateTime &time)
{
    return json::formatInternetDate(time);
}

} // namespace

class TestRemotePairingViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<ScriptedPairingEngine> m_engine;
    // Declared last and so destroyed first, because it works with the clock and the engine above
    // it.
    std::unique_ptr<RemotePairingViewModel> m_model;

    // Scripts the answer to one requestCode(). The lambda copies its arguments, since it runs
    // after this function has returned.
    void answerCode(QString code, QString expiresAt, std::optional<QString> error = {})
    {
        m_engine->codes.push_back([=] {
            return RemotePairingCodeResponse {code, expiresAt, error};
        });
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<platform::ManualClock>(start);
        m_engine = std::make_shared<ScriptedPairingEngine>();
        m_model = std::make_unique<RemotePairingViewModel>(m_engine, *m_clock);
    }

    void cleanup()
    {
        // The model has to go before the clock moves. Otherwise the 10 s, longer than both the 1 s
        // tick and the 3 s poll, would set its countdown and polling going again.
        m_model.reset();
        // Sleeping tasks resume, find the model gone and end.
        m_clock->advance(10'000);
    }

    // The column "shown" is the message for the state "error" and the code for the others.
    void codeAnswers_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expiresAt");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("seconds");
        // 90.7 s ahead counts as 90, since the remaining time is cut to whole seconds and not
        // rounded.
        const QString ahead = iso(start.addMSecs(90'700));
        QTest::newRow("trimmed") << u"  123456\n"_qs << ahead << std::optional<QString>()
                                 << u"code"_qs << u"123456"_qs << 90;
        // An error of nothing but white space counts as no error.
        QTest::newRow("blank error is success")
                << u"123456"_qs << json::formatInternetDate(start.addSecs(90), false)
                << std::optional<QString>(u"  \n"_qs) << u"code"_qs << u"123456"_qs << 90;
        // An error with real text wins even though a usable code came with it. The text is shown
        // as sent, blanks included, and no time is left to count.
        QTest::newRow("error beats code")
                << u"123456"_qs << ahead << std::optional<QString>(u" busy "_qs) << u"error"_qs
                << u" busy "_qs << 0;
        // A code that is empty after trimming is an error with a text of the model's own.
        QTest::newRow("empty code") << u" \n"_qs << ahead << std::optional<QString>() << u"error"_qs
                                    << u"Remote pairing did not return a code."_qs << 0;
        // Half a second is cut to 0, so the code is expired from the start, but it can still be
        // read.
        QTest::newRow("half a second left")
                << u"1"_qs << iso(start.addMSecs(500)) << std::optional<QString>() << u"expired"_qs
                << u"1"_qs << 0;
        // A date without a time is no instant, so the fixed 600 s apply.
        QTest::newRow("date only") << u"1"_qs << u"2024-05-01"_qs << std::optional<QString>()
                                   << u"code"_qs << u"1"_qs << 600;
    }

    void codeAnswers()
    {
        QFETCH(QString, code);
        QFETCH(QString, expiresAt);
        QFETCH(std::optional<QString>, error);
        QFETCH(QString, stateName);
        QFETCH(QString, shown);
        QFETCH(int, seconds);
        answerCode(code, expiresAt, error);
        wait(m_model->requestCode());
        QCOMPARE(m_model->stateName(), stateName);
        QCOMPARE(stateName == u"error"_qs ? m_model->message() : m_model->code(), shown);
        QCOMPARE(m_model->remainingSeconds(), seconds);
        // The raw expiry is kept exactly as the engine sent it, even when it could not be read as
        // a time.
        if (stateName != u"error"_qs)
            QCOMPARE(m_model->state().display.expiresAtRaw, expiresAt);
    }

    void failedRequestShowsItsDescription()
    {
        // The return type is spelled out because a lambda that just throws would be deduced as
        // void.
        m_engine->codes.push_back([]() -> RemotePairingCodeResponse {
            throw DaemonClientError::serverError(500, u"engine down"_qs);
        });
        // The exception must not leave requestCode(); it becomes the state "error" with the
        // engine's text in the message.
        wait(m_model->requestCode());
        QCOMPARE(m_model->stateName(), u"error"_qs);
        QVERIFY2(m_model->message().contains(u"engine down"_qs), qPrintable(m_model->message()));
    }

    void countdownEndsAndStopsThePoll()
    {
        // 2.7 s show as 2. One second later 1.7 s are left and show as 1, and after another 0.7 s
        // are cut to 0, which ends the code.
        answerCode(u"123456"_qs, iso(start.addMSecs(2'700)));
        QSignalSpy ticks(m_model.get(), &RemotePairingViewModel::remainingSecondsChanged);
        wait(m_model->requestCode());
        QCOMPARE(m_model->remainingSeconds(), 2);
        // The first listing goes out together with the code, not one interval later.
        QCOMPARE(m_engine->listCalls, 1);
        m_clock->advance(1000);
        QCOMPARE(m_model->remainingSeconds(), 1);
        m_clock->advance(1000);
        QCOMPARE(m_model->stateName(), u"expired"_qs);
        QCOMPARE(m_model->code(), u"123456"_qs);
        // The changes are 0 to 2, 2 to 1 and 1 to 0. The spy was set up before the request so that
        // it catches the first.
        QCOMPARE(ticks.count(), 3);
        m_clock->advance(10'000);
        // Ten more seconds would have room for three polls, so the count staying at 1 shows that
        // expiry stopped them.
        QCOMPARE(m_engine->listCalls, 1);
    }

    // An expiry that is not an instant shows ten minutes and stands still:
    // the code stays live, and its poll goes on, however long it is shown.
    void unparsedExpiryNeverEnds_data()
    {
        QTest::addColumn<QString>("expiresAt");
        QTest::newRow("words") << u"in ten minutes"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("date only") << u"2024-05-01"_qs;
        // Close to a valid time, but with a blank where the format needs the letter T, so it is
        // refused like plain words.
        QTest::newRow("blank for T") << u"2024-05-01 12:00:00Z"_qs;
    }
    void unparsedExpiryNeverEnds()
    {
        QFETCH(QString, expiresAt);
        answerCode(u"123456"_qs, expiresAt);
        QSignalSpy ticks(m_model.get(), &RemotePairingViewModel::remainingSecondsChanged);
        wait(m_model->requestCode());
        QCOMPARE(m_model->remainingSeconds(), 600);
        // The 600 is just what is shown. No end time is made up from it, which is why nothing
        // counts down.
        QVERIFY(!m_model->state().display.expiresAt);
        // Five steps of 300 s make 25 minutes, well past the ten that are shown.
        for (int i = 0; i < 5; ++i)
            m_clock->advance(300'000);
        QCOMPARE(m_model->stateName(), u"code"_qs);
        QCOMPARE(m_model->remainingSeconds(), 600);
        QCOMPARE(m_model->countdownText(), u"10:00"_qs);
        // The one signal is the change from 0 to 600; after that the value stands still.
        QCOMPARE(ticks.count(), 1);
        // 1500 s at one poll every 3 s would be about 500, so the bound of 100 leaves plenty of
        // room.
        QVERIFY(m_engine->listCalls > 100);
        // A new code with a readable expiry counts down again.
        answerCode(u"654321"_qs, iso(m_clock->now().addSecs(90)));
        wait(m_model->requestCode());
        QCOMPARE(m_model->remainingSeconds(), 90);
        m_clock->advance(1000);
        QCOMPARE(m_model->remainingSeconds(), 89);
    }

    void pollsEveryThreeSecondsWhileLive()
    {
        answerCode(u"1"_qs, iso(start.addSecs(60)));
        wait(m_model->requestCode());
        m_clock->advance(3000);
        m_clock->advance(3000);
        // One listing at once and one after each 3 s step.
        QCOMPARE(m_engine->listCalls, 3);
        m_model->clear();
        m_clock->advance(9000);
        // Clearing the code ends its polling: the 9 s that passed would otherwise have added three
        // calls.
        QCOMPARE(m_engine->listCalls, 3);
        QCOMPARE(m_model->remainingSeconds(), 0);
    }

    // Every unrevoked phone shows, the latest seen first.
    void listsEveryActiveController()
    {
        // "gone" has the latest time of the three, 99, and is left out because it is revoked. The
        // others come as 20 before 10, against the order they were sent in.
        m_engine->lists.push_back([] {
            return RemotePairingsResponse {
                    {phone(u"old"_qs, 10), phone(u"gone"_qs, 99, start), phone(u"new"_qs, 20)}, {}};
        });
        wait(m_model->loadPairings(true));
        QCOMPARE(m_model->pairedControllers().size(), 2);
        QCOMPARE(m_model->pairedControllers()[0].id, u"new"_qs);
        QCOMPARE(m_model->pairedControllers()[1].id, u"old"_qs);
        QVERIFY(!m_model->isLoadingPairings());

        // A failure keeps the list; the next success clears the error.
        m_engine->lists.push_back([]() -> RemotePairingsResponse {
            throw DaemonClientError::serverError(503, u"later"_qs);
        });
        wait(m_model->loadPairings(true));
        QCOMPARE(m_model->pairedControllers().size(), 2);
        QVERIFY(m_model->pairingsError());
        QVERIFY(!m_model->isLoadingPairings());
        // An empty list is a valid answer and replaces the two phones, unlike the failure before
        // it. Its error of two blanks counts as none, so the old error goes too.
        m_engine->lists.push_back([] { return RemotePairingsResponse {{}, u"  "_qs}; });
        wait(m_model->loadPairings(false));
        QVERIFY(m_model->pairedControllers().isEmpty());
        QVERIFY(!m_model->pairingsError());
    }

    // The pane's rows follow the polls in place: the same answer again changes
    // nothing, a phone seen again changes only its row, a new phone is
    // inserted and a revoked one removed, never a reset.
    void pairedDevicesChangeInPlace()
    {
        // The test uses this same pointer throughout, so the list model has to stay the same
        // object across the loads.
        PairedDeviceListModel *rows = m_model->pairedDevices();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto ids = [rows] {
            QStringList list;
            for (int row = 0; row < rows->rowCount(); ++row)
                list.append(rows->index(row).data(PairedDeviceListModel::PairingIDRole).toString());
            return list;
        };
        // Scripts one listing and loads it, so a call stands for one poll with these phones.
        const auto answer = [this](QList<RemotePairedController> phones) {
            m_engine->lists.push_back([phones] { return RemotePairingsResponse {phones, {}}; });
            wait(m_model->loadPairings(false));
        };
        RemotePairedController a = phone(u"a"_qs, 20);
        RemotePairedController b = phone(u"b"_qs, 10);
        b.platform = u"iOS"_qs;
        b.appVersion = u"2.0"_qs;
        answer({a, b});
        QCOMPARE(ids(), (QStringList {u"a"_qs, u"b"_qs}));
        // A plain index, not a persistent one, so it is read just until the next change; later
        // checks ask for row 1 anew.
        const QModelIndex second = rows->index(1);
        QCOMPARE(second.data(PairedDeviceListModel::TitleRole).toString(), u"b"_qs);
        QCOMPARE(second.data(PairedDeviceListModel::SubtitleRole).toString(),
                 RemotePairingViewModel::deviceSubtitle(b));
        QVERIFY(!second.data(PairedDeviceListModel::PairedAtRole).toString().isEmpty());
        // QML delegates reach the role by this name, so renaming it would break them without a
        // compile error.
        QCOMPARE(rows->roleNames().value(PairedDeviceListModel::PairedAtRole), "pairedAt");

        // The spies start after the first fill, so its two rows do not count as insertions.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        answer({a, b});
        QCOMPARE(changed.size(), 0);

        b.appVersion = u"2.1"_qs;
        answer({a, b});
        QCOMPARE(changed.size(), 1);
        // The new version changes the subtitle of "b", which was seen before "a" and so stands in
        // row 1.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(rows->index(1).data(PairedDeviceListModel::SubtitleRole).toString(),
                 RemotePairingViewModel::deviceSubtitle(b));

        // "c" was seen at 30 and goes above "a" at 20, while "b" is missing from the answer. That
        // makes one insertion and one removal, with "a" left in place.
        answer({phone(u"c"_qs, 30), a});
        QCOMPARE(ids(), (QStringList {u"c"_qs, u"a"_qs}));
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(removed.size(), 1);

        wait(m_model->revokeRemote());
        QCOMPARE(rows->rowCount(), 0);
        // Counted over all the steps above, including the revoke, which has to remove the rows and
        // not reset the model.
        QCOMPARE(resets.size(), 0);
    }

    // A poll that was under way when the phone was revoked cannot bring it back.
    void staleAnswerAfterRevokeIsDropped()
    {
        m_engine->lists.push_back([] { return RemotePairingsResponse {{phone(u"a"_qs, 0)}, {}}; });
        wait(m_model->loadPairings(true));
        QCOMPARE(m_model->pairedControllers().size(), 1);

        // Closed after the first load, which had to run through, and before the second, which has
        // to hang.
        m_engine->listGate->open = false;
        m_engine->lists.push_back([] { return RemotePairingsResponse {{phone(u"a"_qs, 0)}, {}}; });
        // The task runs up to the gate as soon as it is called, so the loading flag is already set
        // on the next line.
        QCoro::Task<> polling = m_model->loadPairings(true);
        QVERIFY(m_model->isLoadingPairings());
        // Passes the listing that is held back, so the old answer with the phone arrives after the
        // revoke.
        wait(m_model->revokeRemote());
        QVERIFY(m_model->pairedControllers().isEmpty());
        m_engine->listGate->release();
        // Moved because a QCoro task cannot be copied.
        wait(std::move(polling));
        QVERIFY(m_model->pairedControllers().isEmpty());
        // Dropping the answer must still end the loading state, or the pane would show it for
        // good.
        QVERIFY(!m_model->isLoadingPairings());
    }

    void failedRevokeChangesOnlyTheError()
    {
        // Used by the first poll, which requestCode() starts itself. That is how the phone gets
        // into the list without a call to loadPairings().
        m_engine->lists.push_back([] { return RemotePairingsResponse {{phone(u"a"_qs, 0)}, {}}; });
        answerCode(u"1"_qs, iso(start.addSecs(60)));
        wait(m_model->requestCode());
        // A refusal can also come as an ordinary response with an error text instead of an
        // exception.
        m_engine->revokes.push_back([] { return RemoteRevokeResponse {u"not now"_qs}; });
        wait(m_model->revokeRemote());
        QCOMPARE(m_model->pairingsError(), std::optional<QString>(u"not now"_qs));
        QCOMPARE(m_model->pairedControllers().size(), 1);
        // The code has to survive a refused revoke, as must the phone.
        QCOMPARE(m_model->stateName(), u"code"_qs);
        QVERIFY(!m_model->isRevokingRemote());

        // Nothing is scripted this time, so the engine's default success answers. It clears the
        // phone, the error left by the first attempt and the code.
        wait(m_model->revokeRemote());
        QVERIFY(m_model->pairedControllers().isEmpty());
        QVERIFY(!m_model->pairingsError());
        QCOMPARE(m_model->stateName(), u"idle"_qs);
        QCOMPARE(m_model->remainingSeconds(), 0);
    }

    // Clearing what is already clear changes nothing, so bindings on these signals are not run for
    // no reason.
    void clearWhileIdleNotifiesNobody()
    {
        QSignalSpy state(m_model.get(), &RemotePairingViewModel::stateChanged);
        QSignalSpy seconds(m_model.get(), &RemotePairingViewModel::remainingSecondsChanged);
        m_model->clear();
        QCOMPARE(state.count() + seconds.count(), 0);
    }

    // The model goes while the engine is still answering: the request
    // still ends, and the answer starts nothing (no countdown, no polling
    // of the pairings).
    void modelGoneMidRequest()
    {
        // Has to be closed before the request, since the call looks at the gate as soon as it
        // starts.
        m_engine->codeGate->open = false;
        answerCode(u"1"_qs, iso(start.addSecs(60)));
        QCoro::Task<> requesting = m_model->requestCode();
        QCOMPARE(m_model->stateName(), u"loading"_qs);
        // Taken while the request hangs, so a poll or a timer started by the late answer would
        // show as a difference.
        const int lists = m_engine->listCalls;
        const int pending = m_clock->pendingCalls();
        // Destroys the model while its coroutine is suspended. When that resumes, it must notice
        // this before it touches a member.
        m_model.reset();
        m_engine->codeGate->release();
        wait(std::move(requesting));
        // Work posted to the event loop runs first, so the counts below would also catch something
        // started late.
        test::runQueuedWork();
        QCOMPARE(m_engine->listCalls, lists);
        QCOMPARE(m_clock->pendingCalls(), pending);
    }

    void texts_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << u"0:00"_qs;
        QTest::newRow("65") << 65 << u"1:05"_qs;
        QTest::newRow("600") << 600 << u"10:00"_qs;
        // Minutes are not turned into hours: 62 times 60 is 3720, which leaves 5 seconds, padded
        // to two digits.
        QTest::newRow("3725") << 3725 << u"62:05"_qs;
    }

    void texts()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        // The static overload that takes the seconds; the one without an argument uses the model's
        // remaining time.
        QCOMPARE(RemotePairingViewModel::countdownText(seconds), text);
    }

    void deviceTexts()
    {
        RemotePairedController c = phone(u"x"_qs, 0);
        // Blanks alone are no name, so the title comes from the fallback.
        c.displayName = u"   "_qs;
        c.platform = u"iOS"_qs;
        c.appVersion = u"1.2"_qs;
        QCOMPARE(RemotePairingViewModel::deviceTitle(c), u"iPhone"_qs);
        QCOMPARE(RemotePairingViewModel::deviceSubtitle(c), u"iOS \u00B7 App 1.2"_qs);
        // With a blank platform and no version there is nothing to join, so the subtitle tells
        // when the phone was last seen. The time after those words is not compared.
        c.platform = u" "_qs;
        c.appVersion.reset();
        QVERIFY(RemotePairingViewModel::deviceSubtitle(c).startsWith(u"Last seen "_qs));
        c.displayName = u" Ann's phone\n"_qs;
        // Surrounding white space is cut off, while the blank inside the name stays.
        QCOMPARE(RemotePairingViewModel::deviceTitle(c), u"Ann's phone"_qs);
    }

    void pairingLinkEncodesTheCode()
    {
        QCOMPARE(RemotePairingViewModel::pairingLinkFor(u"123456"_qs),
                 u"vantor://remote-pair?code=123456"_qs);
        // Left as they are, & and # would end the value early and + could be read as a blank, so
        // these characters are percent-encoded.
        QCOMPARE(RemotePairingViewModel::pairingLinkFor(u"a+b&c=d#e"_qs),
                 u"vantor://remote-pair?code=a%2Bb%26c%3Dd%23e"_qs);
    }
};

// No window is needed here, so a core application is enough. The moc file covers PairingGate as
// well as the test class, both being declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRemotePairingViewModel)
#include "tst_remote_pairing_view_model.moc"
