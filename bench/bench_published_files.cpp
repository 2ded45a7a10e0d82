// The published files page's rows at every keystroke: visibleUploads over a
// full page of 100 uploads with 300-character file names, the `image`
// filter and a search text growing one letter at a time (target under
// 0.2 ms a keystroke); visibleUploads with a search text (target under
// 0.1 ms) and the row facts the page builds from them; and, counted, the
// engine requests typing sends (none) and the web views one page makes
// while the user goes through its files (one).
#include "app/published/PublishedFilePreviewModel.h"
#include "app/published/PublishedFilesPageState.h"
#include "app/published/PublishedFilesViewModel.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

#include "BenchSupport.h"

namespace {

using vantor::PublishedUpload;
using vantor::app::PublishedFileFilter;
using vantor::app::PublishedFilesViewModel;

void visibleRowsPerKeystroke(benchmark::State &state)
{
    QList<PublishedUpload> uploads;
    for (int i = 0; i < 100; ++i) {
        PublishedUpload u;
        u.id = QString::number(i);
        u.filename = QString(290, u'a') + u"-"_qs + QString::number(i).rightJustified(3, u'0')
                + u".png"_qs;
        u.filename.truncate(300);
        u.contentType = i % 2 ? u"IMAGE/PNG"_qs : u"text/html; charset=utf-8"_qs;
        uploads.append(u);
    }
    const QString typed = u"aaaaaaaaaa-05"_qs;
    for (auto _ : state) {
        for (qsizetype n = 1; n <= typed.size(); ++n)
            benchmark::DoNotOptimize(PublishedFilesViewModel::filterUploads(
                    uploads, typed.left(n), PublishedFileFilter::image));
    }
    state.SetItemsProcessed(state.iterations() * typed.size());
}
BENCHMARK(visibleRowsPerKeystroke)->Unit(benchmark::kMicrosecond);

QList<PublishedUpload> mixedPage()
{
    QList<PublishedUpload> uploads;
    for (int i = 0; i < 100; ++i) {
        PublishedUpload u;
        u.id = QString::number(i);
        u.url = u"https://files.example/"_qs + u.id;
        u.filename =
                u"report-%1-quarterly-summary.%2"_qs.arg(i).arg(i % 3 ? u"html"_qs : u"png"_qs);
        u.contentType = i % 3 ? u"text/html; charset=utf-8"_qs : u"image/png"_qs;
        u.size = 1000 * i;
        u.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * i);
        u.metadata = vantor::PublishedUploadMetadata {u"s"_qs + u.id, u"Analyst"_qs, std::nullopt};
        uploads.append(u);
    }
    return uploads;
}

void visibleUploadsWithSearch(benchmark::State &state)
{
    const QList<PublishedUpload> uploads = mixedPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(PublishedFilesViewModel::filterUploads(uploads, u"QUARTERLY"_qs,
                                                                        PublishedFileFilter::all));
}
BENCHMARK(visibleUploadsWithSearch)->Unit(benchmark::kMicrosecond);

// The rows the page hands its list after a keystroke.
void rowFactsPerKeystroke(benchmark::State &state)
{
    QTemporaryDir dir;
    vantor::platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
    vantor::app::PublishedFilesPageState::Environment env;
    env.client = vantor::DaemonClient(1);
    env.defaults = &defaults;
    vantor::app::PublishedFilesPageState page(std::move(env));
    const QList<PublishedUpload> uploads = mixedPage();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        const QList<PublishedUpload> visible = PublishedFilesViewModel::filterUploads(
                uploads, u"report-1"_qs, PublishedFileFilter::all);
        for (const PublishedUpload &u : visible)
            benchmark::DoNotOptimize(page.rowFor(u, now));
    }
}
BENCHMARK(rowFactsPerKeystroke)->Unit(benchmark::kMicrosecond);

struct CountingDriver : vantor::app::PublishedFileWebDriver
{
    void load(const QUrl &) override { }
    void reload() override { }
    void stop() override { }
    void blank() override { }
};

// Typing through the search and going through every file of the page:
// the requests typing starts and the web views made, as counters.
void typingAndPreviewingCounts(benchmark::State &state)
{
    QTemporaryDir dir;
    vantor::platform::Defaults defaults(dir.filePath(u"d.ini"_qs));
    int webViews = 0;
    bool loadStarted = false;
    for (auto _ : state) {
        vantor::app::PublishedFilesPageState::Environment env;
        env.client = vantor::DaemonClient(1);
        env.defaults = &defaults;
        env.webDriver = [&](QObject *) { return std::make_unique<CountingDriver>(); };
        vantor::app::PublishedFilesPageState page(std::move(env));
        const QString typed = u"quarterly"_qs;
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            page.setSearchText(typed.left(n));
            loadStarted = loadStarted || page.viewModel()->hasLoadTask();
        }
        for (const PublishedUpload &u : mixedPage()) {
            page.select(u);
            page.loadPreview();
            if (u.id.toInt() % 10 == 0)
                page.closePreview();
        }
        webViews = page.previewModel()->webViewsCreated();
    }
    state.counters["requestsWhileTyping"] = loadStarted ? 1 : 0;
    state.counters["webViewsPerPage"] = webViews;
}
BENCHMARK(typingAndPreviewingCounts)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
