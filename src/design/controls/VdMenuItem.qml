import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// One row of a VdMenu: an optional icon and the text, in the destructive
// colour for an entry that deletes. The row the keys or the pointer are on
// is drawn as a rounded fill inset from the menu's sides, strong enough to
// read on the menu in either appearance; every menu of the application
// shows its rows alike.
MenuItem {
    id: item

    property bool destructive: false
    property string iconName: ""

    height: visible ? implicitHeight : 0
    leftPadding: 4
    rightPadding: 12
    background: Rectangle {
        objectName: "menuItemFill"
        implicitWidth: 200
        implicitHeight: 30
        x: 4
        width: item.width - 8
        radius: 5
        color: item.highlighted && item.enabled ? Theme.vdSelectedFill : "transparent"
    }
    contentItem: Text {
        leftPadding: item.iconName !== "" ? 30 : 8
        text: item.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: !item.enabled ? Theme.vdTextSecondary
               : item.destructive ? Theme.vdDestructive : Theme.vdTextPrimary
        VantorIcon {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: item.iconName !== "" && valid
            name: item.iconName
            size: 14
            color: parent.color
        }
    }
}
