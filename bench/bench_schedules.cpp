// The schedules page's texts: the sentence of 1,000 schedules' cron
// expressions (parse and localizedText; target under 5 ms a pass), the
// slowest next runs (weekdays from a Friday evening across the weekend,
// every 59 minutes; each under 50 µs) and the title of a 100 KB prompt
// (schedulePromptSummary; under 1 ms). The page's list for one keystroke:
// filterSchedules over 1,000 schedules with 2 KB prompts and a one-word query
// that matches none, so every text is tried (under 8 ms).
#include "app/schedules/CronPattern.h"
#include "app/schedules/SchedulesPageState.h"
#include "app/shell/AppSetup.h"

#include "BenchSupport.h"

#include <QStringList>
#include <QTimeZone>

namespace {

using vantor::app::CronPattern;

QStringList expressions()
{
    const QStringList shapes {u"*/5 * * * *"_qs, u"0 */2 * * *"_qs, u"30 9 * * *"_qs,
                              u"0 9 * * 1-5"_qs, u"0 8 * * 7"_qs,   u"0 10 1 * *"_qs,
                              u"0 9 * * 1,3"_qs, u"*/1 * * * *"_qs, u"15 14 28 * *"_qs,
                              u"0 */1 * * *"_qs};
    QStringList out;
    for (int i = 0; i < 1000; ++i)
        out.append(shapes[i % shapes.size()]);
    return out;
}

void sentencesOf1000(benchmark::State &state)
{
    const QStringList all = expressions();
    for (auto _ : state) {
        qsizetype length = 0;
        for (const QString &expression : all) {
            if (const std::optional<CronPattern> pattern = CronPattern::parse(expression))
                length += pattern->localizedText().size();
            else
                length += expression.size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(sentencesOf1000)->Unit(benchmark::kMillisecond);

void nextRun(benchmark::State &state, const CronPattern &pattern, const QDateTime &after)
{
    const QTimeZone zone("Europe/Berlin");
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.nextRun(after, zone));
}
// Friday 2025-03-07 10:00: three matching times fall on the weekend.
BENCHMARK_CAPTURE(nextRun, weekdaysAcrossTheWeekend, CronPattern::weekdays(9, 0),
                  QDateTime(QDate(2025, 3, 7), QTime(10, 0), QTimeZone("Europe/Berlin")))
        ->Unit(benchmark::kMicrosecond);
// One minute past the hour: 59 candidates before the match.
BENCHMARK_CAPTURE(nextRun, everyFiftyNineMinutes, CronPattern::everyMinutes(59),
                  QDateTime(QDate(2025, 3, 7), QTime(10, 0, 30), QTimeZone("Europe/Berlin")))
        ->Unit(benchmark::kMicrosecond);

void summaryOf100KB(benchmark::State &state)
{
    QString prompt = u"\n\n"_qs;
    while (prompt.size() < 100 * 1024)
        prompt += u"Check   the\tlogs of every service and report "_qs;
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::app::schedulePromptSummary(prompt, u"Untitled"_qs));
}
BENCHMARK(summaryOf100KB)->Unit(benchmark::kMicrosecond);

void searchOf1000(benchmark::State &state)
{
    const QStringList crons = expressions();
    QList<vantor::Schedule> schedules;
    for (int i = 0; i < 1000; ++i) {
        vantor::Schedule schedule;
        schedule.id = QString::number(i);
        schedule.cron = crons[i];
        schedule.agent = u"writer"_qs;
        schedule.enabled = i % 3 != 0;
        QString prompt = QString(u"Report %1: "_qs).arg(i);
        while (prompt.size() < 2048)
            prompt += u"summarise the overnight alerts and open tickets, "_qs;
        schedule.prompt = prompt;
        schedules.append(schedule);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(vantor::app::SchedulesPageState::filterSchedules(
                schedules, vantor::app::ScheduleListFilter::all, u"zeppelin"_qs));
}
BENCHMARK(searchOf1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    vantor::app::installTranslations(app, {u"en"_qs});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
