// The quick bar's pointer following: every pointer move on the desktop
// reaches followMouse while the bar is shown, so the common moves (over the
// bar, elsewhere on its own screen) must cost nothing. Counts heap
// allocations (malloc, so Qt's containers are seen too) during 100,000 such
// moves, and checks that a trip to the other screen and back within 0.05 s
// schedules no move.

#include "app/quickpanel/QuickPanelController.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcuts.h"

#include "BenchSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// glibc's own allocator entry points. The replacements below forward to them, since calling malloc
// from inside malloc would recurse without end.
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);

namespace {
// Thread-local, so allocations on other threads are not counted. Both variables are initialised at
// compile time, which matters because malloc already runs before main.
thread_local bool t_counting = false;
std::atomic<long long> g_allocations {0};
// Runs inside every allocation, so it must not allocate itself. Relaxed order is enough, as only
// the total is read.
void counted()
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

// A definition in the executable takes the place of the library's, also for calls from shared
// libraries such as Qt. free needs no replacement, because the blocks still come from glibc.
extern "C" void *malloc(size_t size)
{
    counted();
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size)
{
    counted();
    return __libc_calloc(count, size);
}
// Counts one per call, even when the block grows in place.
extern "C" void *realloc(void *p, size_t size)
{
    counted();
    return __libc_realloc(p, size);
}

using namespace vantor;
using namespace vantor::app;

namespace {

// Keeps position, size and visibility in plain fields that the setters write, so a benchmark can
// read where the controller put the bar without a real window.
class Panel final : public QuickBarPanelSurface
{
public:
    QRectF rect;
    bool visible = false;
    QRectF frame() const override { return rect; }
    void setFrameOrigin(QPointF origin) override { rect.moveTopLeft(origin); }
    void setContentSize(QSizeF size) override { rect.setSize(size); }
    std::optional<double> fittingHeight() override { return 80; }
    bool isVisible() const override { return visible; }
    bool isKey() const override { return visible; }
    void setAlpha(double) override { }
    void setIgnoresMouseEvents(bool) override { }
    void makeKeyAndOrderFront() override { visible = true; }
    void orderFrontRegardless() override { }
    void makeKey() override { }
    void orderOut() override { visible = false; }
    void setEscapeHandler(std::function<bool()>) override { }
};

// Two screens side by side: main covers x from 0 to 1440, right from 1440 to 3360.
class Desktop final : public QuickBarDesktop
{
public:
    QList<QuickBarScreen> list {
            {QStringLiteral("main"), {0, 0, 1440, 900}, {0, 0, 1440, 875}},
            {QStringLiteral("right"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}}};
    QPointF mouse {700, 400};
    QList<QuickBarScreen> screens() const override { return list; }
    int screenCount() const override { return int(list.size()); }
    // Right and bottom edges are exclusive, so x = 1440 belongs to the right screen alone. A point
    // on neither screen falls back to the first.
    std::optional<QuickBarScreen> screenAt(QPointF p) const override
    {
        for (const QuickBarScreen &s : list)
            if (p.x() >= s.frame.left() && p.x() < s.frame.right() && p.y() >= s.frame.top()
                && p.y() < s.frame.bottom())
                return s;
        return list.first();
    }
    std::optional<QuickBarScreen> screenNamed(const QString &name) const override
    {
        for (const QuickBarScreen &s : list)
            if (s.name == name)
                return s;
        return std::nullopt;
    }
    QPointF mouseLocation() const override { return mouse; }
    bool mouseButtonsDown() const override { return false; }
    std::optional<ForegroundHint> frontmostApplication() const override { return std::nullopt; }
    std::optional<ForegroundHint> runningApplication(qint32) const override { return std::nullopt; }
    qint32 ownPid() const override { return 1; }
    std::optional<std::uint32_t> activeForeignWindow() const override { return std::nullopt; }
    void activateWindow(std::uint32_t) override { }
    void startWatching() override { }
    void stopWatching() override { }
};

// Answers each request at once with an empty result, so no engine work is left running during the
// measurement.
class Idle final : public QuickPanelEngine
{
public:
    QCoro::Task<QList<DaemonAgent>> listAgents() override { co_return {}; }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<> requestPermission(QString) override { co_return; }
};

// Members are destroyed in reverse order: the controller goes first, while the clock, defaults and
// shortcuts it was given still exist.
struct Fixture
{
    QTemporaryDir dir;
    platform::ManualClock clock;
    platform::Defaults defaults {dir.filePath(QStringLiteral("defaults.ini"))};
    platform::GlobalShortcuts shortcuts;
    Desktop *desktop = new Desktop;
    Panel *panel = nullptr;
    std::unique_ptr<QuickPanelController> controller;

