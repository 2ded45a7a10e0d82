import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The first-run sheet of the engine's screen recording and accessibility
// permissions: it waits for the engine, asks it for each permission and
// continues with "Get Started" or "Skip for Now".
VdSheet {
    id: sheet
    accessibleName: qsTrId("System Permissions")

    property DaemonManager daemonManager: null
    readonly property alias model: permissions

    signal completed

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: 32
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdTextSecondary, 0.2)
    }

    PermissionsSheetModel { id: permissions }

    onOpened: permissions.shown()
    onClosed: permissions.hidden()

    component PermissionRow: Rectangle {
        id: row
        property string iconName: ""
        property string title: ""
        property string detail: ""
        property string status: ""
        property string permission: ""
        Layout.fillWidth: true
        implicitHeight: rowLayout.implicitHeight + 24
        radius: 8
        color: Theme.vdSurfaceSecondary
        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            Item {
                Layout.preferredWidth: 28
                Layout.preferredHeight: 28
                VantorIcon { anchors.centerIn: parent; name: row.iconName; size: 20; color: Theme.vdAccent }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    font: VdFont.poppins(15)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: row.detail
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
            VantorIcon {
                objectName: "permissionGranted_" + row.permission
                visible: row.status === "granted"
                name: "checkmark.circle.fill"
                size: 18
                color: Theme.vdSuccess
                // What the mark means, for a screen reader.
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTrId("Granted")
            }
            VdButton {
                objectName: "grant_" + row.permission
                visible: row.status !== "granted"
                variant: VdButton.Tinted
                text: qsTrId("Grant")
                Accessible.description: row.title
                font: VdFont.poppins(13)
                onClicked: permissions.grant(row.permission)
            }
        }
    }

    contentItem: ColumnLayout {
        width: 460
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 460
            spacing: 8
            VantorIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "lock.shield"
                size: 36
                color: Theme.vdAccent
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTrId("System Permissions")
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("The engine may need these permissions for screen capture and UI automation tasks.")
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 12
            PermissionRow {
                iconName: "rectangle.dashed.badge.record"
                title: qsTrId("Screen Recording")
                detail: qsTrId("Required for screenshot and screen capture tools")
                status: permissions.screenRecording
                permission: "screen_recording"
            }
            ScreenRecordingSettingsHint {
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                visible: permissions.hintVisible
            }
            PermissionRow {
                iconName: "accessibility"
                title: qsTrId("Accessibility")
                detail: qsTrId("Required for UI automation and element inspection")
                status: permissions.accessibility
                permission: "accessibility"
            }
        }

        RowLayout {
            objectName: "permissionsWaiting"
            visible: permissions.waitingForEngine
            spacing: 8
            BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: parent.visible }
            Text {
                text: qsTrId("Waiting for engine to start…")
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }
        RowLayout {
            objectName: "permissionsError"
            visible: !permissions.waitingForEngine && permissions.errorMessage !== ""
            spacing: 6
            VantorIcon { name: "exclamationmark.triangle"; size: 13; color: Theme.vdDestructive }
            Text {
                objectName: "permissionsErrorText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: permissions.errorMessage
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: Theme.vdDestructive
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            VdButton {
                objectName: "refreshPermissionsButton"
                variant: VdButton.Secondary
                text: permissions.isProbing ? qsTrId("Checking…") : qsTrId("Refresh Status")
                font: VdFont.poppins(13)
                enabled: !permissions.isProbing && !permissions.waitingForEngine
                onClicked: permissions.refreshStatus()
            }
            VdButton {
                objectName: "permissionsDoneButton"
                variant: VdButton.Primary
                text: permissions.allGranted ? qsTrId("Get Started") : qsTrId("Skip for Now")
                font: VdFont.poppins(13)
                onClicked: sheet.completed()
            }
        }
    }
}
