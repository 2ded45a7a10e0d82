#include "support/StubEngineProcess.h"

#include <QProcessEnvironment>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace vantor::test {

// The extra arguments come after the fixed ones. The data folder is temporary and belongs to this
// object, so it goes away with it.
bool StubEngineProcess::start(const QStringList &extraArguments)
{
    return launch(qEnvironmentVariable("ORLO_STUB_BIN"),
                  QStringList {QStringLiteral("daemon"), QStringLiteral("start"),
                               QStringLiteral("--port"), QStringLiteral("0"),
                               QStringLiteral("--control-port"), QStringLiteral("0"),
                               QStringLiteral("--data-dir"), m_dataDir.path()}
                          + extraArguments);
}

bool StubEngineProcess::startAsEngine(const QString &engineHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Has to be set before start(), because a child process receives its environment when it is
    // launched.
    environment.insert(QStringLiteral("ORLO_STUB_ENGINE_HOME"), engineHome);
    process().setProcessEnvironment(environment);
    if (!start())
        return false;
    // The port is known only once the stub has reported it, hence after start(). This changes the
    // test process's own environment and stays set after this object is gone.
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(port()));
    return true;
}

QUrl StubEngineProcess::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    return url;
}

void StubEngineProcess::scriptTurns(const QJsonArray &steps)
{
    controlCall("POST", QStringLiteral("/control/turns/script"),
                QJsonDocument(QJsonObject {{QStringLiteral("steps"), steps}})
                        .toJson(QJsonDocument::Compact));
}

QJsonObject StubEngineProcess::turnState()
{
    return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/turns/state")))
            .object();
}

QJsonObject StubEngineProcess::eventStreamState()
{
    return QJsonDocument::fromJson(controlCall("GET", QStringLiteral("/control/events/state")))
            .object();
}

// Counts connections before calling `start`, then waits for that count to grow and only then for
// the open count, each for up to 60 seconds. With 3 connections so far and one leftover stream, an
// open count of 1 proves nothing, but a fourth connection does. The waits process events, so a
// client living in this thread can connect meanwhile.
bool StubEngineProcess::startEventStream(const std::function<void()> &start, int open, bool atLeast)
{
    const auto connections = [this] {
        return eventStreamState().value(u"connections").toInteger();
    };
    const qint64 before = connections();
    start();
    const bool taken = QTest::qWaitFor([&] { return connections() > before; }, 60000);
    const bool held = taken
            && QTest::qWaitFor(
                              [&] {
                                  const int now = openEventStreams();
                                  // With `open` 1 and a leftover stream the count is 2: the exact
                                  // form waits until it drops to 1, while `atLeast` accepts it at
                                  // once.
                                  return atLeast ? now >= open : now == open;
                              },
                              60000);
    // The state is fetched anew for the warning, so it can differ from what the last check saw.
    if (!held)
        qWarning().noquote() << "event streams: taken" << taken << "state"
                             << QJsonDocument(eventStreamState()).toJson(QJsonDocument::Compact);
    return held;
}

void StubEngineProcess::releaseTurn(const QString &name)
{
    const QJsonObject body {{QStringLiteral("name"), name}};
    controlCall("POST", QStringLiteral("/control/turns/release"),
                QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace vantor::test

namespace vantor::test {

// The name is the handle that release() must repeat. Turns are let go through a different route,
// by releaseTurn().
void StubEngineProcess::hold(const QString &name, const QString &method, const QString &path)
{
    const QJsonObject rule {{QStringLiteral("name"), name},
                            {QStringLiteral("method"), method},
                            {QStringLiteral("path"), path}};
    controlCall("POST", QStringLiteral("/control/hold"),
                QJsonDocument(rule).toJson(QJsonDocument::Compact));
}

void StubEngineProcess::release(const QString &name)
{
    const QJsonObject body {{QStringLiteral("name"), name}};
    controlCall("POST", QStringLiteral("/control/release"),
                QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace vantor::test
