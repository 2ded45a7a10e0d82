import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A menu built from a list of entries when it opens: { kind: "item" or
// "separator", title, destructive, action } in order. Entries that do not
// apply are simply left out of the list, so no gap or empty line is drawn.
VdMenu {
    id: menu

    property var entries: []

    function rebuild() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const entry of menu.entries) {
            if (entry.kind === "separator") {
                menu.addItem(separatorComponent.createObject(null))
            } else {
                const item = itemComponent.createObject(null, { "text": entry.title,
                                                                "destructive": entry.destructive === true })
                item.triggered.connect(entry.action)
                menu.addItem(item)
            }
        }
    }

    onAboutToShow: rebuild()

    Component {
        id: itemComponent
        VdMenuItem {}
    }
    Component {
        id: separatorComponent
        VdMenuSeparator {}
    }
}
