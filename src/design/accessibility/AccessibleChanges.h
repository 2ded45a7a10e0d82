#pragma once

#include <QLatin1StringView>
#include <QString>

class QAccessibleInterface;
class QAccessibleTextInterface;
class QQuickItem;

namespace vantor::design {

// What the accessibility bridge of this Qt leaves untold, told by the
// application's own interface of an item (DimmedAccessibility.cpp).

// Tells assistive technology what each change of an editable text's words
// inserted or removed, and where, so that a screen reader echoes what is
// typed and deleted: Qt Quick's fields and text areas tell only that their
// caret moved. The text compared is the one the item's text interface
// (`reading`) reads, so that the places told are the places a client reads
// there; a masked field's is its mask, never the secret. Called as the
// item's interface is made; once an item, however often that is.
void tellEditsOf(QQuickItem *item, QAccessibleTextInterface *reading);

// The words of an edit from `before` to `after`: where they differ, what
// went and what came (the one stretch between what they share at their
// starts and at their ends).
struct TextEdit
{
    int position = 0;
    QString removed;
    QString inserted;
};
TextEdit editBetween(const QString &before, const QString &after);

// Sends the state change of `face` (a state the bridge of this Qt drops from
// the events it is given, as "expanded") straight to the accessibility bus,
// as the bridge sends those it carries: from the application's connection
// to that bus, at the path the bridge gives the interface. Nothing without
// that connection (no assistive technology, another platform).
void tellStateOnBus(QAccessibleInterface *face, QLatin1StringView state, bool on);

} // namespace vantor::design
