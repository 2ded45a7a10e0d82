/*
 * Turns pointer events on a handle into a pane width and stores the result. The area passes global
 * x positions to its tracker, whose callbacks lead to the owner's JavaScript functions or to the
 * area's own hover and drag flags. The width setting offers matching methods: from the first
 * update until the commit, a live width overrides the stored one.
 */
#include "design/controls/PaneResizeHandle.h"

#include "platform/Defaults.h"

#include <QCursor>
#include <QMouseEvent>
#include <QQuickWindow>

#include <algorithm>

namespace vantor::design {

void PaneResizeTracker::press(double screenX)
{
    m_startScreenX = screenX;
    if (dragOrigin) {
        double width = dragOrigin();
        if (clamp)
            width = clamp(width);
        m_originWidth = width;
    }
    if (dragChanged)
        dragChanged(true);
}

void PaneResizeTracker::move(double screenX)
{
    if (!m_startScreenX || !m_originWidth || !clamp || !update)
        return;
    // The distance is measured from the press, not from the previous move, so clamped moves leave
    // no accumulated error. With origin 320 and a press at 1000, moving to 950 gives 370.
    update(clamp(*m_originWidth - (screenX - *m_startScreenX)));
}

void PaneResizeTracker::release()
{
    // The drag state is cleared before the callbacks run, so isDragging() is already false inside
    // `commit` and an ungrab arriving then cannot commit again.
    m_startScreenX.reset();
    m_originWidth.reset();
    if (commit)
        commit();
    if (dragChanged)
        dragChanged(false);
}

void PaneResizeTracker::hover(bool inside)
{
    if (hoverChanged)
        hoverChanged(inside);
}

PaneResizeArea::PaneResizeArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SplitHCursor);
    setImplicitWidth(12);
    // These lambdas read the JavaScript members when called, so QML may assign them after
    // construction. Without a usable clamp result the width passes through unchanged; without a
    // usable origin the drag starts from 0.
    m_tracker.dragOrigin = [this] { return call(m_dragOrigin, {}, 0); };
    m_tracker.clamp = [this](double w) { return m_clamp.isCallable() ? call(m_clamp, {w}, w) : w; };
    m_tracker.update = [this](double w) { call(m_update, {w}, 0); };
    m_tracker.commit = [this] { call(m_commit, {}, 0); };
    m_tracker.hoverChanged = [this](bool hovered) {
        if (m_hovered == hovered)
            return;
        m_hovered = hovered;
        Q_EMIT isHoveredChanged();
    };
    m_tracker.dragChanged = [this](bool dragging) {
        if (m_dragging == dragging)
            return;
        m_dragging = dragging;
        Q_EMIT isDraggingChanged();
    };
}

double PaneResizeArea::call(QJSValue &function, const QJSValueList &arguments, double fallback)
{
    if (!function.isCallable())
        return fallback;
    // A script that throws returns an error object, which is not a number and so also gives the
    // fallback.
    const QJSValue result = function.call(arguments);
    return result.isNumber() ? result.toNumber() : fallback;
}

void PaneResizeArea::hoverEnterEvent(QHoverEvent *event)
{
    // Hover feedback only in the active window, as elsewhere on the desktop.
    if (window() && window()->isActive())
        m_tracker.hover(true);
    event->accept();
}

void PaneResizeArea::hoverLeaveEvent(QHoverEvent *event)
{
    m_tracker.hover(false);
    event->accept();
}

void PaneResizeArea::mousePressEvent(QMouseEvent *event)
{
    m_tracker.press(event->globalPosition().x());
    event->accept();
}

void PaneResizeArea::mouseMoveEvent(QMouseEvent *event)
{
    m_tracker.move(event->globalPosition().x());
    event->accept();
}

void PaneResizeArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Release and ungrab can both arrive for one drag; this check lets only the first end it.
    if (m_tracker.isDragging())
        m_tracker.release();
    event->accept();
}

void PaneResizeArea::mouseUngrabEvent()
{
    // A drag taken away (a popup, the window losing the pointer) ends as a
    // release would, so the owner still writes its width once.
    if (m_tracker.isDragging())
        m_tracker.release();
}

PaneWidthSetting::PaneWidthSetting(QObject *parent)
    : PaneWidthSetting(platform::Defaults::standard(), parent)
{
}

PaneWidthSetting::PaneWidthSetting(platform::Defaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(&defaults)
{
    connect(m_defaults, &platform::Defaults::changed, this, [this](const QString &key) {
        if (key == m_key)
            Q_EMIT widthChanged();
    });
}

void PaneWidthSetting::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT widthChanged();
}

double PaneWidthSetting::storedWidth() const
{
    if (m_key.isEmpty())
        return m_default;
    return m_defaults->number(m_key, m_default);
}

double PaneWidthSetting::clamp(double width) const
{
    // std::clamp requires ordered bounds, so a maximum below the minimum is raised to it: 300 and
    // 200 turn every width into 300.
    return std::clamp(width, m_minimum, std::max(m_minimum, m_maximum));
}

double PaneWidthSetting::width() const
{
    return m_live ? *m_live : clamp(storedWidth());
}

void PaneWidthSetting::update(double width)
{
    m_live = width;
    Q_EMIT widthChanged();
}

void PaneWidthSetting::commit()
{
    // Only update() sets the live width, so a press without movement writes nothing.
    if (!m_live)
        return;
    // The live width is cleared before the write, so a listener reading `width` during it gets the
    // stored value.
    const double width = *std::exchange(m_live, std::nullopt);
    if (!m_key.isEmpty())
        m_defaults->setValue(m_key, width);
    Q_EMIT widthChanged();
}

} // namespace vantor::design
