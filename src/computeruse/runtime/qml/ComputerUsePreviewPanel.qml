import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.ComputerUse

// The live preview panel: the card of one picture of the agent's work. The
// controller sets `view` for every picture and revision, and calls
// installHost() for a new picture, which makes the card afresh (its pointer
// is then placed directly instead of gliding).
Window {
    id: panel
    width: 328
    height: 248
    color: "transparent"
    visible: false
    title: qsTrId("Computer Use preview")

    property ComputerUsePreviewPanelView view: null
    // A decision that waits while its confirmation window is out of sight.
    property ComputerUseDecisionWaiting decision: null
    // The person dragged the panel by its header since it was last placed
    // for a new lease: the controller leaves it where it was put.
    property bool movedByPerson: false

    function installHost() {
        host.active = false
        host.active = true
    }

    Loader {
        id: host
        objectName: "previewHost"
        anchors.centerIn: parent
        width: 328
        height: 246
        sourceComponent: ComputerUsePreviewCard {
            view: panel.view
        }
    }
    Binding {
        target: host.item
        when: host.item !== null
        property: "decision"
        value: panel.decision
    }
    // A drag of the header moves the panel: it follows the pointer.
    Connections {
        target: host.item
        ignoreUnknownSignals: true
        function onMovedBy(dx, dy) {
            panel.movedByPerson = true
            panel.x += dx
            panel.y += dy
        }
    }
}
