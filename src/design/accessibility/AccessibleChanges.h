#pragma once

#include <QLatin1StringView>
#include <QString>

class QAccessibleTextInterface;
class QObject;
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

// Sends the state changes this Qt's bridge drops from the events it is
// given (a disclosure's expanded and collapsed, of the application's items
// and of the web views' pages alike) straight to the accessibility bus, as
// the bridge sends those it carries: from the application's connection to
// that bus, at the path the bridge gives the source; the bridge gets every
// event as before. Nothing goes to the bus without that connection (no
// assistive technology, another platform). Installed once, as Qt's handler
// of the accessibility events.
void carryStatesTheBridgeDrops();

// Tells the bus that the disclosure named `name` below `holder` in the tree
// (the `index`th of those so named, in the order the tree lists them; the
// one focused among them first) opened or closed: for a web view's page,
// whose engine tells nothing of it. Nothing when none is found.
void tellDisclosureWithin(QObject *holder, const QString &name, int index, bool expanded);

} // namespace vantor::design
