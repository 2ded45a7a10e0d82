// One 4 MiB frame each way over a unix socket: the client's send, the peer
// echoing it, and the client's receive in two exact reads.
#include "engine/rpc/LengthPrefixedCodec.h"
#include "engine/rpc/UnixSocketClient.h"

#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vantor;

static void BM_FrameRoundTrip4MiB(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daemon.sock"));
    QLocalServer server;
    server.listen(path);
    UnixSocketClient client(path);
    test::wait(client.connect());
    server.waitForNewConnection(2000);
    QLocalSocket *peer = server.nextPendingConnection();
    // The peer echoes whatever arrives.
    QObject::connect(peer, &QLocalSocket::readyRead, peer,
                     [peer] { peer->write(peer->readAll()); });
    const QByteArray frame =
            LengthPrefixedCodec::encode(QByteArray(LengthPrefixedCodec::maxFrameBytes, 'x'));
    for (auto _ : state) {
        test::wait(client.send(frame));
        const QByteArray body = test::wait(client.receiveFrame());
        benchmark::DoNotOptimize(body.size());
    }
    state.SetBytesProcessed(state.iterations() * frame.size() * 2);
    client.close();
}
BENCHMARK(BM_FrameRoundTrip4MiB)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
