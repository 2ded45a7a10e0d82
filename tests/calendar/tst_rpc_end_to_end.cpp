// The desktop RPC channel end to end: the supervisor launches orlo-stub as the
// engine with its socket and pid file, the service goes online, and the
// stand-in calls every method through its test-control port.
#include "calendar/provider/CalendarAuthorization.h"
#include "calendar/provider/CalendarProvider.h"
#include "engine/rpc/DadezizRPCService.h"
#include "engine/rpc/UnixSocketClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "engine/supervisor/PidfileReader.h"
#include "platform/Defaults.h"

#include "support/FreePort.h"
#include "support/StubEngineProcess.h"
#include "support/WaitTask.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using namespace vantor::calendar;

namespace {

// A file that cannot be opened reads as empty. A check that some text is absent therefore proves
// something only after an earlier check has found text in the same file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Consent granted as soon as it is asked.
class GrantingPrompt : public CalendarConsentPrompt
{
public:
    // Counts the prompts, so a test can tell that consent was requested once and not on every
    // call.
    int asked = 0;
    QCoro::Task<bool> askForCalendarAccess() override
    {
        ++asked;
        co_return true;
    }
};

} // namespace

class TestRpcEndToEnd : public QObject
{
    Q_OBJECT

    int m_controlPort = 0;

