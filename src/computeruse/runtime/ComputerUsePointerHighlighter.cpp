/*
 * Marks where the agent acts by moving a small click-through panel, with an optional text panel
 * beside it, to a point and pulsing it there. An activity enters through highlightAuthoritative,
 * which filters it and hands a kind, text and point to show; that places the panels and starts a
 * Motion for the glide, pulse and hold. Points stay in y-up coordinates from the primary screen's
 * bottom-left corner until a window is placed or a point is reported. Both show and reset raise
 * the generation number, and a Motion with an older number stops without touching the panels.
 */
#include "computeruse/runtime/ComputerUsePointerHighlighter.h"

#include "platform/Appearance.h"
#include "platform/ApplicationTeardown.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"
#include "platform/X11Display.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

VANTOR_DEFINE_LOG(lcPointerHighlighter, "computeruse.highlighter")

namespace vantor {

namespace {

using Phase = ComputerUseActionPhase::Case;
using Action = ComputerUseActionKind::Case;

// The reference for both coordinate systems. Without a primary screen it is an empty rectangle at
// 0, 0, and the conversions below then merely negate y.
QRect primaryGeometry()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

// The window type that stands for a shielding level: above ordinary and
// full-screen windows, never in the taskbar or the window cycling.
void markAsNotification(QWindow &window)
{
    xcb_connection_t *connection = platform::x11::applicationConnection();
    if (!connection)
        return;
    const xcb_atom_t type = platform::x11::internAtom(connection, "_NET_WM_WINDOW_TYPE", false);
    const xcb_atom_t notification =
            platform::x11::internAtom(connection, "_NET_WM_WINDOW_TYPE_NOTIFICATION", false);
    // Replace mode makes this one atom the whole type list, whatever was set before. The flush
    // matters because xcb keeps requests in a buffer until they are sent.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), type,
                        XCB_ATOM_ATOM, 32, 1, &notification);
    xcb_flush(connection);
}

// How long the marker stays after its pulse begins. A click reached by a 0.3 s glide is thus
// hidden about 0.68 s after the start.
double holdSeconds(PointerHighlightKind kind)
{
    return kind == PointerHighlightKind::move ? 0.32 : 0.38;
}

QString kindName(PointerHighlightKind kind)
{
    switch (kind) {
    case PointerHighlightKind::click:
        return QStringLiteral("click");
    case PointerHighlightKind::press:
        return QStringLiteral("press");
    case PointerHighlightKind::move:
        break;
    }
    return QStringLiteral("move");
}

} // namespace

// ---- Labels

QString computerUseActionLabel(const std::optional<ComputerUseActionKind> &kind)
{
    // The English text doubles as the translation id, and qtTrId returns the id when no
    // translation is loaded, so a label is readable even then. Changing a text here therefore also
    // changes the key its translations are found by.
    if (!kind)
        //% "Working"
        return qtTrId("Working");
    switch (kind->value()) {
    case Action::ObserveApp:
        //% "Observe"
        return qtTrId("Observe");
    case Action::FocusApp:
        //% "Focus app"
        return qtTrId("Focus app");
    case Action::LaunchApp:
        //% "Launch app"
        return qtTrId("Launch app");
    case Action::Click:
        //% "Click"
        return qtTrId("Click");
    case Action::Press:
        //% "Press"
        return qtTrId("Press");
    case Action::SecondaryAction:
        //% "Secondary click"
        return qtTrId("Secondary click");
    case Action::Move:
        //% "Move pointer"
        return qtTrId("Move pointer");
    case Action::Drag:
        //% "Drag"
        return qtTrId("Drag");
    case Action::SelectText:
        //% "Select text"
        return qtTrId("Select text");
    case Action::SetValue:
        //% "Set value"
        return qtTrId("Set value");
    case Action::TypeText:
        //% "Type text"
        return qtTrId("Type text");
    case Action::PressKey:
        //% "Press key"
        return qtTrId("Press key");
    case Action::Hotkey:
        //% "Keyboard shortcut"
        return qtTrId("Keyboard shortcut");
    case Action::Scroll:
        //% "Scroll"
        return qtTrId("Scroll");
    case Action::WaitForCondition:
        //% "Wait"
        return qtTrId("Wait");
    case Action::Capture:
        //% "Capture"
        return qtTrId("Capture");
    case Action::ZoomOrCrop:
        //% "Inspect image"
        return qtTrId("Inspect image");
    case Action::Unknown:
        break;
    }
    // Unknown kinds, and values without a case above, show their raw name instead of an empty
    // label.
    return kind->rawValue();
}

