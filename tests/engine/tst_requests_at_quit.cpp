#include "chat/inspector/ResourceFileKinds.h"
#include "computeruse/runtime/ComputerUseRuntimeTask.h"
#include "engine/client/DaemonClient.h"
#include "engine/helper/QztDownloader.h"
#include "engine/records/DaemonClientError.h"
#include "platform/ApplicationTeardown.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

// How a call ended that had to end already, as one word.
template<typename T>
QString endOf(QCoro::Task<T> task)
{
    if (!task.isReady())
        return u"waiting"_qs;
    try {
        wait(std::move(task));
    } catch (const DaemonTransportError &) {
        return u"transport"_qs;
    } catch (...) {
        return u"other"_qs;
    }
    return u"answered"_qs;
}

// A computer-use loop's step: one long sleep; whether it ran its course.
QCoro::Task<bool> sleepLong(ComputerUseTask task)
{
    co_return co_await ComputerUseTaskSleep(platform::Clock::system(), 3'600'000, task);
}

} // namespace

// The quit ends the process's requests for good, so the whole story is one
// test of its own executable.
class TestRequestsAtQuit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the engine still holds when the application quits ends then, with
    // no event loop to answer it: a turn waiting for its head (whose wait
    // resumes through a queued call), a plain request, a computer-use task's
    // sleep, and downloads outside the engine's client (a file of the
    // inspector's, the helper's archive); and what is asked after the quit
    // ends before anything of it is sent.
    void heldRequestsEndAtQuit()
    {
        StubEngineProcess stub;
        QVERIFY(stub.start());
        const DaemonClient client(stub.port());
        stub.hold(u"turn"_qs, u"POST"_qs, u"/message"_qs);
        stub.hold(u"schedule"_qs, u"POST"_qs, u"/schedules"_qs);
        QCoro::Task<DaemonClient::StreamHandle> turn = client.streamMessage(u"hi"_qs);
        QCoro::Task<> schedule = client.post(EnginePath(u"/schedules"_qs), QJsonObject {});
        QTRY_COMPARE(stub.requests(u"/message"_qs).size(), 1);
        QTRY_COMPARE(stub.requests(u"/schedules"_qs).size(), 1);
        QVERIFY(!turn.isReady());
        QVERIFY(!schedule.isReady());
        // A computer-use task asleep on a timer that no event loop would fire.
        QCoro::Task<bool> sleeping = sleepLong(makeComputerUseTask());
        QVERIFY(!sleeping.isReady());

        stub.hold(u"file"_qs, u"GET"_qs, u"/files/file"_qs);
        stub.hold(u"helper"_qs, u"GET"_qs, u"/files/helper"_qs);
        QCoro::Task<std::optional<QByteArray>> file =
                downloadBytes(stub.baseUrl().resolved(QUrl(u"/files/file"_qs)).toString());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        CancellationToken cancel;
        DefaultDMGDownloader downloader;
        QCoro::Task<> helper =
                downloader.download(stub.baseUrl().resolved(QUrl(u"/files/helper"_qs)),
                                    folder.filePath(u"helper"_qs), {}, &cancel);
        QTRY_COMPARE(stub.requests(u"/files/file"_qs).size(), 1);
        QTRY_COMPARE(stub.requests(u"/files/helper"_qs).size(), 1);
        QVERIFY(!file.isReady());
        QVERIFY(!helper.isReady());

        platform::endRequestsAtQuit();
        QVERIFY(file.isReady());
        QCOMPARE(wait(std::move(file)), std::nullopt);
        QCOMPARE(endOf(std::move(helper)), u"other"_qs);
        QVERIFY(!QFile::exists(folder.filePath(u"helper"_qs)));
        QVERIFY(platform::applicationHasQuit());
        QVERIFY(sleeping.isReady());
        QCOMPARE(wait(std::move(sleeping)), false);
        QVERIFY(makeComputerUseTask()->cancelled);
        QCOMPARE(endOf(std::move(turn)), u"transport"_qs);
        QCOMPARE(endOf(std::move(schedule)), u"transport"_qs);

        QCOMPARE(endOf(client.streamMessage(u"again"_qs)), u"transport"_qs);
        QCOMPARE(endOf(client.post(EnginePath(u"/agents/late"_qs), QJsonObject {})),
                 u"transport"_qs);
        QCOMPARE(stub.requests(u"/message"_qs).size(), 1);
        QCOMPARE(stub.requests(u"/agents/late"_qs).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRequestsAtQuit)
#include "tst_requests_at_quit.moc"
