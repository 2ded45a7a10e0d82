// The projects page's hot paths: ProjectThemeColor::nearest over 100,000
// random colour texts, as the colour panel calls it at every drag step
// (target under 50 ms a pass), and filterProjects over 1,000 projects with a
// query that matches only in some descriptions (under 1 ms); the detail
// page's cut of a 1 MB text to 400 user-perceived characters (under 1 ms:
// only the start of the text is read) and one redraw of its 100 session rows
// (no engine request; the bench stops with an error when one is made).
#include "app/projects/ProjectDetailPane.h"
#include "app/projects/ProjectsPageState.h"
#include "engine/projects/ProjectThemeColor.h"

#include "BenchSupport.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

void nearestOf100000(benchmark::State &state)
{
    QRandomGenerator random(7);
    QStringList texts;
    texts.reserve(100'000);
    for (int i = 0; i < 100'000; ++i)
        texts.append(QString::asprintf("#%06X", random.bounded(0x1000000)));
    for (auto _ : state) {
        int reds = 0;
        for (const QString &text : texts)
            reds += vantor::ProjectThemeColor::nearest(text).value()
                    == vantor::ProjectThemeColor::red;
        benchmark::DoNotOptimize(reds);
    }
}
BENCHMARK(nearestOf100000)->Unit(benchmark::kMillisecond);

void filterOf1000(benchmark::State &state)
{
    QList<vantor::ProjectEntity> projects;
    for (int i = 0; i < 1000; ++i) {
        vantor::ProjectEntity p;
        p.id = QString::number(i);
        p.name = u"Project number "_qs + QString::number(i);
        p.description =
                u"A longer description of the work kept in project "_qs + QString::number(i);
        projects.append(p);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::app::ProjectsPageState::filterProjects(
                projects, u"Work kept in project 99"_qs));
}
BENCHMARK(filterOf1000)->Unit(benchmark::kMicrosecond);

void cutOf1MB(benchmark::State &state)
{
    // Letters with a combining accent now and then, as instructions pasted
    // from a document might have.
    QString text;
    text.reserve(1 << 20);
    while (text.size() < (1 << 20))
        text += u"Keep the tone friendly; cite sources. Re\u0301sume\u0301 each step. "_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::app::ProjectDetailPane::textPreview(text, 400));
}
BENCHMARK(cutOf1MB)->Unit(benchmark::kMicrosecond);

// Counts what the page asks of the engine.
class CountingListing : public vantor::ProjectSessionListing
{
public:
    mutable int asked = 0;
    QCoro::Task<vantor::SessionPage>
    listSessionsPage(vantor::ProjectSessionPageRequest) const override
    {
        ++asked;
        vantor::SessionPage page;
        for (int i = 0; i < 100; ++i) {
            vantor::DaemonSession s;
            s.id = u"s"_qs + QString::number(i);
            s.title = u"A session about step "_qs + QString::number(i);
            s.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
            s.updatedAt = s.createdAt.addSecs(i * 600);
            s.pinned = i % 7 == 0;
            page.sessions.append(s);
        }
        page.total = 100;
        co_return page;
    }
};

void redrawOf100Rows(benchmark::State &state)
{
    auto listing = std::make_shared<CountingListing>();
    vantor::app::ProjectDetailPane::Environment env;
    env.listing = listing;
    vantor::app::ProjectDetailPane pane(env);
    vantor::ProjectEntity project;
    project.id = u"P1"_qs;
    pane.setProject(project);
    pane.appear();
    QCoreApplication::processEvents();
    const int asked = listing->asked;
    // A redraw reads every row's roles from the model, as the delegates do.
    vantor::app::ProjectSessionRowModel *rows = pane.sessionRows();
    const QList<int> roles = rows->roleNames().keys();
    for (auto _ : state) {
        for (int row = 0; row < rows->rowCount(); ++row)
            for (int role : roles)
                benchmark::DoNotOptimize(rows->index(row).data(role));
    }
    if (listing->asked != asked || rows->rowCount() != 100)
        state.SkipWithError("a redraw asked the engine");
}
BENCHMARK(redrawOf100Rows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
