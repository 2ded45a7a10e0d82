// A jump to a message 10,000 stored messages above the loaded window: the one
// history read without a bound. The chat session model opens a session of
// 10,200 messages (its newest 200 on screen), then loadJumpTarget reads every
// message from the target to the window, converts them and parses their
// markdown before they are prepended. Timed from the jump's start to its end;
// the peak resident memory it adds is reported as rss_growth_MiB.

#include "chat/model/DaemonChatViewModel.h"
#include "engine/history/SessionHistory.h"
#include "platform/Defaults.h"
#include "support/WaitTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

using namespace vantor;
using vantor::bench::resetPeakMemory;
using vantor::bench::statusKiB;

namespace {

constexpr qint64 kAbove = 10000;
constexpr qint64 kWindow = 200;

// Questions and markdown replies of a working session, one raw entry each.
void writeSession(const QString &home, const QString &id, qint64 count)
{
    const QString reply = QStringLiteral(
            "## Findings\n\nThe **parser** in `src/json` needs a fix:\n\n- the first case\n"
            "- the second case with a [link](https://example.com/doc)\n\n```cpp\nint main() "
            "{ return 0; }\n```\n\nThat should do it.");
    QJsonArray messages;
    QJsonArray meta;
    for (qint64 i = 0; i < count; ++i) {
        const bool user = i % 2 == 0;
        QJsonValue content = QStringLiteral("Question %1: can you look at the build?").arg(i);
        if (!user)
            content = QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
                                               {QStringLiteral("text"), reply}}};
        messages.append(QJsonObject {{QStringLiteral("role"),
                                      user ? QStringLiteral("user") : QStringLiteral("assistant")},
                                     {QStringLiteral("content"), content}});
        meta.append(QJsonObject {
                {QStringLiteral("timestamp"), QStringLiteral("2025-03-01T09:30:15.250Z")}});
    }
    const QJsonObject file {{QStringLiteral("id"), id},
                            {QStringLiteral("title"), QStringLiteral("Long")},
                            {QStringLiteral("messages"), messages},
                            {QStringLiteral("message_meta"), meta},
                            {QStringLiteral("created_at"), QStringLiteral("2025-03-01T09:00:00Z")}};
    QDir().mkpath(home + QStringLiteral("/sessions"));
    QFile out(home + QStringLiteral("/sessions/") + id + QStringLiteral(".json"));
    if (out.open(QIODevice::WriteOnly))
        out.write(QJsonDocument(file).toJson(QJsonDocument::Compact));
}

void BM_JumpTenThousandAbove(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("engine"));
    const QString id = QStringLiteral("long");
    writeSession(home, id, kAbove + kWindow);
    platform::Defaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    platform::ManualClock clock;
    SessionHistory history(home);
    // One model for every round: each round opens the session anew.
    DaemonChatViewModel model(nullptr, &history, nullptr, nullptr,
                              DaemonChatViewModel::Environment {&defaults, &clock, {}, {}});
    qint64 prepended = 0;
    qint64 growthKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::wait(model.sessionWindows()->resumeSession(id, SessionScope::defaultScope()));
        const qint64 before = statusKiB("VmRSS");
        resetPeakMemory();
        state.ResumeTiming();
        const bool found =
                test::wait(model.sessionWindows()->loadJumpTarget(id + QStringLiteral("-0")));
        state.PauseTiming();
        growthKiB = std::max(growthKiB, statusKiB("VmHWM") - before);
        prepended = model.messages().size() - kWindow;
        if (!found)
            state.SkipWithError("the jump target was not found");
        state.ResumeTiming();
    }
    state.counters["prepended"] = double(prepended);
    state.counters["rss_growth_MiB"] = double(growthKiB) / 1024;
}
BENCHMARK(BM_JumpTenThousandAbove)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}
