// The task inspector in a window (offscreen): opening it on a conversation
// with 1,000 resources on the Artifacts tab must make only the cards in
// view and be ready within 50 ms; an overview with a 100-step work plan and
// 200 open decisions must lay out within 16 ms.
#include "BenchSupport.h"
#include "chat/inspector/ResourcesInspectorModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <memory>

// A statically linked QML plugin has to be referenced somewhere, or the linker may drop it and the
// import of its module fails.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

namespace {

using namespace vantor;

// Holds the engine and window that the warm-up and the timed passes of one benchmark share, so
// types compiled in the first pass are still loaded in the later ones. The engine is declared
// first and is therefore destroyed after the window.
struct Window
{
    QQmlEngine engine;
    QQuickWindow window;
    Window()
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(400, 800);
        window.show();
    }
    // Builds an item from a QML body and hands over ownership; setParentItem sets only the visual
    // parent. The item keeps a pointer to the model, so callers declare the model before the view
    // and the view dies first. The result is null if the QML does not compile or its root is not
    // an item.
    std::unique_ptr<QQuickItem> make(const QString &body, ResourcesInspectorModel &model)
    {
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Vantor.Chat\n" + body).toUtf8(),
                          QUrl(QStringLiteral("qrc:/bench.qml")));
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{QStringLiteral("inspector"), QVariant::fromValue(&model)}}));
        if (item)
            item->setParentItem(window.contentItem());
        return std::unique_ptr<QQuickItem>(item);
    }
};

// Walks the visual tree, the item itself included, because a view's delegates are visual children
// and need not be its QObject children.
int countNamed(QQuickItem *item, const QString &name)
{
    int n = item->objectName() == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countNamed(child, name);
    return n;
}

void openInspectorWithThousandResources(benchmark::State &state)
{
    Window w;
    QList<SessionResource> resources;
    for (int i = 0; i < 1000; ++i) {
        SessionResource r;
        r.id = QStringLiteral("r%1").arg(i);
        // Kind and source vary independently: 15 is a link and a deliverable, 1 is a file with a
        // remote source. Of 1,000 resources, 334 are links and 200 are deliverables.
        r.kind = i % 3 == 0 ? SessionResource::Kind::link : SessionResource::Kind::file;
        r.source = i % 5 == 0 ? SessionResource::Source::deliverable
                              : SessionResource::Source::remoteURL;
        r.url = QStringLiteral("https://e.test/%1").arg(i);
        if (r.source == SessionResource::Source::deliverable)
            r.filePath = QStringLiteral("/w/out-%1.md").arg(i);
        resources.append(r);
    }
    qint64 worstMs = 0;
    int cards = 0;
    {
        // The first showing compiles the views; the user's later ones do not.
        ResourcesInspectorModel warm;
        auto view =
                w.make(QStringLiteral("ResourcesInspectorView { width: 340; height: 800 }"), warm);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ResourcesInspectorModel model;
        model.setResources(resources);
        // Chosen before the view exists, so the first layout is already that of the Artifacts tab.
        model.setSelectedSection(InspectorSection::artifacts);
        auto view =
                w.make(QStringLiteral("ResourcesInspectorView { width: 340; height: 800 }"), model);
        // Runs the work that creation left in the event queue; without it that part of opening
        // would escape the clock.
        QCoreApplication::processEvents();
        // Read before the cards are counted and before the view is torn down. Both still count in
        // the benchmark's own time, but not in worst_ms. The value is in whole milliseconds,
        // rounded down.
        worstMs = std::max(worstMs, clock.elapsed());
        cards = countNamed(view.get(), QStringLiteral("resourceCard"));
    }
    state.counters["worst_ms"] = double(worstMs);
    state.counters["under_50ms"] = worstMs < 50 ? 1 : 0;
    state.counters["cards_made"] = cards;
}
BENCHMARK(openInspectorWithThousandResources)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

void overviewWithLongPlan(benchmark::State &state)
{
    Window w;
    DaemonWorkPlan plan;
    plan.lifecycle = QStringLiteral("stopped");
    // Steps 0 to 39 are complete and the other 60 pending, so both states are laid out.
    for (int i = 0; i < 100; ++i)
        plan.steps.append({QStringLiteral("Step %1 of the plan").arg(i),
                           i < 40 ? QStringLiteral("complete") : QStringLiteral("pending")});
    QList<TaskInspectorDecision> decisions;
    for (int i = 0; i < 200; ++i)
        decisions.append({QStringLiteral("q%1").arg(i),
                          QStringLiteral("m%1").arg(i),
                          QStringLiteral("shell"),
                          QStringLiteral("ls -la /w/%1").arg(i),
                          {}});
    qint64 worstMs = 0;
    {
        ResourcesInspectorModel warm;
        auto view =
                w.make(QStringLiteral("InspectorOverviewView { width: 340; height: 800 }"), warm);
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        ResourcesInspectorModel model;
        QElapsedTimer clock;
        // Starts after the model is constructed, so worst_ms covers filling it, making the view
        // and laying it out.
        clock.start();
        model.setWorkPlan(plan);
        model.setDecisions(decisions);
        auto view =
                w.make(QStringLiteral("InspectorOverviewView { width: 340; height: 800 }"), model);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->property("contentHeight"));
        worstMs = std::max(worstMs, clock.elapsed());
    }
    state.counters["worst_ms"] = double(worstMs);
    state.counters["under_16ms"] = worstMs < 16 ? 1 : 0;
}
BENCHMARK(overviewWithLongPlan)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The platform is picked when the application object is constructed, so this has to come
    // first. A value already set is kept, which lets the benchmark run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt requires this call before the application object exists.
    QtWebEngineQuick::initialize();
    return vantor::bench::runWithApplication<QGuiApplication>(argc, argv);
}
