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

    // The look of the sidebar's other menus (organize and filter): rounded,
    // on the surface, hairline separators, rounded row highlights.
    topPadding: 5
    bottomPadding: 5
    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }

    Component {
        id: itemComponent
        MenuItem {
            id: entryItem
            property bool destructive: false
            height: implicitHeight
            leftPadding: 4
            rightPadding: 12
            background: Rectangle {
                implicitWidth: 200
                implicitHeight: 30
                x: 4
                width: entryItem.width - 8
                radius: 5
                color: entryItem.highlighted && entryItem.enabled ? Theme.vdSelectedFill : "transparent"
            }
            contentItem: Text {
                text: parent.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: parent.destructive ? Theme.vdDestructive : Theme.vdTextPrimary
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                leftPadding: 8
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {
            topPadding: 3
            bottomPadding: 3
            contentItem: Rectangle {
                implicitWidth: 190
                implicitHeight: 1
                color: Theme.vdBorderColor
            }
        }
    }
}
