// The published files page's rows at every keystroke: visibleUploads over a
// full page of 100 uploads with 300-character file names, the `image`
// filter and a search text growing one letter at a time (target under
// 0.2 ms a keystroke).
#include "app/published/PublishedFilesViewModel.h"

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
