#include "design/accessibility/DimmedAccessibility.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace vantor::design {

namespace {

// Qt's own interface of an item, with the item's enabled property in its
// state (as later versions of Qt do themselves).
class DimmableQuickItem final : public QAccessibleQuickItem
{
public:
    explicit DimmableQuickItem(QQuickItem *item)
        : QAccessibleQuickItem(item)
    {
        // A change of `enabled` (the item's own or an ancestor's) is told to
        // assistive technology, so that a screen reader hears of it.
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            if (!QAccessible::isActive())
                return;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            state.disabled = true;
            // Tab passes a dimmed control by.
            state.focusable = false;
        }
        return state;
    }
};

// Installed after Qt Quick's own factory, and so asked before it, for the
// same class: every item that takes part in the accessibility tree.
QAccessibleInterface *dimmableFactory(const QString &className, QObject *object)
{
    if (className != QLatin1StringView("QQuickItem"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new DimmableQuickItem(item);
}

} // namespace

void installDimmedAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&dimmableFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vantor::design
