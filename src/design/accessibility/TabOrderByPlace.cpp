#include "design/accessibility/TabOrderByPlace.h"

#include <algorithm>

namespace vantor::design {

TabOrderByPlace::TabOrderByPlace(QObject *parent)
    : QObject(parent)
{
}

void TabOrderByPlace::setContainer(QQuickItem *item)
{
    if (m_container == item)
        return;
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = item;
    if (m_container)
        connect(m_container, &QQuickItem::childrenChanged, this, &TabOrderByPlace::watchChildren);
    watchChildren();
    Q_EMIT containerChanged();
}

void TabOrderByPlace::watchChildren()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    if (!m_container)
        return;
    // A child laid out anew (an entry inserted above it) may pass another.
    for (QQuickItem *child : m_container->childItems()) {
        m_watches << connect(child, &QQuickItem::yChanged, this, &TabOrderByPlace::reorderLater)
                  << connect(child, &QQuickItem::xChanged, this, &TabOrderByPlace::reorderLater);
    }
    reorderLater();
}

void TabOrderByPlace::reorderLater()
{
    // Once the view has laid out all it is making now.
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                reorder();
            },
            Qt::QueuedConnection);
}

bool TabOrderByPlace::reorder()
{
    if (!m_container)
        return false;
    const QList<QQuickItem *> children = m_container->childItems();
    QList<QQuickItem *> sorted = children;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    if (sorted == children)
        return false;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        sorted.at(i)->stackAfter(sorted.at(i - 1));
    return true;
}

} // namespace vantor::design
