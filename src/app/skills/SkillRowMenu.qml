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
        MenuItem {
            id: item
            property bool destructive: false
            property string iconName: ""
            property string entryAction: ""
            objectName: "skillMenu-" + entryAction
            contentItem: Row {
                spacing: 8
                leftPadding: 6
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: item.iconName
                    size: 14
                    color: label.color
                }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: item.destructive ? Theme.vdDestructive : Theme.vdTextPrimary
                }
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
}