// ---- Screen space

namespace ComputerUseScreenSpace {

// Mirrors y about the primary screen's height: with a 1920 x 1080 primary at 0, 0, a y-up 100
// becomes Qt's 980. appKitPoint is the exact inverse, so the two must be changed together.
QPointF qtPoint(const ComputerUseAppKitGlobalPoint &point)
{
    const QRect primary = primaryGeometry();
    return {point.x + primary.x(), primary.y() + primary.height() - point.y};
}

ComputerUseAppKitGlobalPoint appKitPoint(QPointF qtGlobal)
{
    const QRect primary = primaryGeometry();
    return {qtGlobal.x() - primary.x(), primary.y() + primary.height() - qtGlobal.y()};
}

// The frame's y is the screen's bottom edge in y-up terms. With a 1920 x 1080 primary at 0, 0, a
// 1280 x 1024 screen at Qt's (1920, 0) has y = 1080 - 1024 = 56.
QRectF appKitFrame(const QScreen &screen)
{
    const QRect primary = primaryGeometry();
    const QRect g = screen.geometry();
    return {double(g.x() - primary.x()),
            double(primary.y() + primary.height() - (g.y() + g.height())), double(g.width()),
            double(g.height())};
}

// The left and top edges belong to the frame, the right and bottom ones do not. This is Qt's
// half-open rule after the y flip, so a point on the border between two adjoining screens is in
// one of them, not both.
bool contains(const QRectF &frame, const ComputerUseAppKitGlobalPoint &point)
{
    return point.x >= frame.x() && point.x < frame.x() + frame.width() && point.y > frame.y()
            && point.y <= frame.y() + frame.height();
}

} // namespace ComputerUseScreenSpace

// ---- Motion

// One highlight's glide, pulse and hold, driven by single-shot timers on the
// main thread. Deleting it cancels whatever it still had scheduled.
class ComputerUsePointerHighlighter::Motion : public QObject
{
public:
    // A child of the highlighter, so it is destroyed with it at the latest. The guarded pointers
    // turn null if the owner or a panel goes first, and the steps test them before use.
    Motion(ComputerUsePointerHighlighter &owner, QQuickWindow *panel, QQuickWindow *statusPanel,
           ComputerUseCursorMotion plan, bool reduceMotion, quint64 generation,
           PointerHighlightKind kind)
        : QObject(&owner)
        , m_owner(&owner)
        , m_panel(panel)
        , m_statusPanel(statusPanel)
        , m_plan(plan)
        , m_reduceMotion(reduceMotion)
        , m_generation(generation)
        , m_kind(kind)
        , m_last(plan.start)
    {
    }

    void start()
    {
        // With no panel there is nothing to animate, but the motion still ends properly, so
        // motionEnded follows highlightShown in this case too.
        if (!m_owner || !m_panel) {
            end();
            return;
        }
        // When nothing glides, show has already placed the panels at the target, and the pulse can
        // start at once.
        const bool glides = !m_reduceMotion && m_plan.start != m_plan.end;
        if (glides)
            after(m_plan.duration / glideSteps, [this] { glideStep(); });
        else
            finish();
    }

    void cancel() { m_cancelled = true; }

private:
    bool current() const
    {
        // Tested at the start of each delayed step, since a newer show or a reset may have taken
        // over the panels in the meantime.
        return !m_cancelled && m_owner && m_owner->m_generation == m_generation;
    }

    void after(double seconds, std::function<void()> next)
    {
        // Using this object as the timer's context makes Qt drop the call if the motion is deleted
        // first. Seconds are rounded to whole milliseconds, so 0.38 becomes 380, and a negative
        // time counts as 0.
        QTimer::singleShot(std::max(0, int(std::lround(seconds * 1000))), Qt::PreciseTimer, this,
                           std::move(next));
    }

