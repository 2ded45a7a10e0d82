/*
 * Places, sizes, stacks and cuts the application's windows with direct requests on the toolkit's
 * own X11 connection, and watches the pointer across the whole desktop. Without that connection
 * the direct requests are skipped. xcb only buffers what it is given, so the functions that change
 * a window flush once their requests are queued. Window state takes two paths: properties before a
 * window is shown, messages to the window manager afterwards. Rounded corners go from strips to a
 * bounding shape, and only while no compositor runs.
 */
#include "platform/OverlayWindows.h"

#include "platform/Log.h"
#include "platform/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantor::platform {

VANTOR_DEFINE_LOG(lcOverlay, "overlay-windows")

void makeFloatingPanel(QWindow &window)
{
    window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                    | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    // Makes the native window while it is still hidden, so that keepAboveOnEveryDesktop() writes
    // properties that the window manager reads when the window maps.
    window.create();
    keepAboveOnEveryDesktop(window);
}

void resizeInPlace(QWindow &window, const QSize &size)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection || !window.isVisible() || !window.handle()) {
        window.resize(size);
        return;
    }
    // Only the size: the place stays where the window manager has it. The
    // toolkit learns the new size from the window system's answer.
    const qreal ratio = window.devicePixelRatio();
    // X counts in device pixels and refuses a zero width or height, hence the rounding and the
    // floor of 1: a width of 301 at ratio 1.5 is 451.5 and becomes 452. The values must follow the
    // order of the mask bits, width before height.
    const quint32 values[] = {quint32(std::max(1L, std::lround(size.width() * ratio))),
                              quint32(std::max(1L, std::lround(size.height() * ratio)))};
    xcb_configure_window(connection, xcb_window_t(window.winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

void askForMoveAndCloseOnly(QWindow &window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    // flags, functions, decorations, input mode, status (the Motif layout).
    constexpr quint32 hintsFunctions = 1 << 0;
    constexpr quint32 hintsDecorations = 1 << 1;
    constexpr quint32 functionMove = 1 << 2;
    constexpr quint32 functionClose = 1 << 5;
    constexpr quint32 decorationBorder = 1 << 1;
    constexpr quint32 decorationTitle = 1 << 3;
    // The first item says which of the others count: 1 | 2 = 3, functions and decorations. The
    // functions are 4 | 32 = 36 and the decorations 2 | 8 = 10. Bit 0 of either list stands for
    // "all" and turns the other bits into exceptions, so it must stay clear.
    const quint32 hints[5] = {hintsFunctions | hintsDecorations, functionMove | functionClose,
                              decorationBorder | decorationTitle, 0, 0};
    const xcb_atom_t atom = x11::internAtom(connection, "_MOTIF_WM_HINTS", false);
    // The property's type is the same atom as its name. Format 32 takes packed 32-bit items in
    // xcb, so the quint32 array is passed as it is.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom, atom,
                        32, 5, hints);
    xcb_flush(connection);
}

void reserveScreenTop(QWindow &window, const QRect &band)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t partial = x11::internAtom(connection, "_NET_WM_STRUT_PARTIAL", false);
    const xcb_atom_t strut = x11::internAtom(connection, "_NET_WM_STRUT", false);
    // Both properties go together; one left behind would still hold the space.
    if (band.isEmpty()) {
        xcb_delete_property(connection, id, partial);
        xcb_delete_property(connection, id, strut);
        xcb_flush(connection);
        return;
    }
    // Measured from the top of the whole desktop, in device pixels: the
    // band's bottom edge, and the columns it spans.
    const qreal ratio = window.devicePixelRatio();
    // Negative positions are clamped to 0, because the items are unsigned and would wrap to huge
    // numbers.
    const auto pixels = [ratio](int value) {
        return quint32(std::max(0L, std::lround(value * ratio)));
    };
    const quint32 top = pixels(band.y() + band.height());
    // Order: the widths left, right, top, bottom, then a start and end pair for each side; items 8
    // and 9 are the top's columns. The end is inclusive, hence the - 1: a band at x 1920, 1920
    // wide and 32 high at y 0, ratio 1, gives top 32 and columns 1920 to 3839.
    const quint32 values[12] = {
            0, 0, top, 0, 0, 0, 0, 0, pixels(band.x()), pixels(band.x() + band.width()) - 1, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, partial, XCB_ATOM_CARDINAL, 32, 12,
                        values);
    // The older property is just the first four items, without columns, for window managers that
    // do not read the partial one.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, strut, XCB_ATOM_CARDINAL, 32, 4,
                        values);
    xcb_flush(connection);
}

