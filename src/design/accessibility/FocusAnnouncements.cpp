#include "design/accessibility/FocusAnnouncements.h"

#include "design/accessibility/AnyItem.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace vantor::design {

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
bool installed = false;

// Whether the event announces the focus on an item round the one that has
// the keyboard, not on that one: Qt Quick names the nearest item with
// accessibility of its own when the one that took the keyboard has none.
// Events the web engine sends for the nodes of its pages come with
// interfaces of their own, not the item's, and are left alone.
bool namesWhatHolds(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return false;
    // Told of the focus, it says it has none: the web engine names a page's
    // document once more after the control inside it that took the keyboard
    // (the control is what is focused, and what a screen reader is to say).
    // The interface may be the web engine's own (one of a page's nodes).
    if (const AnyAccessible told = event->accessibleInterface();
        told && !told->state().focused && !qobject_cast<QWindow *>(event->object()))
        return true;
    // Any item: the web engine's own among them, the one its view gives the
    // keyboard to.
    const AnyItem named = AnyItem::fromObject(event->object());
    if (!named || !named->window()
        || event->accessibleInterface() != QAccessible::queryAccessibleInterface(named.get()))
        return false;
    QQuickItem *focused = named->window()->activeFocusItem();
    return focused && focused != named && named->isAncestorOf(focused);
}

void announce(QAccessibleEvent *event)
{
    if (namesWhatHolds(event))
        return;
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // What Qt does without a handler: the platform's bridge hears it.
    if (QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility *bridge = integration->accessibility())
            bridge->notifyAccessibilityUpdate(event);
    }
}

} // namespace

void announceFocusOnlyWhereItIs()
{
    if (installed)
        return;
    installed = true;
    previousHandler = QAccessible::installUpdateHandler(&announce);
}

} // namespace vantor::design