    // A blocking call to the stand-in's control port; the event loop runs
    // meanwhile, so the application answers the stand-in's requests.
    QJsonObject control(const QByteArray &verb, const QString &path, const QJsonObject &body = {})
    {
        QNetworkAccessManager network;
        QNetworkRequest request(
                QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_controlPort).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_qs);
        request.setTransferTimeout(20000);
        // The body is sent for every verb, so a GET without arguments carries an empty JSON
        // object.
        QNetworkReply *reply = network.sendCustomRequest(
                request, verb, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Only schedules the deletion, so the reply can still be read on the next line. A body
        // that is not a JSON object yields an empty one, whose values read as 0, false or an empty
        // string in the checks.
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    QJsonObject call(const QString &method, const QJsonObject &params = {})
    {
        return control("POST", u"/control/rpc/call"_qs,
                       {{u"method"_qs, method}, {u"params"_qs, params}});
    }

private Q_SLOTS:
    // The stand-in's handshake knobs, seen from the service.
    void answersTheHandshakeAsScripted_data()
    {
        // Each row gives the handshake mode, its delay, and the start of the expected error text.
        // A row without an error expects the service to go online.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("error");
        QTest::newRow("normal") << u"normal"_qs << 0 << QString();
        QTest::newRow("late") << u"late"_qs << 500 << QString();
        // The service is built with a handshake limit of 3.0 seconds: the 500 ms of the row above
        // fit within it, 4000 ms do not.
        QTest::newRow("too late")
                << u"late"_qs << 4000
                << u"handshakeFailed(system.capabilities timed out after 3.0s)"_qs;
        QTest::newRow("version") << u"version"_qs << 0
                                 << u"protocolMismatch(expected: 1.0.0, got: 2.0.0)"_qs;
        // The text stops after the colon because the details that follow are not compared.
        QTest::newRow("malformed")
                << u"malformed"_qs << 0
                << u"handshakeFailed(daemon system.capabilities response malformed or error: "_qs;
    }
    void answersTheHandshakeAsScripted()
    {
        QFETCH(QString, mode);
        QFETCH(int, delayMs);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString socket = dir.filePath(u"daemon.sock"_qs);
        const QString pidfile = dir.filePath(u"daemon.pid"_qs);
        test::StubEngineProcess stub;
        QVERIFY(stub.start({u"--rpc-socket"_qs, socket, u"--rpc-pidfile"_qs, pidfile}));
        // Confirms that the pid file names the process just started, before the same path is
        // handed to the service.
        QCOMPARE(PidfileReader::read(pidfile), std::optional<qint32>(stub.process().processId()));
        m_controlPort = stub.controlPort();
        // Must precede service.start(), because the handshake takes place there.
        control("POST", u"/control/rpc/handshake"_qs,
                {{u"mode"_qs, mode}, {u"delay_ms"_qs, delayMs}});

        // No calendar method is called in this test. The store, consent and provider exist because
        // the dispatcher is built on a provider, and being declared before the service they are
        // destroyed after it.
        QTemporaryDir calendars;
        CalendarStore store(calendars.path());
        platform::Defaults defaults(calendars.filePath(u"settings.ini"_qs));
        GrantingPrompt prompt;
        ConsentCalendarAuthorization consent(defaults, prompt);
        CalendarProvider provider(store, consent, platform::Clock::system());
        DadezizRPCService service(std::make_unique<UnixSocketClient>(socket),
                                  DadezizRPCMethodDispatcher(provider, {}), pidfile, u"1.0.0"_qs,
                                  3.0, platform::Clock::system());
        test::wait(service.start());
        QCOMPARE(service.isOnline(), error.isEmpty());
        // Compares only the beginning, which lets the malformed row leave out the variable end of
        // its message.
        QVERIFY2(service.lastErrorText().startsWith(error), qPrintable(service.lastErrorText()));
        QTest::qWait(100);
        const int online =
                control("GET", u"/control/rpc/state"_qs).value(u"online_events"_qs).toInt();
        QCOMPARE(online, error.isEmpty() ? 1 : 0);
        service.stop();
        QTest::qWait(20);
    }

    // Walks through one whole session: launch, handshake, permission, the life of one event, a
    // lost connection, a restart and the shutdown. The steps depend on each other, so their order
    // matters.
    void servesTheEngineAcrossRestarts()
    {
        const int port = vantor::test::freePort();
        m_controlPort = vantor::test::freePort();
        // These variables must be set before the manager starts the engine. ORLO_STUB_BIN has to
        // come from whoever runs the test, and the control port must match m_controlPort, or
        // control() would reach nothing.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port));
        qputenv("ORLO_BIN", qgetenv("ORLO_STUB_BIN"));
        qputenv("ORLO_STUB_CONTROL_PORT", QByteArray::number(m_controlPort));

        QTemporaryDir dir;
        CalendarStore store(dir.filePath(u"calendars"_qs));
        platform::Defaults defaults(dir.filePath(u"settings.ini"_qs));
        GrantingPrompt prompt;
        ConsentCalendarAuthorization consent(defaults, prompt);
        CalendarProvider provider(store, consent, platform::Clock::system());

        DaemonManager::Options options;
        options.port = port;
        options.underTestHarness = false;
        // Short pauses, in milliseconds, keep the detection of the killed engine and its relaunch
        // well within the 20-second waits below.
        options.timings.monitorPauseMs = 300;
        options.timings.recheckPauseMs = 200;
        options.timings.healthPollMs = 250;
        // The lambda captures nothing. A coroutine does not keep its closure alive, so captures
        // could dangle if the lambda were destroyed while the coroutine is suspended.
        options.environment = []() -> QCoro::Task<QMap<QString, QString>> {
            co_return DaemonManager::applicationEnvironment();
        };
        options.rpcEnabled = [] { return true; };
        DaemonManager manager(options);
        manager.installRPCChannel(provider, u"1.2.3"_qs);
        // Fetched once and used until the end, so the same service object has to come back online
        // after the restart.
        DadezizRPCService *service = manager.rpcService();
        QVERIFY(service);
        // The task is kept and not awaited here; it is waited for after manager.stop(). The checks
        // in between run while the manager supervises the engine.
        auto running = manager.start();
        QTRY_VERIFY_WITH_TIMEOUT(service->isOnline(), 20000);
        QCOMPARE(control("GET", u"/control/rpc/state"_qs).value(u"online_events"_qs).toInt(), 1);
        QVERIFY(PidfileReader::read(options.pidfilePath).has_value());

        const QJsonObject ping = call(u"system.ping"_qs, {{u"echo"_qs, u"hi"_qs}});
        QCOMPARE(ping.value(u"result"_qs).toObject().value(u"pong"_qs).toString(), u"hi"_qs);
        // The test calls ten different methods by name, two under "system" and eight under
        // "calendar". The advertised list must have the same length, so a new method changes this
        // number.
        QCOMPARE(call(u"system.capabilities"_qs)
                         .value(u"result"_qs)
                         .toObject()
                         .value(u"methods"_qs)
                         .toArray()
                         .size(),
                 10);
        // Asking for the status must not bring up the prompt, and listing sources before consent
        // must fail with an error code of its own.
        QCOMPARE(call(u"calendar.check_permission"_qs).value(u"result"_qs).toObject(),
                 (QJsonObject {{u"status"_qs, u"not_determined"_qs}}));
        QCOMPARE(call(u"calendar.list_sources"_qs)
                         .value(u"error"_qs)
                         .toObject()
                         .value(u"code"_qs)
                         .toString(),
                 u"calendar_permission_not_determined"_qs);
        QCOMPARE(call(u"calendar.request_permission"_qs).value(u"result"_qs).toObject(),
                 (QJsonObject {{u"status"_qs, u"granted"_qs}}));
        // A count of one shows that neither the status check nor the refused listing had prompted.
        QCOMPARE(prompt.asked, 1);
        const QJsonArray sources = call(u"calendar.list_sources"_qs)
                                           .value(u"result"_qs)
                                           .toObject()
                                           .value(u"sources"_qs)
                                           .toArray();
        QCOMPARE(sources.size(), 1);
        QVERIFY(sources.first().toObject().value(u"default_for_new_events"_qs).toBool());

        const QString file = store.folder() + u"/default.ics"_qs;
        // Names no calendar, so the event must land in the default one; its file is read below.
        const QJsonObject created = call(u"calendar.create_event"_qs,
                                         {{u"title"_qs, u"Planning"_qs},
                                          {u"start"_qs, u"2026-03-02T09:00:00Z"_qs},
                                          {u"end"_qs, u"2026-03-02T10:00:00Z"_qs}});
        const QString id = created.value(u"result"_qs).toObject().value(u"id"_qs).toString();
        QVERIFY2(!id.isEmpty(), QJsonDocument(created).toJson().constData());
        QVERIFY(readFile(file).contains("SUMMARY:Planning"));
        // The end carries an offset: midnight on 31 March at +02:00 is 22:00Z on 30 March. The
        // range still includes the event of 2 March.
        const QJsonArray listed = call(u"calendar.list_events"_qs,
                                       {{u"start"_qs, u"2026-03-01T00:00:00Z"_qs},
                                        {u"end"_qs, u"2026-03-31T00:00:00+02:00"_qs}})
                                          .value(u"result"_qs)
                                          .toObject()
                                          .value(u"events"_qs)
                                          .toArray();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().toObject().value(u"id"_qs).toString(), id);
        QCOMPARE(call(u"calendar.get_event"_qs, {{u"id"_qs, id}})
                         .value(u"result"_qs)
                         .toObject()
                         .value(u"title"_qs)
                         .toString(),
                 u"Planning"_qs);
        // The patch holds only the title; the other fields are not sent.
        QVERIFY(call(u"calendar.update_event"_qs,
                     {{u"id"_qs, id},
                      {u"scope"_qs, u"this"_qs},
                      {u"patch"_qs, QJsonObject {{u"title"_qs, u"Review"_qs}}}})
                        .value(u"ok"_qs)
                        .toBool());
        QVERIFY(readFile(file).contains("SUMMARY:Review"));
        QVERIFY(call(u"calendar.delete_event"_qs, {{u"id"_qs, id}, {u"scope"_qs, u"all"_qs}})
                        .value(u"ok"_qs)
                        .toBool());
        QVERIFY(!readFile(file).contains("Review"));

        // The engine closes the socket: offline until the engine restarts.
        control("POST", u"/control/rpc/close"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!service->isOnline(), 20000);
        QVERIFY(service->lastErrorText().startsWith(u"transport error: "_qs));
        // Ending the process is what makes the manager launch a new one, to which the service
        // connects again.
        manager.process()->kill();
        QTRY_VERIFY_WITH_TIMEOUT(service->isOnline(), 20000);
        // The count belongs to the new process and starts from zero, so 1 means a single online
        // event since the relaunch.
        QCOMPARE(control("GET", u"/control/rpc/state"_qs).value(u"online_events"_qs).toInt(), 1);
        // Consent is held on the application's side, so a restart of the engine does not reset it.
        QCOMPARE(call(u"calendar.check_permission"_qs).value(u"result"_qs).toObject(),
                 (QJsonObject {{u"status"_qs, u"granted"_qs}}));

        // The manager is stopped first so that its start() task can finish and be waited for. The
        // service follows, and the event loop then runs briefly while the objects declared above
        // still exist.
        manager.stop();
        test::wait(std::move(running));
        service->stop();
        QTest::qWait(20);
    }
};

QTEST_GUILESS_MAIN(TestRpcEndToEnd)
#include "tst_rpc_end_to_end.moc"