void keepAboveOnEveryDesktop(QWindow &window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = x11::internAtom(connection, "_NET_WM_STATE", false);
    const xcb_atom_t above = x11::internAtom(connection, "_NET_WM_STATE_ABOVE", false);
    const xcb_atom_t sticky = x11::internAtom(connection, "_NET_WM_STATE_STICKY", false);
    const xcb_atom_t desktop = x11::internAtom(connection, "_NET_WM_DESKTOP", false);
    // A hidden window's state is the application's to write; once mapped, the state belongs to the
    // window manager and can only be asked for.
    if (!window.isVisible()) {
        // Read by the window manager when the window maps; the toolkit keeps
        // atoms it finds here.
        const xcb_atom_t atoms[] = {above, sticky};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 2,
                            atoms);
        // The value that stands for all desktops in the window manager hints.
        const quint32 everyDesktop = 0xFFFFFFFF;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32,
                            1, &everyDesktop);
    } else {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = state;
        // One message can carry two states, so above and sticky are added together.
        event.data.data32[0] = 1; // add
        event.data.data32[1] = above;
        event.data.data32[2] = sticky;
        event.data.data32[3] = 1; // from an application
        // Sent to the root window with the substructure masks, since that is where the window
        // manager listens; the window itself is named only inside the event.
        xcb_send_event(connection, 0, x11::rootWindow(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_flush(connection);
}

namespace {

void setTransientForGroup(QWindow &window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    // The handle is tested first because winId() would otherwise create the native window as a
    // side effect.
    if (!connection || !window.handle())
        return;
    const xcb_window_t root = x11::rootWindow(connection);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(connection);
}

} // namespace

void keepAboveApplicationWindows(QWindow &window)
{
    if (!x11::applicationConnection())
        return;
    constexpr char followed[] = "_vantor_keptAboveApplication";
    // The mark lives on the window itself, so repeated calls connect the handler only once for
    // each window.
    if (!window.property(followed).toBool()) {
        window.setProperty(followed, true);
        // The toolkit writes its own WM_TRANSIENT_FOR as it maps the window,
        // after telling that it became visible: the group's is written once
        // that is done, and the window manager follows the change as it
        // follows any change of the property.
        QObject::connect(
                &window, &QWindow::visibleChanged, &window,
                [&window](bool visible) {
                    // The call is queued, so the window may have been hidden again by the time it
                    // runs; both the reported and the present state must say visible. The window
                    // is also the connection's context, so the captured reference is not used
                    // after it is destroyed.
                    if (visible && window.isVisible())
                        setTransientForGroup(window);
                },
                Qt::QueuedConnection);
    }
    // A window already on screen emits no visibleChanged until its next showing, so its property
    // is written now.
    if (window.isVisible())
        setTransientForGroup(window);
}

namespace {

// Replaces the whole region of the given kind by the union of the rectangles; nothing of an
// earlier shape remains. An empty list therefore sets an empty region, which differs from having
// no shape. Negative sizes become 0, as a width of -1 would turn into 65535 in the 16-bit field.
void setShape(QWindow &window, xcb_shape_kind_t kind, const QList<QRect> &rects)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    QList<xcb_rectangle_t> list;
    for (const QRect &rect : rects)
        list.append({qint16(rect.x()), qint16(rect.y()), quint16(std::max(0, rect.width())),
                     quint16(std::max(0, rect.height()))});
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, quint32(list.size()),
                         list.constData());
    xcb_flush(connection);
}

} // namespace

void setInputShape(QWindow &window, const QList<QRect> &rects)
{
    // The input region changes only where the pointer lands; what the window shows stays as it is.
    setShape(window, XCB_SHAPE_SK_INPUT, rects);
}

void resetInputShape(QWindow &window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    // A mask of none removes the shape altogether, so the region follows the window's size again.
    // An empty rectangle list would do the opposite and leave no region.
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, xcb_window_t(window.winId()),
                   0, 0, XCB_PIXMAP_NONE);
    xcb_flush(connection);
}

bool compositingActive()
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return false;
    const xcb_atom_t selection = x11::internAtom(connection, "_NET_WM_CM_S0", false);
    if (selection == XCB_ATOM_NONE)
        return false;
    // Waits for the server's answer, so each call costs a round trip. A failed request gives a
    // null reply, which counts as no compositor.
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    std::free(reply);
    return owned;
}

void setVisibleShape(QWindow &window, const QList<QRect> &rects)
{
    // The bounding region limits both drawing and input: outside it the window is not there for
    // the pointer either.
    setShape(window, XCB_SHAPE_SK_BOUNDING, rects);
}

void resetVisibleShape(QWindow &window)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                   xcb_window_t(window.winId()), 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(connection);
}

