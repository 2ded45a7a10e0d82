#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// Keeps the children of `container` (a list view's content item) in the
// order they show, top to bottom, then leading edge first, so that Tab and
// Shift+Tab, which follow the order of an item's children, go through them
// as a person reads them. A list view makes its delegates as it scrolls and
// reuses them: left alone, the one made last comes last among its siblings,
// wherever it shows, and Tab jumps about the list. Their drawing order
// follows; the delegates of a list do not overlap.
class TabOrderByPlace : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdTabOrderByPlace)
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)

public:
    explicit TabOrderByPlace(QObject *parent = nullptr);

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *item);

    // Puts the children in order now; answers whether any moved.
    bool reorder();

Q_SIGNALS:
    void containerChanged();

private:
    void watchChildren();
    void reorderLater();

    QPointer<QQuickItem> m_container;
    QList<QMetaObject::Connection> m_watches;
    bool m_queued = false;
};

} // namespace vantor::design
