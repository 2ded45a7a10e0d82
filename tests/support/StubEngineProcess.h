#pragma once

#include "support/StubProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace vantor::test {

// Runs orlo-stub on free loopback ports for one test, with a data folder of
// its own.
class StubEngineProcess : public StubProcess
{
public:
    StubEngineProcess() = default;
    ~StubEngineProcess() override { stop(); }

    // Starts the stub with `extraArguments`; false (with a test message) when
    // it does not come up within a few seconds.
    bool start(const QStringList &extraArguments = {});
    // Starts the stub keeping its session files under `engineHome` (the
    // folder the chat model reads them from) and points the application's
    // engine client at it (VANTOR_ENGINE_PORT).
    bool startAsEngine(const QString &engineHome);

    QUrl baseUrl() const;
    QString dataDir() const { return m_dataDir.path(); }

    // The steps the next turns play (POST /control/turns/script), and what
    // the stand-in knows of the turns so far.
    void scriptTurns(const QJsonArray &steps);
    QJsonObject turnState();
    // The turns the stand-in has begun since its start. A turn of an earlier
    // test whose client has gone streams on until the stand-in next writes to
    // it, so "open" alone does not tell that a new turn began.
    qint64 turnsStarted() { return turnState().value(u"started").toInteger(); }
    // What the stand-in knows of its event streams: "open" (streams now),
    // "connections" (since its start), "last_id".
    QJsonObject eventStreamState();
    int openEventStreams() { return eventStreamState().value(u"open").toInt(); }
    // Runs `start`, which opens an event stream, and waits until the stand-in
    // has taken that stream and holds `open` streams (at least that many when
    // `atLeast`). A stream whose client went with an earlier test counts as
    // open until the stand-in's next write to it, so the count alone can be
    // met before the new stream is there.
    bool startEventStream(const std::function<void()> &start, int open = 1, bool atLeast = false);

    // Requests of `method` `path` get no answer until release(`name`) (or
    // reset()): a test lets a slow answer arrive after a later one.
    void hold(const QString &name, const QString &method, const QString &path);
    void release(const QString &name);
    // The turn that waits for `name` (the prompt word "[held]" waits for
    // "held") goes on to its reply; a release before it waits is kept.
    void releaseTurn(const QString &name);

private:
    QTemporaryDir m_dataDir;
};

} // namespace vantor::test
