#include "design/accessibility/DimmedAccessibility.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace vantor::design {

namespace {

// The table of virtual functions an object points to: what C++ changes as
// each destructor of its classes begins.
const void *functionTable(const void *object)
{
    return *static_cast<const void *const *>(object);
}

// Whether the item's destructor has run down to Qt Quick's own: the parts of
// its class are gone, only the item is left. Qt Quick tells assistive
// technology that the item hides on its way out, and a listener then asks
// it for its role; a control answers that through a virtual function of its
// own class, which an object in this state no longer has (the call lands in
// whatever follows the item's table of functions). A live item of Qt
// Quick's own class is made with the plain private part, so that class's
// table with another private part's means a class that is gone. Told by the
// tables, not by type information: the web engine's items are built
// without it.
bool isHalfDestroyed(const QQuickItem *item)
{
    // One plain item, made once and kept, to read the two tables from.
    static const QQuickItem *const plain = new QQuickItem;
    static const void *const itemTable = functionTable(plain);
    static const void *const privateTable = functionTable(QQuickItemPrivate::get(plain));
    return functionTable(item) == itemTable
            && functionTable(QQuickItemPrivate::get(item)) != privateTable;
}

// Qt's own interface of an item, with the item's enabled property in its
// state (as later versions of Qt do themselves), and gone from the tree as
// soon as the item is being destroyed.
class DimmableQuickItem final : public QAccessibleQuickItem
{
public:
    explicit DimmableQuickItem(QQuickItem *item)
        : QAccessibleQuickItem(item)
    {
        // A change of `enabled` (the item's own or an ancestor's) is told to
        // assistive technology, so that a screen reader hears of it; not of
        // an item on its way out, which its new parentlessness re-enables.
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            if (!QAccessible::isActive() || isHalfDestroyed(item))
                return;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    // An event's source that is not valid is dropped before the bridge asks
    // it anything, and a path to it answers nothing.
    bool isValid() const override
    {
        return QAccessibleQuickItem::isValid() && !isHalfDestroyed(item());
    }

    // Never empty: the bridge offers an item's place (its component) only
    // when the item has a size as it is first asked about, and a screen
    // reader keeps what it was told. A control first met while its list
    // still lays it out (no size yet) would have no place for good.
    QRect rect() const override
    {
        QRect place = QAccessibleQuickItem::rect();
        if (place.isEmpty())
            place.setSize(place.size().expandedTo(QSize(1, 1)));
        return place;
    }

    // The item's own word on its role, where the controls of this Qt put
    // their class's role over what the attached properties say as the tree
    // starts to be read: a control made a combo box, a radio button or a
    // menu item declares `accessibleRole`. A popup (read as a dialog) is
    // told by the content it shows, which declares `accessiblePopupRole`.
    QAccessible::Role role() const override
    {
        const QVariant declared = item()->property("accessibleRole");
        if (declared.isValid() && declared.toInt() != QAccessible::NoRole)
            return static_cast<QAccessible::Role>(declared.toInt());
        const QVariant popupRole = popupContentSays("accessiblePopupRole");
        if (popupRole.isValid() && popupRole.toInt() != QAccessible::NoRole)
            return static_cast<QAccessible::Role>(popupRole.toInt());
        return QAccessibleQuickItem::role();
    }

    // A popup is named by its content too (`accessiblePopupName`): the
    // attached properties of this Qt do not attach to a popup.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = popupContentSays("accessiblePopupName").toString();
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleQuickItem::text(kind);
    }

    // What the content of the popup this item is the frame of declares;
    // nothing for an item that is no popup's.
    QVariant popupContentSays(const char *property) const
    {
        if (!item()->inherits("QQuickPopupItem"))
            return {};
        for (const QQuickItem *shown : item()->childItems()) {
            const QVariant value = shown->property(property);
            if (value.isValid())
                return value;
        }
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        const QQuickItem *it = item();
        // A choice drawn by hand (an option of a question, a filter chip)
        // says whether it is checked by `accessibleChecked`: a button of
        // this Qt puts its own, never checked, over the attached one.
        const QVariant checked = it->property("accessibleChecked");
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        // Dimmed, or shown but doing nothing (a control's `actionable`).
        const QVariant actionable = it->property("actionable");
        if (!it->isEnabled() || (actionable.isValid() && !actionable.toBool())) {
            state.disabled = true;
            // Tab passes a dimmed control by.
            state.focusable = false;
        }
        // A disclosure says whether it is open: the attached properties of
        // this Qt have no such state.
        if (it->property("accessibleExpandable").toBool()) {
            state.expandable = true;
            state.expanded = it->property("accessibleExpanded").toBool();
            state.collapsed = !state.expanded;
        }
        return state;
    }
};

// Installed after Qt Quick's own factory, and so asked before it, for the
// same class: every item that takes part in the accessibility tree. An item
// being destroyed gets this interface too (one that says it is not valid):
// declined here, it would get Qt's, which answers for it.
QAccessibleInterface *dimmableFactory(const QString &className, QObject *object)
{
    // A popup's item is offered by Qt Quick Controls under its own class.
    if (className != QLatin1StringView("QQuickItem")
        && className != QLatin1StringView("QQuickPopupItem"))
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