    void glideStep()
    {
        if (!current() || !m_panel) {
            end();
            return;
        }
        // Steps count from 1 because the first one fires a full interval after the start; the last
        // therefore has t = 1 and lands on the end point when the duration is over.
        const double t = std::max(0.0, std::min(1.0, double(m_step) / glideSteps));
        const QPointF p = m_plan.pointAt(t);
        const QPointF d = p - m_last;
        const double dist = std::hypot(d.x(), d.y());
        if (QQuickItem *view = highlightView()) {
            // Half a point or less has no reliable direction, and a distance of zero would be a
            // division by zero below, so the trail is hidden instead.
            if (dist > 0.5) {
                // A 20-point streak from 7 points behind the marker, against
                // the direction of travel, in the view's y-up layout.
                // The travel is in y-up points; the item's y grows downward.
                const QPointF c(view->width() / 2, view->height() / 2);
                // Travel straight up gives u = (0, -1), so the streak runs from 27 to 7 points
                // below the centre.
                const QPointF u(d.x() / dist, -d.y() / dist);
                view->setProperty("trailFrom", c - 27 * u);
                view->setProperty("trailTo", c - 7 * u);
                view->setProperty("trailOpacity", 1.0);
            } else {
                view->setProperty("trailOpacity", 0.0);
            }
        }
        m_owner->place({p.x(), p.y()}, m_statusPanel != nullptr);
        // Compared after placing, so the marker already stands on the target when the pulse
        // begins.
        if (m_step == glideSteps) {
            finish();
            return;
        }
        ++m_step;
        m_last = p;
        after(m_plan.duration / glideSteps, [this] { glideStep(); });
    }

    void finish()
    {
        if (!current()) {
            end();
            return;
        }
        // The setting is asked for again here, so a change made during the glide still counts for
        // the pulse.
        if (QQuickItem *view = highlightView())
            QMetaObject::invokeMethod(view, "pulse", Q_ARG(QVariant, kindName(m_kind)),
                                      Q_ARG(QVariant, m_owner->reduceMotion()));
        // The check is repeated after the hold: if another highlight has begun, it uses the same
        // panels, and hiding them here would cut it short.
        after(holdSeconds(m_kind), [this] {
            if (current()) {
                if (QQuickItem *view = highlightView())
                    QMetaObject::invokeMethod(view, "settle");
                if (m_panel)
                    m_owner->orderOut(m_panel);
                if (m_statusPanel)
                    m_owner->orderOut(m_statusPanel);
            }
            end();
        });
    }

    QQuickItem *highlightView() const
    {
        return m_panel ? m_panel->findChild<QQuickItem *>(QStringLiteral("highlightView"))
                       : nullptr;
    }

    void end()
    {
        // After cancelMotion the owner no longer points here, so a late end() neither clears a
        // newer motion nor emits motionEnded a second time.
        if (m_owner && m_owner->m_motion == this) {
            m_owner->m_motion = nullptr;
            Q_EMIT m_owner->motionEnded();
        }
        // Deferred because this runs inside the object's own methods and timer callbacks.
        deleteLater();
    }

    QPointer<ComputerUsePointerHighlighter> m_owner;
    QPointer<QQuickWindow> m_panel;
    QPointer<QQuickWindow> m_statusPanel;
    ComputerUseCursorMotion m_plan;
    bool m_reduceMotion;
    quint64 m_generation;
    PointerHighlightKind m_kind;
    int m_step = 1;
    QPointF m_last;
    bool m_cancelled = false;
};

// ---- Highlighter

ComputerUsePointerHighlighter::ComputerUsePointerHighlighter(QObject *parent)
    : ComputerUsePointerHighlighter(Environment {}, parent)
{
}

ComputerUsePointerHighlighter::ComputerUsePointerHighlighter(Environment environment,
                                                             QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    // Filled in once, so reduceMotion() can call the function without testing it; calling an empty
    // std::function would throw.
    if (!m_environment.reduceMotion)
        m_environment.reduceMotion = [] { return platform::Appearance::shared().reduceMotion(); };
}

