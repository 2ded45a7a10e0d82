// The projects page's hot paths: ProjectThemeColor::nearest over 100,000
// random colour texts, as the colour panel calls it at every drag step
// (target under 50 ms a pass), and filterProjects over 1,000 projects with a
// query that matches only in some descriptions (under 1 ms).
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
