import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// A plain icon button of the preview card.
AbstractButton {
    id: button
    implicitWidth: 22
    implicitHeight: 22
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    property string iconName: ""
    property color iconColor: "white"
    property string accessibleName: ""

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    background: Rectangle {
        radius: 6
        color: button.hovered && button.enabled ? Qt.rgba(0.5, 0.5, 0.5, 0.18) : "transparent"
    }
    contentItem: Item {
        VantorIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: 13
            filled: button.iconName.endsWith(".fill") && button.iconName !== "hand.raised.fill"
            color: button.iconColor
            opacity: button.enabled ? 1 : 0.35
        }
    }
}