ComputerUsePointerHighlighter::~ComputerUsePointerHighlighter()
{
    // The panels have no parent, so they are deleted by hand. This happens before the QObject base
    // destroys its children, among them the QML engine the panels were made with.
    delete m_panel;
    delete m_statusPanel;
}

ComputerUsePointerHighlighter &ComputerUsePointerHighlighter::shared()
{
    // A guarded pointer, so it reads as null rather than dangling once the instance has been
    // destroyed.
    static QPointer<ComputerUsePointerHighlighter> instance;
    return platform::applicationInstance(instance,
                                         [] { return new ComputerUsePointerHighlighter; });
}

bool ComputerUsePointerHighlighter::reduceMotion() const
{
    return m_environment.reduceMotion();
}

std::optional<PointerHighlightKind>
ComputerUsePointerHighlighter::highlightKind(const ComputerUseActivity &activity)
{
    const Phase phase = activity.actionPhase.value();
    // The moving phase decides by itself, whatever the action: a click still on its way is shown
    // as a move and becomes a click in a later phase.
    if (phase == Phase::Moving)
        return PointerHighlightKind::move;
    if (phase != Phase::Acting && phase != Phase::InputCommitted && phase != Phase::Verifying)
        return std::nullopt;
    if (!activity.actionKind)
        return std::nullopt;
    switch (activity.actionKind->value()) {
    case Action::Click:
    case Action::SecondaryAction:
        return PointerHighlightKind::click;
    case Action::Press:
    case Action::Drag:
    case Action::SelectText:
        return PointerHighlightKind::press;
    case Action::Move:
        return PointerHighlightKind::move;
    // Typing, scrolling, launching and the like give no highlight in these phases.
    default:
        return std::nullopt;
    }
}

QString ComputerUsePointerHighlighter::statusText(const ComputerUseActivity &activity)
{
    const QString app = activity.targetAppName && !activity.targetAppName->isEmpty()
            ? *activity.targetAppName
            //% "Unknown app"
            : qtTrId("Unknown app");
    return computerUseActionLabel(activity.actionKind) + u" \u00B7 " + app;
}

QString ComputerUsePointerHighlighter::authoritativeKey(const ComputerUseActivity &activity)
{
    // The phase, result and timestamp are part of the key, so the same action is highlighted again
    // when it passes from acting to verifying, while a repeated delivery of an identical activity
    // is not.
    return QStringList {activity.leaseId, activity.actionId.value_or(QString()),
                        activity.actionPhase.rawValue(),
                        activity.actionResult ? activity.actionResult->rawValue() : QString(),
                        activity.timestamp}
            .join(u'|');
}

void ComputerUsePointerHighlighter::highlightAuthoritative(const ComputerUseActivity &activity,
                                                           const ComputerUseTopologyState &topology)
{
    if (activity.executionLane) {
        const auto lane = activity.executionLane->value();
        if (lane == ComputerUseExecutionLane::Case::BackgroundSemantic
            || lane == ComputerUseExecutionLane::Case::BackgroundKeyboard) {
            // Work in these lanes is shown without a pointer, so a highlight left from earlier is
            // removed at once instead of finishing its hold.
            reset();
            return;
        }
    }
    const std::optional<PointerHighlightKind> kind = highlightKind(activity);
    const std::optional<ComputerUseAppKitGlobalPoint> point =
            ComputerUsePointerProjection::projectActivityPointer(activity, topology);
    // An activity without a kind or a point leaves a running highlight and the remembered key as
    // they are.
    if (!kind || !point)
        return;
    const QString key = authoritativeKey(activity);
    if (m_lastAuthoritativeKey == key)
        return;
    m_lastAuthoritativeKey = key;
    show(*kind, statusText(activity), true, *point);
}

QScreen *ComputerUsePointerHighlighter::screen(const ComputerUseAppKitGlobalPoint &point)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *s : screens)
        if (ComputerUseScreenSpace::contains(ComputerUseScreenSpace::appKitFrame(*s), point))
            return s;
    // A point outside all screens falls back to the primary one, and place then clamps the panels
    // into its frame. Null is returned when there is no screen at all.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    return screens.isEmpty() ? nullptr : screens.first();
}

