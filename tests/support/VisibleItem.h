#pragma once

#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace vantor::test {

// The walks below call members of every item in the tree, web views' included.
// QtWebEngine's own items (its render delegate item) come from a library built
// without run-time type information, so the undefined-behaviour sanitizer
// cannot tell their type and reports every call on them ("invalid vptr"); the
// items themselves are sound QQuickItems.
#define VANTOR_WALKS_FOREIGN_ITEMS __attribute__((no_sanitize("vptr")))

// Whether the item's class is `className` or derives from it. As
// QObject::inherits, whose own call on the item is made in Qt's header,
// outside a walk's exception.
VANTOR_WALKS_FOREIGN_ITEMS inline bool itemInherits(const QObject *item, const char *className)
{
    for (const QMetaObject *type = item->metaObject(); type; type = type->superClass()) {
        if (qstrcmp(type->className(), className) == 0)
            return true;
    }
    return false;
}

// Every item of that name in the visual tree from `from` (itself included),
// shown or not, in tree order. Items a Repeater or a Loader made are found
// there, not among their QObject parents' children.
VANTOR_WALKS_FOREIGN_ITEMS inline QList<QQuickItem *> itemsNamed(QQuickItem *from,
                                                                 const QString &name)
{
    QList<QQuickItem *> found;
    if (!from)
        return found;
    if (from->objectName() == name)
        found.append(from);
    const QList<QQuickItem *> children = from->childItems();
    for (QQuickItem *child : children)
        found.append(itemsNamed(child, name));
    return found;
}

// The first of them, or null.
inline QQuickItem *itemNamed(QQuickItem *from, const QString &name)
{
    const QList<QQuickItem *> all = itemsNamed(from, name);
    return all.isEmpty() ? nullptr : all.first();
}

// A visible item by object name among the visual children of `item`.
VANTOR_WALKS_FOREIGN_ITEMS inline QQuickItem *visibleInTree(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = visibleInTree(child, name))
            return found;
    }
    return nullptr;
}

// A visible item below `root` by object name, or null. A window's items are
// children of its objects, not of its content item, so `root` is the window;
// items a Repeater or a Loader made are found through the visual tree.
inline QQuickItem *visibleItem(QObject *root, const QString &name)
{
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>(name);
    for (QQuickItem *item : items) {
        if (item->isVisible())
            return item;
    }
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        return visibleInTree(window->contentItem(), name);
    return visibleInTree(qobject_cast<QQuickItem *>(root), name);
}

// Where a click on `item` lands: its centre, in its window's coordinates.
inline QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace vantor::test
