import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Vantor.Design
import Vantor.ComputerUse

// The status item's control panel. The controller sets `view` and calls
// installContent() for every presentation, which makes the content afresh.
Window {
    id: panel
    width: 320
    height: 280
    color: "transparent"
    visible: false
    title: qsTrId("Computer Use")

    property ComputerUseControlPanelView view: null
    // Escape closes the panel, as the status item's second click does.
    signal escapePressed()
    // The content's height changed after it was installed.
    signal contentResized()
    // A titled window in integration-validation mode: no rounded card edge.
    property bool framed: false

    function installContent() {
        host.active = false
        host.active = true
    }
    function contentHeight() {
        return host.item ? host.item.implicitHeight : 0
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: panel.escapePressed()
    }

    Loader {
        id: host
        objectName: "controlPanelHost"
        anchors.fill: parent
        sourceComponent: ComputerUseControlPanelContent {
            view: panel.view
            framed: panel.framed
            onImplicitHeightChanged: panel.contentResized()
        }
    }
}
