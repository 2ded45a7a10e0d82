// A side chat answer streamed at 1,000 text deltas per second for 10 s from
// the stand-in engine: how often the reply record is rewritten. The record
// may change at most once per 0.15 s (plus the flush at the end), so about
// 67 writes are expected, not 10,000. The side chat panel patches its page
// from the same changes (one planned update per change of a message); the
// most update patches one message got within any second is counted, which
// must stay at or under 20.
#include "BenchSupport.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/planners/MessageListUpdatePlanner.h"
#include "chat/sidechat/ConversationSideChatState.h"
#include "engine/history/SessionHistory.h"
#include "platform/Defaults.h"
#include "support/StubEngineProcess.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace vantor;

// Scripts one streamed answer per iteration on a stub engine, sends a side chat message and
// records when the reply text and the page's patches change. The counters are worked out after the
// stream has ended, so their cost stays out of stream_s.
void sideChatDeltaRate(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    const int deltas = seconds * 1000;
    // A path already set in the environment wins over the built-in one.
    if (qEnvironmentVariableIsEmpty("ORLO_STUB_BIN"))
        qputenv("ORLO_STUB_BIN", ORLO_STUB_PATH);
    test::StubEngineProcess stub;
    if (!stub.start()) {
        state.SkipWithError("orlo-stub did not start");
        return;
    }
    // Set only after a successful start, so the early return above leaves nothing to undo.
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
    QTemporaryDir dir;
    platform::Defaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    SessionHistory history(dir.filePath(QStringLiteral("engine")));
    DaemonChatViewModel chat(nullptr, &history, nullptr, nullptr,
                             DaemonChatViewModel::Environment {&defaults, nullptr, {}, {}});
    chat.setSupportsConversationContextActions(true);

    for (auto _ : state) {
        QJsonArray steps;
        for (int i = 0; i < deltas; ++i) {
            steps.append(
                    QJsonObject {{QStringLiteral("event"), QStringLiteral("delta")},
                                 {QStringLiteral("data"),
                                  QJsonObject {{QStringLiteral("text"), QStringLiteral("w ")}}}});
            // A 1 ms pause after every delta sets the nominal rate: 10,000 deltas take at least
            // about 10 s. stream_s shows the time really taken.
            steps.append(QJsonObject {{QStringLiteral("delay_ms"), 1}});
        }
        // The closing event carries an empty reply, so the answer's text comes from the deltas
        // alone.
        steps.append(
                QJsonObject {{QStringLiteral("event"), QStringLiteral("done")},
                             {QStringLiteral("data"),
                              QJsonObject {{QStringLiteral("reply"), QString()},
                                           {QStringLiteral("session_id"), QStringLiteral("S")},
                                           {QStringLiteral("agent"), QStringLiteral("main")}}}});
        stub.scriptTurns(steps);

        ConversationSideChatState side(nullptr, {&defaults, nullptr});
        side.setSourceSessionID(QStringLiteral("S"));
        side.setMessageIndex(1);
        QElapsedTimer clock;
        QList<qint64> writes;
        QString shown;
        QList<Message> pageShows;
        QHash<QString, QList<qint64>> updatesByMessage;
        QObject::connect(&side, &ConversationSideChatState::webMessagesChanged, [&] {
            // The exchange stores the new page and hands back the old one, so each plan covers
            // exactly the step since the last signal.
            const QList<Message> previous = std::exchange(pageShows, side.webMessages());
            for (const auto &patch :
                 MessageListUpdatePlanner::plan(previous, pageShows, std::nullopt, false)) {
                // Other kinds of patch are ignored; just updates to an existing message count
                // towards the rate.
                if (const auto *update =
                            std::get_if<MessageListUpdatePlanner::WebUpdate::Update>(&patch.value))
                    updatesByMessage[update->message.id].append(clock.elapsed());
            }
        });
        QObject::connect(&side, &ConversationSideChatState::webMessagesChanged, [&] {
            const QList<Message> &records = side.webMessages();
            // The reply is the second record. Signals that leave its text unchanged are not
            // counted as writes.
            if (records.size() < 2 || records.at(1).content == shown)
                return;
            shown = records.at(1).content;
            writes.append(clock.elapsed());
        });
        // Must run before send: both handlers read the clock, and elapsed() is undefined on a
        // timer that was never started.
        clock.start();
        // Runs the event loop until the send completes, which lets the signals above arrive
        // meanwhile.
        QCoro::waitFor(side.send(QStringLiteral("go"), &chat));
        const double elapsed = clock.elapsed() / 1000.0;

        // The last write is the end-of-stream flush, which may come sooner.
        qint64 minGap = std::numeric_limits<qint64>::max();
        // Stops one gap early to leave out the flush. Writes at 0, 150, 300 and 340 ms give gaps
        // of 150 and 150; the final 40 is not looked at.
        for (qsizetype i = 1; i + 1 < writes.size(); ++i)
            minGap = std::min(minGap, writes.at(i) - writes.at(i - 1));
        state.counters["deltas"] = deltas;
        state.counters["stream_s"] = elapsed;
        state.counters["record_writes"] = double(writes.size());
        state.counters["writes_per_s"] = writes.size() / std::max(elapsed, 0.001);
        // With two writes or fewer no gap was measured and minGap still holds its huge start
        // value, so 0 is reported.
        state.counters["min_gap_ms"] = writes.size() > 2 ? double(minGap) : 0;
        int busiestSecond = 0;
        for (const QList<qint64> &times : std::as_const(updatesByMessage)) {
            // A sliding window under 1,000 ms wide ends at each update. For times 0, 400, 900,
            // 1000 and 1300, the update at 1000 pushes out 0 and leaves three; the one at 1300
            // still reaches back to 400, which makes four, the maximum. The times must ascend, as
            // they do when appended from a running clock.
            for (qsizetype i = 0, j = 0; i < times.size(); ++i) {
                while (times.at(i) - times.at(j) >= 1000)
                    ++j;
                busiestSecond = std::max(busiestSecond, int(i - j + 1));
            }
        }
        state.counters["page_updates_max_per_s"] = busiestSecond;
        // Each delta is two characters, so a full run sends 20,000; a much smaller figure means
        // text was lost.
        state.counters["final_chars"] = double(side.messages().last().displayContent.size());
    }
    // Keeps later code in this process from using the stub's port.
    qunsetenv("VANTOR_ENGINE_PORT");
}
// The argument is the stream's length in seconds. Real time is used because the run mostly waits,
// which CPU time would hardly show.
BENCHMARK(sideChatDeltaRate)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}
