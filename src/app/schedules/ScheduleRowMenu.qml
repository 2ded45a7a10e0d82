import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The context menu of a schedule row: Edit, Pause or Resume, a separator,
// Delete (destructive); the toolbar's create menu gives entries of its own.
// Each entry reports its action through `chosen`.
VdMenu {
    id: menu

    property bool scheduleEnabled: true
    property var entries: [
        { "action": "edit", "title": qsTrId("Edit"), "iconName": "pencil" },
        menu.scheduleEnabled ? { "action": "toggle", "title": qsTrId("Pause"), "iconName": "pause" }
                             : { "action": "toggle", "title": qsTrId("Resume"), "iconName": "play" },
        { "action": "separator" },
        { "action": "delete", "title": qsTrId("Delete"), "iconName": "trash", "destructive": true }
    ]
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
            objectName: "scheduleMenu-" + entryAction
        }
    }
    Component {
        id: separatorComponent
        VdMenuSeparator {}
    }
}
