#include "design/accessibility/FocusAnnouncements.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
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
    auto *named = qobject_cast<QQuickItem *>(event->object());
    if (!named || !named->window()
        || event->accessibleInterface() != QAccessible::queryAccessibleInterface(named))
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