    Fixture()
    {
        QuickPanelController::Environment env;
        env.clock = &clock;
        env.desktop = desktop;
        env.shortcuts = &shortcuts;
        env.defaults = &defaults;
        env.viewModel.engine = std::make_shared<Idle>();
        env.viewModel.runningApplications = [] { return QList<platform::DesktopApplication> {}; };
        // The controller owns the panel; the fixture keeps a plain pointer, valid only as long as
        // the controller holds on to it.
        env.makePanel = [this](QuickPanelViewModel &) {
            auto made = std::make_unique<Panel>();
            panel = made.get();
            return std::unique_ptr<QuickBarPanelSurface>(std::move(made));
        };
        controller = std::make_unique<QuickPanelController>(env);
        // Parented to the controller, which therefore deletes the desktop; the fixture must not.
        desktop->setParent(controller.get());
        controller->show(std::nullopt, std::nullopt);
        // Lets timers started by show and due by then run out before anything is measured.
        clock.advance(100);
    }
};

// Over the bar and elsewhere on its own screen, alternately.
void BM_FollowMouseOnItsOwnScreen(benchmark::State &state)
{
    Fixture fixture;
    const QPointF overBar = fixture.panel->rect.center();
    const QPointF elsewhere(100, 700);
    // Setting up the fixture is not counted, as the flag is still off; the reset also clears what
    // an earlier run of this function left.
    g_allocations = 0;
    long long moves = 0;
    for (auto _ : state) {
        // Switched on only around the moves, so the benchmark library's own allocations stay out.
        t_counting = true;
        for (int i = 0; i < 100000; ++i)
            fixture.controller->followMouse((i & 1) ? overBar : elsewhere, false);
        t_counting = false;
        moves += 100000;
    }
    state.counters["allocations"] = double(g_allocations.load());
    // A rate turned upside down gives seconds per move: 100,000 moves in 1 ms come out as 10 ns.
    state.counters["ns_per_move"] = benchmark::Counter(
            double(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (g_allocations.load() != 0)
        state.SkipWithError("followMouse allocated");
}
BENCHMARK(BM_FollowMouseOnItsOwnScreen)->Unit(benchmark::kMillisecond);

// To the other screen and straight back, 10,000 times within 0.05 s each.
void BM_TripToTheOtherScreenAndBack(benchmark::State &state)
{
    Fixture fixture;
    const QRectF start = fixture.panel->rect;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // x = 2000 lies on the right screen and x = 700 on main. The clock moves by only 20 in
            // between, so the pointer is back before the 0.05 s are over.
            fixture.controller->followMouse({2000, 500}, false);
            fixture.clock.advance(20);
            fixture.controller->followMouse({700, 500}, false);
        }
    }
    // Passes the 0.05 s after the last return, so a move that was still scheduled would show up
    // below as pending, sliding, or a changed place or screen.
    fixture.clock.advance(100);
    if (fixture.controller->hasPendingFollow() || fixture.controller->isSliding()
        || fixture.panel->rect != start
        || fixture.controller->barScreenName() != std::optional<QString>(QStringLiteral("main")))
        state.SkipWithError("a move was scheduled");
}
BENCHMARK(BM_TripToTheOtherScreenAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before the application is constructed, when Qt picks its platform plugin. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return vantor::bench::runWithApplication<QGuiApplication>(argc, argv);
}
