import QtQuick
import Vantor.Design
import Vantor.Chat

// The chat screen's task inspector: the panel as a floating card filled
// from the screen (`view`), with the grip on its leading edge that resizes
// it. Made each time the inspector comes in, so the panel's tab and
// selections start fresh.
Item {
    id: root
    objectName: "taskInspectorPanelContent"

    property DaemonChatView view: null
    readonly property alias host: inspectorHost
    readonly property ResourcesInspectorModel inspector: inspectorHost.inspector

    TaskInspectorHost {
        id: inspectorHost
        view: root.view
    }

    SoftShadow {
        anchors.fill: card
        radius: 10
        strength: 0.12
        blur: 8
        offsetY: 2
    }
    Rectangle {
        id: card
        objectName: "inspectorCard"
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        anchors.rightMargin: 8
        anchors.leftMargin: 12
        radius: 10
        color: Theme.vdSurface
        clip: true
        ResourcesInspectorView {
            anchors.fill: parent
            anchors.margins: 1
            radius: 9
            inspector: inspectorHost.inspector
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: Theme.faded(Theme.vdBorderColor, 0.6)
        }
    }

    PaneResizeHandle {
        objectName: "inspectorResizeHandle"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: 0
        width: 12
        dragOrigin: () => inspectorHost.dragOrigin()
        clamp: width => inspectorHost.clamp(width)
        updateWidth: width => inspectorHost.updateWidth(width)
        commit: () => inspectorHost.commit()
    }
}
