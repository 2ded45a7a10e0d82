#pragma once

#include "design/accessibility/AnyItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// The window's regions for the keys that move between them, as desktop
// applications have them: F6 goes to the next region, Shift+F6 to the one
// before, round at the ends. The regions are the `areas` (the sidebar, the page), in order, then
// the `parts`: items inside the areas found by their object names (the transcript, the composer),
// each a region of its own, the first of each name that shows. A region left is taken up again
// where the keyboard was in it, should that still show, else at its first control; one with nothing
// to take the keyboard, or that does not show, is passed. Nothing is done while a popup shows over
// the window (a menu, a sheet).
class WindowRegions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VdWindowRegions)
    // Items, in order.
    Q_PROPERTY(QVariantList areas READ areas WRITE setAreas NOTIFY areasChanged)
    Q_PROPERTY(QStringList parts READ parts WRITE setParts NOTIFY partsChanged)

public:
    explicit WindowRegions(QObject *parent = nullptr);

    QVariantList areas() const;
    void setAreas(const QVariantList &areas);
    QStringList parts() const { return m_parts; }
    void setParts(const QStringList &parts);

    // The keyboard to the next region (or the one before); whether it moved.
    Q_INVOKABLE bool move(bool forward);
    // Whether the person works the window from the keys: its last press was
    // a key's, not the pointer's.
    Q_INVOKABLE bool keysInUse() const;

Q_SIGNALS:
    void areasChanged();
    void partsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Region
    {
        QQuickItem *item = nullptr;
        bool isPart = false;
    };
    QList<Region> regions() const;
    QQuickItem *partNamed(const QString &name) const;
    int regionOf(const QList<Region> &regions, QQuickItem *item) const;
    bool enter(const QList<Region> &regions, int index);
    void watchWindow();
    void focusMoved();

    QList<QPointer<QQuickItem>> m_areas;
    QStringList m_parts;
    QPointer<QQuickWindow> m_window;
    // Where the keyboard was last in each area, by the area's place in
    // `m_areas`.
    QList<KeptItem> m_lastInArea;
};

} // namespace vantor::design
