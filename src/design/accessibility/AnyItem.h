#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

namespace vantor::design {

// An item of a window met on a walk over its items (the one with the
// keyboard and what holds it, the Tab order from it, what lies under the
// pointer), through which the walk asks the item about itself. Any of them
// may be the web engine's own item, the one a web view gives the keyboard
// to: its library is built without type information, so each member call
// that code of ours makes on it directly is undefined behaviour by the
// letter (the undefined-behaviour sanitizer finds an "invalid vptr"),
// though the item is a QQuickItem. The calls here are made in one file,
// which that check leaves out (scripts/sanitizer/ubsan.supp); any other
// call on such an item fails tst_keys_through_web_view under the sanitized
// build (scripts/sanitize). `item->` reads as a call on the item itself.
class AnyItem
{
public:
    AnyItem() = default;
    AnyItem(QQuickItem *item)
        : m_item(item)
    {
    }
    // The object as an item; none when it is no item.
    static AnyItem fromObject(QObject *object);

    // Only to compare, to connect to or to hand to Qt.
    QQuickItem *get() const { return m_item; }
    operator QQuickItem *() const { return m_item; }
    const AnyItem *operator->() const { return this; }

    AnyItem parentItem() const;
    QList<AnyItem> childItems() const;
    AnyItem nextItemInFocusChain(bool forward = true) const;
    bool isAncestorOf(const QQuickItem *child) const;
    QQuickWindow *window() const;

    bool isVisible() const;
    bool isEnabled() const;
    bool activeFocusOnTab() const;
    bool clip() const;
    qreal opacity() const;
    qreal width() const;
    qreal height() const;
    QRectF clipRect() const;
    QRectF mapRectToScene(const QRectF &rect) const;
    QPointF mapFromScene(const QPointF &point) const;
    bool contains(const QPointF &point) const;

    QString objectName() const;
    const QMetaObject *metaObject() const;
    bool inherits(const char *className) const;
    QVariant property(const char *name) const;
    void setProperty(const char *name, const QVariant &value) const;

    void forceActiveFocus(Qt::FocusReason reason) const;

private:
    QQuickItem *m_item = nullptr;
};

// An accessible interface met on a walk over a window's tree or named by an
// event. The web engine gives the nodes of its pages interfaces of its own,
// built without type information as its item is: they are asked through
// here too. `face->` reads as a call on the interface itself.
class AnyAccessible
{
public:
    AnyAccessible() = default;
    AnyAccessible(QAccessibleInterface *face)
        : m_face(face)
    {
    }

    // Only to compare or to hand to Qt.
    QAccessibleInterface *get() const { return m_face; }
    explicit operator bool() const { return m_face; }
    const AnyAccessible *operator->() const { return this; }

    bool isValid() const;
    QAccessible::State state() const;
    QAccessible::Role role() const;
    QString text(QAccessible::Text kind) const;
    int childCount() const;
    AnyAccessible child(int index) const;

private:
    QAccessibleInterface *m_face = nullptr;
};

// An item kept from one event to another, none once it is destroyed.
class KeptItem
{
public:
    KeptItem() = default;
    KeptItem(AnyItem item)
        : m_guard(item.get())
        , m_item(item.get())
    {
    }
    KeptItem(QQuickItem *item)
        : KeptItem(AnyItem(item))
    {
    }
    AnyItem get() const { return m_guard ? m_item : nullptr; }
    operator AnyItem() const { return get(); }
    AnyItem operator->() const { return get(); }

private:
    QPointer<QObject> m_guard;
    QQuickItem *m_item = nullptr;
};

} // namespace vantor::design
