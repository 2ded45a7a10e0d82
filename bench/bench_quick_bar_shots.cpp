// The quick bar's shots and dropdowns on their hot paths: the pill's follow
// tick over 60 client windows (batched X requests: under 5 ms; needs an X
// server, e.g. xvfb-run, and is skipped without one), one drag move on a
// 3840 × 2160 overlay (the change and its repaint: under 2 ms of GUI-thread
// time), and a dropdown height report that changes nothing (no window
// call at all).

#include "BenchSupport.h"

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/ScreenshotOverlay.h"
#include "app/quickpanel/WindowShotController.h"
#include "platform/StackedWindows.h"
#include "platform/X11Display.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <xcb/xcb.h>

#include <vector>

using namespace vantor;
using namespace vantor::app;

namespace {

// 60 mapped client windows with a process each, listed on the root as the
// window manager would.
class ClientWindows
{
public:
    // Borrows the connection: the windows are created and destroyed through it, but it is not
    // closed here, so it must outlive this object.
    explicit ClientWindows(xcb_connection_t *connection)
        : m_connection(connection)
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_atom_t pid = platform::x11::internAtom(connection, "_NET_WM_PID", false);
        const xcb_atom_t list =
                platform::x11::internAtom(connection, "_NET_CLIENT_LIST_STACKING", false);
        for (int i = 0; i < 60; ++i) {
            const xcb_window_t window = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                              std::int16_t(10 * i), std::int16_t(5 * i), 300, 200, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            // Process ids run from 1000 to 1059 in creation order, so an id tells which window is
            // meant.
            const std::uint32_t process = 1000 + std::uint32_t(i);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pid, XCB_ATOM_CARDINAL,
                                32, 1, &process);
            xcb_map_window(connection, window);
            m_windows.push_back(window);
        }
        // Written once, after the loop, when all the ids are known. The stacking list runs from
        // bottom to top, so the window created last counts as the front one.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, list, XCB_ATOM_WINDOW,
                            32, std::uint32_t(m_windows.size()), m_windows.data());
        // xcb queues requests; the flush sends them before the constructor returns.
        xcb_flush(connection);
    }
    ~ClientWindows()
    {
        // Destroying the windows is also only queued, hence the flush after the loop.
        for (xcb_window_t window : m_windows)
            xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t *m_connection;
    std::vector<xcb_window_t> m_windows;
};

void BM_PillFollowTickOver60Windows(benchmark::State &state)
{
    xcb_connection_t *connection = platform::x11::applicationConnection();
    if (!connection) {
        // Returns before anything uses the null connection; the run is reported as skipped with
        // this message.
        state.SkipWithError("no X server");
        return;
    }
    ClientWindows windows(connection);
    WindowShotController::Environment env;
    env.barWindow = [] { return std::optional<std::uint32_t>(); };
    env.iconOf = [](const QString &) { return QImage(); };
    env.openSettings = [](int) {};
    WindowShotController controller(env);
    // The windows are set up once, outside the loop, so a pass times only the lookup. 1059 is 1000
    // + 59, the process of the last window.
    for (auto _ : state) {
        // The last window listed is the one in front.
        const std::optional<QRectF> rect = controller.windowRect(1059);
        benchmark::DoNotOptimize(rect);
        if (!rect)
            state.SkipWithError("the window was not found");
    }
}
BENCHMARK(BM_PillFollowTickOver60Windows)->Unit(benchmark::kMillisecond);

