#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>

namespace vantor::test {

// A visible item below `root` by object name, or null. A window's items are
// children of its objects, not of its content item, so `root` is the window.
inline QQuickItem *visibleItem(QObject *root, const QString &name)
{
    const QList<QQuickItem *> items = root->findChildren<QQuickItem *>(name);
    for (QQuickItem *item : items) {
        if (item->isVisible())
            return item;
    }
    return nullptr;
}

} // namespace vantor::test
