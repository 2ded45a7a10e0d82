/*
 * Forwards each question a walk asks of an item or an accessible interface to the raw pointer its
 * wrapper holds. Items and interfaces that come back are wrapped again, so the walk can go on from
 * them through the same calls. The wrappers own nothing, and no forwarding call tests its pointer:
 * an empty wrapper must be compared with null first.
 */
#include "design/accessibility/AnyItem.h"

#include <QByteArrayView>

// Every member call on an item or an accessible interface that may be the
// web engine's own is made here, and only here: the sanitizers' vptr check
// leaves this file out.

namespace vantor::design {

AnyItem AnyItem::fromObject(QObject *object)
{
    // The class is checked through Qt's meta-objects, which need no C++ type information; only
    // then is the static cast below sound.
    if (!object || !object->metaObject()->inherits(&QQuickItem::staticMetaObject))
        return {};
    return static_cast<QQuickItem *>(object);
}

AnyItem AnyItem::parentItem() const
{
    return m_item->parentItem();
}

QList<AnyItem> AnyItem::childItems() const
{
    const QList<QQuickItem *> children = m_item->childItems();
    // Each pointer is wrapped into a new list, so later changes to the item's children leave a
    // running walk's list as it was.
    return {children.cbegin(), children.cend()};
}

AnyItem AnyItem::nextItemInFocusChain(bool forward) const
{
    return m_item->nextItemInFocusChain(forward);
}

bool AnyItem::isAncestorOf(const QQuickItem *child) const
{
    return m_item->isAncestorOf(child);
}

QQuickWindow *AnyItem::window() const
{
    return m_item->window();
}

bool AnyItem::isVisible() const
{
    return m_item->isVisible();
}

bool AnyItem::isEnabled() const
{
    return m_item->isEnabled();
}

bool AnyItem::activeFocusOnTab() const
{
    return m_item->activeFocusOnTab();
}

bool AnyItem::clip() const
{
    return m_item->clip();
}

qreal AnyItem::opacity() const
{
    return m_item->opacity();
}

qreal AnyItem::width() const
{
    return m_item->width();
}

qreal AnyItem::height() const
{
    return m_item->height();
}

QRectF AnyItem::clipRect() const
{
    return m_item->clipRect();
}

QRectF AnyItem::mapRectToScene(const QRectF &rect) const
{
    return m_item->mapRectToScene(rect);
}

QPointF AnyItem::mapFromScene(const QPointF &point) const
{
    return m_item->mapFromScene(point);
}

bool AnyItem::contains(const QPointF &point) const
{
    return m_item->contains(point);
}

QString AnyItem::objectName() const
{
    return m_item->objectName();
}

const QMetaObject *AnyItem::metaObject() const
{
    return m_item->metaObject();
}

bool AnyItem::inherits(const char *className) const
{
    // As QObject::inherits, whose own call of the item is made in Qt's
    // header, outside this file.
    for (const QMetaObject *type = m_item->metaObject(); type; type = type->superClass()) {
        // Compared as text, since two bare char pointers would compare by address. For a plain
        // QQuickItem the loop tries "QQuickItem", then "QObject", then ends.
        if (QByteArrayView(type->className()) == QByteArrayView(className))
            return true;
    }
    return false;
}

QVariant AnyItem::property(const char *name) const
{
    return m_item->property(name);
}

void AnyItem::setProperty(const char *name, const QVariant &value) const
{
    // A name the class does not declare becomes a dynamic property, and the result that would tell
    // so is dropped.
    m_item->setProperty(name, value);
}

void AnyItem::forceActiveFocus(Qt::FocusReason reason) const
{
    m_item->forceActiveFocus(reason);
}

bool AnyAccessible::isValid() const
{
    return m_face->isValid();
}

QAccessible::State AnyAccessible::state() const
{
    return m_face->state();
}

QAccessible::Role AnyAccessible::role() const
{
    return m_face->role();
}

QString AnyAccessible::text(QAccessible::Text kind) const
{
    return m_face->text(kind);
}

int AnyAccessible::childCount() const
{
    return m_face->childCount();
}

AnyAccessible AnyAccessible::child(int index) const
{
    // A null child comes back as a wrapper that tests false.
    return m_face->child(index);
}

} // namespace vantor::design
