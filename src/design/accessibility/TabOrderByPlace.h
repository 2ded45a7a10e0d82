#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// Keeps the children of `container` (a list view's content item) in the
// order they show, top to bottom, then leading edge first, so that Tab and
// Shift+Tab, which follow the order of an item's children, go through them
// as a person reads them. A list view makes its delegates as it scrolls and
// reuses them: left alone, the one made last comes last among its siblings,
// wherever it shows, and Tab jumps about the list. Their drawing order
// follows; the delegates of a list do not overlap.
//
// Given the list view itself (`view`, whose content item it then keeps in
// order), it also takes the keyboard to the entries the view has not made:
// Tab into the list from before it goes to its first entry, Shift+Tab from
// after it to its last, and Tab, Shift+Tab or an arrow key that would leave
// the list from its entries goes on to the entry next to them, made and
// scrolled into view, until the list's own end. So every entry is reached,
// and the one with the keyboard shows.
class TabOrderByPlace : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdTabOrderByPlace)
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit TabOrderByPlace(QObject *parent = nullptr);

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *item);
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *item);

    // Puts the children in order now; answers whether any moved.
    bool reorder();

Q_SIGNALS:
    void containerChanged();
    void viewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchChildren();
    void reorderLater();
    void watchWindow();
    bool moveKeyboard(bool forward, bool rowsOnly);
    bool takeEntryFrom(int index, bool forward, bool rowsOnly);
    QQuickItem *entryOf(QQuickItem *item) const;
    int indexOfEntry(QQuickItem *entry) const;

    QPointer<QQuickItem> m_container;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_watches;
    bool m_queued = false;
};

} // namespace vantor::design
