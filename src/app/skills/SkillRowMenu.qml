import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The context menu of an installed skill's row, built from its entries when
// it opens: { action, title, iconName, destructive } in order, "separator"
// entries drawn as lines. Each item reports its action through `chosen`.
VdMenu {
    id: menu

    property var entries: []
    signal chosen(string action)

    function rebuild() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const entry of menu.entries) {
            if (entry.action === "separator") {
                menu.addItem(separatorComponent.createObject(null))
            } else {
                const item = itemComponent.createObject(null, { "text": entry.title,
                                                                "iconName": entry.iconName,
                                                                "destructive": entry.destructive === true,
                                                                "entryAction": entry.action })
                item.triggered.connect(function() { menu.chosen(item.entryAction) })
                menu.addItem(item)
            }
        }
    }

    onAboutToShow: rebuild()

    Component {
        id: itemComponent
        VdMenuItem {
            property string entryAction: ""
            objectName: "skillMenu-" + entryAction
        }
    }
    Component {
        id: separatorComponent
        VdMenuSeparator {}
    }
}