QPointF ComputerUsePointerHighlighter::highlightPanelOrigin(const QRectF &f,
                                                            const ComputerUseAppKitGlobalPoint &p)
{
    const double minX = f.x(), maxX = f.x() + f.width();
    const double minY = f.y(), maxY = f.y() + f.height();
    // Puts the point 32 points inside the panel, then keeps a 2-point margin. On a screen from 0
    // to 1920, x = 1900 asks for 1868 and gets 1854; x = 10 asks for -22 and gets 2. On a screen
    // under 68 points the inner maximum keeps the lower limit.
    return {std::min(std::max(minX + 2, maxX - 66), std::max(p.x - 32, minX + 2)),
            std::min(std::max(minY + 2, maxY - 66), std::max(p.y - 32, minY + 2))};
}

QPointF ComputerUsePointerHighlighter::statusPanelOrigin(const QRectF &f,
                                                         const ComputerUseAppKitGlobalPoint &p)
{
    const double minX = f.x(), maxX = f.x() + f.width();
    const double minY = f.y(), maxY = f.y() + f.height();
    // The text goes right of the point if its 190 points fit, otherwise left. With maxX = 1920, x
    // = 1700 ends exactly at 1918 and gives 1728; x = 1800 would not fit and gives 1582.
    const double candidate = p.x + 28 + 190 <= maxX - 2 ? p.x + 28 : p.x - 218;
    return {std::min(std::max(minX + 2, maxX - 192), std::max(candidate, minX + 2)),
            std::min(std::max(minY + 2, maxY - 32), std::max(p.y + 18, minY + 2))};
}

void ComputerUsePointerHighlighter::place(const ComputerUseAppKitGlobalPoint &point,
                                          bool withStatus)
{
    QScreen *s = screen(point);
    if (!s)
        return;
    const QRectF frame = ComputerUseScreenSpace::appKitFrame(*s);
    // AppKit origins are bottom-left corners; Qt places top-left corners.
    const auto toQt = [](QPointF origin, QSize size) {
        // The height is added before the flip to get from the bottom edge to the top one: origin
        // 500 and height 64 give 564, which is Qt's 516 on a 1080-point primary.
        const QPointF topLeft =
                ComputerUseScreenSpace::qtPoint({origin.x(), origin.y() + size.height()});
        return QPoint(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    };
    if (m_panel) {
        m_panel->setPosition(toQt(highlightPanelOrigin(frame, point), highlightPanelSize));
        // Reports where the panel really is, in Qt's coordinates; near a screen edge the clamping
        // makes this differ from the point asked for.
        Q_EMIT markerMoved(m_panel->geometry().center());
    }
    if (withStatus && m_statusPanel)
        m_statusPanel->setPosition(toQt(statusPanelOrigin(frame, point), statusPanelSize));
}

QQuickWindow *ComputerUsePointerHighlighter::makePanel(const char *qmlFile, QSize size)
{
    if (!m_environment.createsPanels)
        return nullptr;
    if (!m_engine)
        m_engine = new QQmlEngine(this);
    QQmlComponent component(m_engine,
                            QUrl(QStringLiteral("qrc:/Vantor/ComputerUse/runtime/qml/")
                                 + QString::fromLatin1(qmlFile)));
    QObject *made = component.isReady() ? component.create() : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(made);
    // On failure the caller's pointer stays null, so the next show tries again. The object is
    // deleted here because it may exist without being a window.
    if (!window) {
        qCWarning(lcPointerHighlighter)
                << "the pointer highlight panel could not be made:" << component.errorString();
        delete made;
        return nullptr;
    }
    // Past the window manager as well: a manager that frames the panel
    // (even an undecorated one) would take the clicks the panel lets through.
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                     | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput
                     | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint);
    window->setColor(Qt::transparent);
    window->resize(size);
    // The native window has to exist before its X11 properties can be set below.
    window->create();
    platform::keepAboveOnEveryDesktop(*window);
    markAsNotification(*window);
    return window;
}

void ComputerUsePointerHighlighter::orderOut(QQuickWindow *window)
{
    if (window)
        window->hide();
}

