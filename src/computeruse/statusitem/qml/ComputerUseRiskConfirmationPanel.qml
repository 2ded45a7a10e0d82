import QtQuick
import QtQuick.Window
import Vantor.Design
import Vantor.ComputerUse

// The window of one risk confirmation. Refusing is always safe: while a
// refusal can still be sent, Escape and the close box send it, like Deny, and
// the window goes with the decision. Once nothing is left to decide (an
// expired confirmation says so) they simply close it. While a decision is on
// its way they do nothing.
Window {
    id: panel
    title: qsTrId("Confirm consequential action")
    width: 480
    height: 320
    color: Theme.vdSurface
    visible: false

    property ComputerUseRiskSheetState sheet: null
    // Close requests kept from closing the window, for tests.
    property int refusedCloses: 0

    function contentHeight() {
        return content.implicitHeight
    }

    function dismiss() {
        if (!sheet || sheet.dismissible) {
            close()
            return
        }
        sheet.refuse()
    }

    onClosing: function (close) {
        if (!sheet || sheet.dismissible)
            return
        close.accepted = false
        refusedCloses += 1
        sheet.refuse()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        onActivated: panel.dismiss()
    }

    ComputerUseRiskConfirmationSheet {
        id: content
        objectName: "riskSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Math.max(implicitHeight, panel.height)
        sheet: panel.sheet
        onCloseRequested: panel.dismiss()
    }
}
