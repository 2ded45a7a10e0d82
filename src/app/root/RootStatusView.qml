import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// What the main window shows while the engine is not ready: starting, not
// found, failed with Retry, connecting to the server, or unable to connect
// with Reconfig and Retry.
Item {
    id: root

    property var rootView: null
    readonly property int screen: rootView ? rootView.engineScreen : RootView.Starting

    component Warning: VantorIcon {
        Layout.alignment: Qt.AlignHCenter
        name: "exclamationmark.triangle"
        size: 20
        color: Theme.vdDestructive
    }
    component Secondary: Text {
        Layout.alignment: Qt.AlignHCenter
        font.family: "Poppins"
        font.pixelSize: 13
        color: Theme.faded(Theme.vdTextSecondary, 0.7)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    component Line: Text {
        Layout.alignment: Qt.AlignHCenter
        font.family: "Poppins"
        font.pixelSize: 15
        color: Theme.vdTextSecondary
        horizontalAlignment: Text.AlignHCenter
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.vdSurface
    }

    // Starting and connecting: the heart, a welcome and the step.
    ColumnLayout {
        objectName: "startingScreen"
        anchors.centerIn: parent
        spacing: 12
        visible: root.screen === RootView.Starting || root.screen === RootView.Connecting

        HeartAnimationView {
            Layout.alignment: Qt.AlignHCenter
            mode: HeartAnimationView.Startup
            animating: parent.visible
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            visible: root.screen === RootView.Starting
            text: qsTrId("Welcome to Vantor")
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "startingLine"
            Layout.alignment: Qt.AlignHCenter
            text: root.screen === RootView.Starting ? qsTrId("Starting engine…")
                                                    : qsTrId("Connecting to server…")
            font.family: "Poppins"
            font.pixelSize: root.screen === RootView.Starting ? 13 : 15
            color: Theme.vdTextSecondary
        }
    }

    ColumnLayout {
        objectName: "notInstalledScreen"
        anchors.centerIn: parent
        spacing: 8
        visible: root.screen === RootView.NotInstalled

        Warning {}
        Line { text: qsTrId("Engine not found") }
        Secondary { text: qsTrId("Update Vantor Dadeziz to reinstall the engine") }
    }

    ColumnLayout {
        objectName: "failedScreen"
        anchors.centerIn: parent
        spacing: 8
        visible: root.screen === RootView.Failed

        Warning {}
        Line {
            objectName: "failureMessage"
            Layout.maximumWidth: 480
            wrapMode: Text.WordWrap
            text: root.rootView ? root.rootView.failureMessage : ""
        }
        VdButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Tinted
            text: qsTrId("Retry")
            onClicked: root.rootView.retryStart()
        }
    }

    ColumnLayout {
        objectName: "cannotConnectScreen"
        anchors.centerIn: parent
        spacing: 8
        visible: root.screen === RootView.CannotConnect

        Warning {}
        Line { text: qsTrId("Cannot connect to server") }
        Secondary {
            Layout.maximumWidth: 300
            text: qsTrId("Check your endpoint URL and API key, or verify the server is reachable.")
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            VdButton {
                objectName: "reconfigButton"
                variant: VdButton.Primary
                text: qsTrId("Reconfig")
                onClicked: root.rootView.reconfigure()
            }
            VdButton {
                objectName: "reconnectButton"
                variant: VdButton.Tinted
                text: qsTrId("Retry")
                onClicked: root.rootView.retryConnection()
            }
        }
    }
}
