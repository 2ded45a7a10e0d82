#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWindow>

namespace vantor::test {

// What a screen reader can read in a window: the names of the nodes that
// show, in tree order, and those of them that are alerts.
struct ReadTree
{
    QStringList names;
    QStringList alerts;

    explicit ReadTree(QWindow *window) { collect(QAccessible::queryAccessibleInterface(window)); }

private:
    void collect(QAccessibleInterface *face)
    {
        if (!face || face->state().invisible)
            return;
        names.append(face->text(QAccessible::Name));
        if (face->role() == QAccessible::AlertMessage)
            alerts.append(face->text(QAccessible::Name));
        for (int i = 0; i < face->childCount(); ++i)
            collect(face->child(i));
    }
};

} // namespace vantor::test
