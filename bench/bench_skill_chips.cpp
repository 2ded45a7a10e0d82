// The Skills page's list work: the uninstall warning's chip layout
// measuring and placing 500 chips of varied widths in the sheet's inner
// width (budget: well under 1 ms), and the marketplace list building one
// page of 100 rows with their dividers (budget: one 16 ms frame) on the
// offscreen platform.
#include "app/skills/FlowLayoutCompat.h"

#include <QGuiApplication>
#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor::app;

static void BM_FlowLayoutCompat500(benchmark::State &state)
{
    QList<QSizeF> chips;
    for (int i = 0; i < 500; ++i)
        chips.append(QSizeF(40 + (i * 37) % 120, 18 + (i % 3)));
    for (auto _ : state) {
        const QSizeF fit = FlowLayoutCompatLayout::sizeThatFits(chips, 412.0, 6);
        const QList<QPointF> points =
                FlowLayoutCompatLayout::placements(chips, QRectF(QPointF(0, 0), fit), 6);
        benchmark::DoNotOptimize(points.constLast());
    }
}
BENCHMARK(BM_FlowLayoutCompat500)->Unit(benchmark::kMicrosecond);

// The marketplace column as the split view draws it: a list view of a row
// and a divider per listing, 100 listings, 700 points high.
static void BM_MarketplacePage100Rows(benchmark::State &state)
{
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/"_qs);
    QQuickWindow window;
    window.resize(480, 800);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Vantor.App
        ListView {
            id: list
            property var rows: []
            width: 460
            height: 700
            model: rows.length
            delegate: Column {
                required property int index
                readonly property var modelData: list.rows[index]
                x: 8
                width: 444
                StoreSkillListRow { width: parent.width; entry: modelData; accentColor: "orange" }
                Rectangle { visible: index < list.count - 1; x: 14; width: parent.width - 28; height: 1 }
            }
        })",
                      QUrl());
    QVariantList rows;
    for (int i = 0; i < 100; ++i)
        rows.append(
                QVariantMap {{u"slug"_qs, u"skill-%1"_qs.arg(i)},
                             {u"name"_qs, u"skill-%1"_qs.arg(i)},
                             {u"description"_qs, u"A careful, repeatable workflow %1"_qs.arg(i)},
                             {u"installed"_qs, i % 7 == 0}});
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.create()));
    if (!list) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }
    list->setParentItem(window.contentItem());
    for (auto _ : state) {
        list->setProperty("rows", rows);
        // The rows on screen exist once the list has laid itself out.
        QMetaObject::invokeMethod(list.get(), "forceLayout");
        benchmark::DoNotOptimize(list->property("count"));
        state.PauseTiming();
        list->setProperty("rows", QVariantList());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MarketplacePage100Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
