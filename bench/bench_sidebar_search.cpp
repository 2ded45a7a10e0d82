// The sidebar search's two costs. Typing 20 characters 40 ms apart into the
// field with the stand-in engine behind it: the search requests sent (exactly
// one, about 300 ms after the last key), counted as "searches". Rebuilding
// the results list of 500 hits, each with a 300-character snippet holding
// four marked stretches: labels and runs; target under 5 ms.
#include "BenchSupport.h"
#include "app/sidebar/DaemonSidebarView.h"
#include "app/sidebar/SidebarSearch.h"
#include "chat/ChatModelFixture.h"
#include "support/StubEngineProcess.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

namespace {

using namespace vantor;

void typingSendsOneSearch(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("ORLO_STUB_BIN"))
        qputenv("ORLO_STUB_BIN", ORLO_STUB_PATH);
    test::StubEngineProcess stub;
    if (!stub.start()) {
        state.SkipWithError("orlo-stub did not start");
        return;
    }
    qputenv("VANTOR_ENGINE_PORT", QByteArray::number(stub.port()));
    const QString text = QStringLiteral("quarterly report q3 ");
    for (auto _ : state) {
        stub.clearRequests();
        chattest::Fixture f;
        DaemonSidebarView::Environment env;
        env.model = &f.model;
        env.clock = &platform::Clock::system();
        DaemonSidebarView view(std::move(env));
        SidebarSearchResults list;
        for (int i = 1; i <= text.size(); ++i) {
            f.model.sessionSearch()->setSearchQuery(text.left(i));
            if (i == 1)
                list.setSidebar(&view);
            QTest::qWait(40);
        }
        QTest::qWait(700);
        state.counters["searches"] =
                double(stub.requests(QStringLiteral("/sessions/search")).size());
    }
    qunsetenv("VANTOR_ENGINE_PORT");
}
BENCHMARK(typingSendsOneSearch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void rebuildFiveHundredHits(benchmark::State &state)
{
    chattest::Fixture f;
    DaemonChatViewModel &m = f.model;
    m.setSupportsFolderGrouping(true);
    QString snippet;
    for (int i = 0; i < 4; ++i)
        snippet += QString(64, QLatin1Char('w')) + QStringLiteral(">>>match<<<");
    snippet = snippet.leftJustified(300, QLatin1Char('z'), true);
    QList<SearchResult> hits;
    for (int i = 0; i < 500; ++i) {
        SearchResult r;
        r.sessionId = QStringLiteral("session-%1").arg(i);
        r.sessionTitle = QStringLiteral("Task %1").arg(i);
        r.msgIndex = i;
        r.snippet = snippet;
        r.cwd = QStringLiteral("/work/project-%1").arg(i % 40);
        r.agent = i % 3 ? std::optional(QStringLiteral("writer")) : std::nullopt;
        hits.append(r);
    }
    m.sessionSearch()->setSearchResults(hits);
    for (auto _ : state) {
        const QList<SearchResultRow> rows = searchResultRows(m);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(rebuildFiveHundredHits)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication(argc, argv);
}