void ComputerUsePointerHighlighter::cancelMotion()
{
    if (!m_motion)
        return;
    Motion *motion = m_motion;
    // Cleared before the signal, so a slot that looks at the highlighter finds no motion running.
    m_motion = nullptr;
    // Possibly called from inside one of its own steps: it goes later.
    motion->cancel();
    motion->deleteLater();
    Q_EMIT motionEnded();
}

void ComputerUsePointerHighlighter::show(PointerHighlightKind kind,
                                         const std::optional<QString> &statusText,
                                         bool followsMotion,
                                         const ComputerUseAppKitGlobalPoint &point)
{
    if (!screen(point))
        return;
    if (!m_panel)
        m_panel = makePanel("PointerHighlightPanel.qml", highlightPanelSize);
    if (statusText) {
        if (!m_statusPanel)
            m_statusPanel = makePanel("PointerStatusPanel.qml", statusPanelSize);
        if (m_statusPanel)
            m_statusPanel->setProperty("text", *statusText);
    } else {
        // Takes away the text of an earlier highlight, which would otherwise stay beside the new
        // marker.
        orderOut(m_statusPanel);
    }
    // Raised before the old motion is cancelled, so any step of it that is still due finds itself
    // outdated.
    ++m_generation;
    const quint64 generation = m_generation;
    cancelMotion();

    const QPointF qt = ComputerUseScreenSpace::qtPoint(point);
    const Shown shown {kind, statusText,
                       QPoint(int(std::lround(qt.x())), int(std::lround(qt.y())))};
    // Keeps the latest highlights, dropping the oldest beyond maxRecorded.
    m_shown.append(shown);
    if (m_shown.size() > maxRecorded)
        m_shown.removeFirst();

    ComputerUseAppKitGlobalPoint start = point;
    // Such a highlight glides from where the last one of its sort ended, unless that point is no
    // longer on a screen, as after a monitor was unplugged. Other highlights appear at their point
    // and leave the remembered one alone.
    if (followsMotion) {
        if (m_lastAuthoritativePoint) {
            const QList<QScreen *> screens = QGuiApplication::screens();
            const bool onScreen = std::any_of(screens.cbegin(), screens.cend(), [&](QScreen *s) {
                return ComputerUseScreenSpace::contains(ComputerUseScreenSpace::appKitFrame(*s),
                                                        *m_lastAuthoritativePoint);
            });
            if (onScreen)
                start = *m_lastAuthoritativePoint;
        }
        m_lastAuthoritativePoint = point;
    }
    const bool reduce = reduceMotion();
    // The target is already remembered above, so gliding resumes from the right place if reduced
    // motion is later switched off.
    if (reduce)
        start = point;
    const ComputerUseCursorMotion plan(QPointF(start.x, start.y), QPointF(point.x, point.y),
                                       reduce);
    // Placed before they are shown, so they never appear where the last
    // highlight ended.
    place(start, statusText.has_value());
    // A cancelled motion never reaches settle, so the item is reset before it is used again.
    if (m_panel)
        if (auto *view = m_panel->findChild<QQuickItem *>(QStringLiteral("highlightView")))
            QMetaObject::invokeMethod(view, "resetAppearance");
    if (m_panel) {
        m_panel->show();
        platform::keepAboveOnEveryDesktop(*m_panel);
    }
    if (statusText && m_statusPanel) {
        m_statusPanel->show();
        platform::keepAboveOnEveryDesktop(*m_statusPanel);
    }

    // Without text the motion gets no status panel, and so neither moves nor hides one.
    m_motion = new Motion(*this, m_panel, statusText ? m_statusPanel.data() : nullptr, plan, reduce,
                          generation, kind);
    Q_EMIT highlightShown(shown);
    // Must follow the assignment to m_motion: without a panel start() ends at once, and end()
    // emits motionEnded only if it finds itself there.
    m_motion->start();
}

void ComputerUsePointerHighlighter::reset()
{
    ++m_resetCount;
    m_gate.reset();
    // Forgetting the key lets the same activity be shown again; forgetting the point makes the
    // next highlight appear at its target instead of gliding from an old place.
    m_lastAuthoritativeKey.reset();
    m_lastAuthoritativePoint.reset();
    ++m_generation;
    cancelMotion();
    orderOut(m_panel);
    orderOut(m_statusPanel);
}

} // namespace vantor
