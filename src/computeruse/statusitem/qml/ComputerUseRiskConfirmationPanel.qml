import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.ComputerUse

// The window of one risk confirmation. Only the runtime's decision removes
// it: closing is refused and no key dismisses it.
Window {
    id: panel
    title: qsTrId("Confirm consequential action")
    width: 480
    height: 320
    color: Theme.vdSurface
    visible: false

    property ComputerUseRiskSheetState sheet: null
    // Refusals of a close request, for tests.
    property int refusedCloses: 0

    function contentHeight() {
        return content.implicitHeight
    }

    onClosing: function (close) {
        close.accepted = false
        refusedCloses += 1
    }

    ComputerUseRiskConfirmationSheet {
        id: content
        objectName: "riskSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(implicitHeight, panel.height)
        sheet: panel.sheet
    }
}
