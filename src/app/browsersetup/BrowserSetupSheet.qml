import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The last sheet of the setup sequence: what browser automation does, where
// its setup stands with the buttons that move it on, and "Done" or "Skip for
// Now". Each showing builds its own state, with a connectors model of its
// own on the local engine, and loads it once; the footer's leave steps hand
// control back through `completed`.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("Browser Automation")

    signal completed

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 32
    width: 480
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdTextSecondary, 0.2)
    }

    contentItem: Loader {
        // What the sheet loads has the keyboard the sheet takes.
        focus: true
        id: content
        active: sheet.visible
        sourceComponent: ColumnLayout {
            id: column
            spacing: 24

            BrowserSetupSheetState {
                id: sheetState
                onCompleted: sheet.completed()
            }
            Component.onCompleted: sheetState.appear()

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "globe"
                    size: 36
                    color: Theme.vdAccent
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Browser Automation")
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Let agents browse the web using your Chrome — with your sessions, cookies, and logins.")
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
            }

            Rectangle {
                objectName: "browserSetupStatusCard"
                Layout.fillWidth: true
                implicitHeight: statusBlock.implicitHeight + 32
                radius: 8
                color: Theme.vdSurfaceSecondary
                BrowserSetupBlock {
                    id: statusBlock
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    setup: sheetState.setup
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                VdButton {
                    objectName: "browserSetupFooterButton"
                    variant: sheetState.isFinished ? VdButton.Primary : VdButton.Ghost
                    text: sheetState.isFinished ? qsTrId("Done") : qsTrId("Skip for Now")
                    onClicked: sheetState.leave()
                }
            }
        }
    }
}