void BM_OverlayDragMove(benchmark::State &state)
{
    const QSize size(3840, 2160);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(120, 130, 140));
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    SelectionView view;
    // Starts a drag at (400, 400) and pulls it to (2400, 1600), so the loop moves the corner of a
    // selection that is already 2000 × 1200.
    view.mouseDown({400, 400});
    view.mouseDragged({2400, 1600});
    const QString hint = QStringLiteral("Drag to take a screenshot");
    {
        // Paints the whole target once, untimed. The loop repaints only the changed region, so the
        // rest of the picture has to be there already.
        QPainter painter(&target);
        paintOverlay(painter, picture, size, view, hint, target.rect());
    }
    int step = 0;
    for (auto _ : state) {
        // The copy must be taken before the drag moves on, since overlayChange works out the
        // region from the old and the new state.
        const SelectionView before = view;
        ++step;
        // The corner mostly moves one pixel each way: step 1 gives (2401, 1601). At step 40 x
        // falls back from 2439 to 2400 while y goes on to 1610, so a few larger changes are timed
        // too.
        view.mouseDragged({2400.0 + step % 40, 1600.0 + step % 30});
        const QRegion change = overlayChange(size, before, view, hint);
        QPainter painter(&target);
        paintOverlay(painter, picture, size, view, hint, change);
    }
}
BENCHMARK(BM_OverlayDragMove)->Unit(benchmark::kMillisecond);

// A bar that stays at one place and size and ignores every setter, so nothing on its side can give
// the dropdown a reason to move.
class Bar final : public QuickBarPanelSurface
{
public:
    QRectF frame() const override { return {380, 145, 680, 52}; }
    void setFrameOrigin(QPointF) override { }
    void setContentSize(QSizeF) override { }
    std::optional<double> fittingHeight() override { return 52; }
    bool isVisible() const override { return true; }
    bool isKey() const override { return true; }
    void setAlpha(double) override { }
    void setIgnoresMouseEvents(bool) override { }
    void makeKeyAndOrderFront() override { }
    void orderFrontRegardless() override { }
    void makeKey() override { }
    void orderOut() override { }
    void setEscapeHandler(std::function<bool()>) override { }
};

// Counts size and origin calls together in sets. Both also update rect, so frame() reports what
// was last set and a caller comparing against it sees its own placement.
class CountingDropdown final : public QuickBarDropdownSurface
{
public:
    QRectF rect {0, 0, 260, 1};
    int sets = 0;
    QRectF frame() const override { return rect; }
    void setContentSize(QSizeF size) override
    {
        ++sets;
        rect.setSize(size);
    }
    void setFrameOrigin(QPointF origin) override
    {
        ++sets;
        rect.moveTopLeft(origin);
    }
    void orderFrontRegardless() override { }
    void makeKey() override { }
    void orderOut() override { }
};

void BM_DropdownPlaceUnchanged(benchmark::State &state)
{
    Bar bar;
    // A plain pointer for watching the panel: makePanel hands ownership over in the unique_ptr. It
    // is null until the controller makes the panel, so toggle has to come before the first
    // onHeight.
    CountingDropdown *panel = nullptr;
    QuickBarDropdownController::Environment env;
    env.bar = [&bar]() -> QuickBarPanelSurface * { return &bar; };
    env.screens = [] {
        return QList<QuickBarScreen> {
                {QStringLiteral("main"), {0, 0, 1440, 900}, {0, 25, 1440, 850}}};
    };
    env.makePanel = [&panel](QQmlComponent *, std::function<void()>) {
        panel = new CountingDropdown;
        return std::unique_ptr<QuickBarDropdownSurface>(panel);
    };
    // Declared after bar and panel because the callbacks hold references to both, and locals are
    // destroyed in reverse order.
    QuickBarDropdownController controller(env);
    controller.toggle(QStringLiteral("agent"), QuickBarDropdownController::Trailing, nullptr);
    // The first report of 300 may resize or move the panel. The count is read after it, so only
    // calls caused by repeating the same height are left in the counter.
    panel->onHeight(300);
    const int placed = panel->sets;
    for (auto _ : state)
        panel->onHeight(300);
    // A total over all passes rather than an average, so a single stray call shows.
    state.counters["window calls"] = double(panel->sets - placed);
}
BENCHMARK(BM_DropdownPlaceUnchanged);

} // namespace

int main(int argc, char **argv)
{
    return vantor::bench::runWithApplication<QGuiApplication>(argc, argv);
}
