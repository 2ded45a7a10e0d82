// The sidebar's list derivation on a large account: 5,000 sessions in 200
// folders, 50 pending sessions and 100 running ones, organised by folder
// (rows, the awaiting set and the ordered folder groups). Target: under
// 16 ms a pass.
#include "app/sidebar/SidebarListDerivation.h"
#include "chat/ChatModelFixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A fixed date gives every run the same input.
const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// Puts the whole account into the model through its setters, using fixed arithmetic instead of
// random values so that passes and runs stay comparable.
void fill(vantor::DaemonChatViewModel &model)
{
    vantor::SidebarSessionPager pager;
    pager.sessions.reserve(5000);
    QSet<QString> running;
    for (int i = 0; i < 5000; ++i) {
        vantor::DaemonSession s;
        // Six zero-padded digits, as in session-000003; the unread IDs below must be built the
        // same way to match.
        s.id = QStringLiteral("session-%1").arg(i, 6, 10, QLatin1Char('0'));
        s.title = QStringLiteral("Task %1").arg(i);
        // The remainder spreads the sessions evenly, 25 to each folder.
        s.cwd = QStringLiteral("/work/project-%1").arg(i % 200);
        s.createdAt = start.addSecs(i * 60);
        s.pinned = i % 97 == 0;
        pager.sessions.append(s);
        if (i % 50 == 0)
            running.insert(s.id);
    }
    model.sidebarSessions()->setSidebarSessionPager(pager);
    model.setRunningSessionIDs(running);
    QList<vantor::DaemonChatViewModel::PendingSession> pending;
    QSet<QString> runningPending;
    for (int i = 0; i < 50; ++i) {
        const QString id = QStringLiteral("local-%1").arg(i);
        // 400 days on is later than every stored session, the last of which starts under four days
        // in. The folders are the first 50 of the existing 200, so no group is added.
        pending.append({id, QStringLiteral("New %1").arg(i), start.addDays(400),
                        QStringLiteral("/work/project-%1").arg(i), std::nullopt});
        if (i % 2 == 0)
            runningPending.insert(id);
    }
    model.setPendingSessions(pending);
    model.setRunningPendingSessionIDs(runningPending);
    QStringList unread;
    // Marks every third of the first 500 sessions, 167 in all; a few, such as 0 and 150, are also
    // running.
    for (int i = 0; i < 500; i += 3)
        unread << QStringLiteral("session-%1").arg(i, 6, 10, QLatin1Char('0'));
    model.sessionResultMarks()->setCompletedUnreadSessionIDs(unread);
    model.setSupportsFolderGrouping(true);
    model.sidebarSessions()->setSessionListOrganization(vantor::SessionListOrganization::byFolder);
}

// The model is filled once outside the timed loop and is the same input for each pass, so only the
// derivation is measured.
void deriveFolderGroups(benchmark::State &state)
{
    vantor::chattest::Fixture f;
    fill(f.model);
    const vantor::SidebarViewInputs view;
    for (auto _ : state) {
        const vantor::SidebarDerivation d =
                vantor::SidebarListDerivation::derive(f.model, nullptr, nullptr, view);
        benchmark::DoNotOptimize(d.folderGroups.size());
    }
}
BENCHMARK(deriveFolderGroups)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before the fixture's model and destroyed after it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