QList<QRect> roundedRectShape(const QRect &rect, int radius)
{
    // Held to half the shorter side, so the top and bottom rows never overlap: 100 × 20 with
    // radius 16 uses 10, and the straight part is then 0 high. An empty rectangle ends up at 0 or
    // less and is returned as it is.
    radius = std::min({radius, rect.height() / 2, rect.width() / 2});
    if (radius <= 0)
        return {rect};
    QList<QRect> strips;
    // One strip a row of the rounded rows at the top and the bottom, one
    // for the straight part between them.
    const auto inset = [radius](int row) {
        // Height of the row's centre above the centre of the corner's circle; the inset is what
        // the circle leaves free at that height. With radius 8, row 0 has dy 7.5 and inset 8 -
        // 2.78, rounded to 5; row 7 has dy 0.5 and inset 0.
        const double dy = radius - row - 0.5;
        return int(std::lround(radius - std::sqrt(double(radius) * radius - dy * dy)));
    };
    for (int row = 0; row < radius; ++row)
        strips.append(
                QRect(rect.x() + inset(row), rect.y() + row, rect.width() - 2 * inset(row), 1));
    strips.append(QRect(rect.x(), rect.y() + radius, rect.width(), rect.height() - 2 * radius));
    // The same insets mirrored: bottom() is the last row inside the rectangle, so row 0 lands on
    // the lowest line.
    for (int row = 0; row < radius; ++row)
        strips.append(QRect(rect.x() + inset(row), rect.bottom() - row,
                            rect.width() - 2 * inset(row), 1));
    return strips;
}

void cutToRoundedCorners(QWindow &window, int radius)
{
    if (!x11::applicationConnection() || !window.handle())
        return;
    // Asked anew at each call, so a cut made while no compositor ran is undone once one does.
    if (compositingActive()) {
        resetVisibleShape(window);
        return;
    }
    setVisibleShape(window, roundedRectShape(QRect(QPoint(0, 0), window.size()), radius));
}

// Sees the native events the toolkit receives and turns raw XInput2 ones into the owner's signals.
// It consumes none of them.
class GlobalPointerMonitor::Filter final : public QAbstractNativeEventFilter
{
public:
    Filter(GlobalPointerMonitor &owner, quint8 opcode)
        : m_owner(owner)
        , m_opcode(opcode)
    {
    }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return false;
        const auto *generic = static_cast<const xcb_ge_generic_event_t *>(message);
        // Generic events are shared by several extensions, and their event types mean something
        // only within one of them. The opcode that tells them apart is given out by the running
        // server, so it is passed in.
        if (generic->extension != m_opcode)
            return false;
        if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
            Q_EMIT m_owner.buttonPressed();
        else if (generic->event_type == XCB_INPUT_RAW_MOTION)
            Q_EMIT m_owner.moved();
        // Others may want them too.
        return false;
    }

private:
    GlobalPointerMonitor &m_owner;
    quint8 m_opcode;
};

GlobalPointerMonitor::GlobalPointerMonitor(QObject *parent)
    : QObject(parent)
{
    xcb_connection_t *connection = x11::applicationConnection();
    if (!connection)
        return;
    // The reply belongs to xcb's cache and must not be freed, unlike the error below.
    const xcb_query_extension_reply_t *extension =
            xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present) {
        qCInfo(lcOverlay) << "overlay-windows: no XInput2; the pointer is watched over the "
                             "application's own windows only";
        return;
    }
    // The request reads the mask words straight after the header, so the two must stay adjacent
    // and in this order; mask_len counts 4-byte words.
    struct
    {
        xcb_input_event_mask_t head;
        quint32 mask;
    } mask {};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL;
    mask.head.mask_len = 1;
    mask.mask = XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    // The checked form brings a refusal back here, at the cost of a round trip, instead of into
    // the event queue.
    const xcb_void_cookie_t selected = xcb_input_xi_select_events_checked(
            connection, x11::rootWindow(connection), 1, &mask.head);
    if (xcb_generic_error_t *error = xcb_request_check(connection, selected)) {
        qCInfo(lcOverlay) << "overlay-windows: the desktop's pointer cannot be watched error="
                          << error->error_code;
        std::free(error);
        return;
    }
    // Made only after the selection succeeded, so isListening() stays false on each earlier
    // return.
    m_filter = new Filter(*this, extension->major_opcode);
    QCoreApplication::instance()->installNativeEventFilter(m_filter);
}

GlobalPointerMonitor::~GlobalPointerMonitor()
{
    if (!m_filter)
        return;
    // The application object may already be gone; the filter is still this object's to delete.
    // While the application lives, the filter must be removed first, as it would be called after
    // its deletion.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter);
    delete m_filter;
}

} // namespace vantor::platform
