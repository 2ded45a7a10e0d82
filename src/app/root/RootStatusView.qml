import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// What the main window shows while the engine is not ready: starting, not
// found or failed (with the cause and Retry), connecting to the server, or
// unable to connect with Reconfig and Retry.
Item {
    id: root

    property RootView rootView: null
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

    // Not found and failed: what happened and why, where the engine was
    // looked for, the last lines it wrote, what the restart policy does,
    // and Retry.
    component Problem: ColumnLayout {
        id: problem
        property string titleName: ""
        // The error output starts open: it is usually the cause.
        property bool detailsShown: true
        readonly property RootView rootView: root.rootView
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 520)
        spacing: 8

        Warning {}
        Line {
            objectName: problem.titleName
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: problem.rootView ? problem.rootView.statusTitle : ""
        }
        Secondary {
            objectName: "statusDetail"
            Layout.fillWidth: true
            visible: text !== ""
            text: problem.rootView ? problem.rootView.statusDetail : ""
        }
        ColumnLayout {
            objectName: "statusNotes"
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 2
            visible: problem.rootView !== null && problem.rootView.statusNotes.length > 0
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: problem.rootView ? problem.rootView.statusNotesTitle : ""
                font: VdFont.vdLabel
                color: Theme.vdTextSecondary
            }
            Repeater {
                model: problem.rootView ? problem.rootView.statusNotes : []
                Text {
                    required property string modelData
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideMiddle
                    text: modelData
                    font: VdFont.vdTimestamp
                    color: Theme.faded(Theme.vdTextSecondary, 0.8)
                }
            }
        }
        // The engine's last words, selectable and copyable.
        Rectangle {
            objectName: "statusDetails"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.preferredHeight: Math.min(detailsText.contentHeight + 24, 200)
            visible: problem.detailsShown && problem.rootView !== null
                     && problem.rootView.statusDetails.length > 0
            radius: Theme.cornerRadius
            color: Theme.vdSurfaceSecondary
            border.width: 0.5
            border.color: Theme.vdBorderColor
            clip: true
            Flickable {
                anchors.fill: parent
                anchors.margins: 12
                contentWidth: width
                contentHeight: detailsText.contentHeight
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: detailsText
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: problem.rootView ? Array.from(problem.rootView.statusDetails).join("\n") : ""
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 12
                    color: Theme.vdTextPrimary
                    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                    selectedTextColor: Theme.vdTextPrimary
                }
            }
        }
        RowLayout {
            objectName: "statusProgress"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 2
            spacing: 6
            visible: progressText.text !== ""
            // A quiet pulse while a new start runs.
            Rectangle {
                visible: problem.rootView !== null && problem.rootView.statusRetrying
                width: 6
                height: 6
                radius: 3
                color: Theme.vdAccent
                SequentialAnimation on opacity {
                    running: parent.visible
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 0.25; duration: 600 }
                    NumberAnimation { from: 0.25; to: 1; duration: 600 }
                }
            }
            Text {
                id: progressText
                text: problem.rootView ? problem.rootView.statusProgress : ""
                font.family: "Poppins"
                font.pixelSize: 12
                color: Theme.vdTextSecondary
            }
        }
        VdButton {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            variant: VdButton.Primary
            text: qsTrId("Retry")
            onClicked: problem.rootView.retryStart()
        }
    }

    Problem {
        objectName: "notInstalledScreen"
        titleName: "notInstalledTitle"
        visible: root.screen === RootView.NotInstalled
    }

    Problem {
        objectName: "failedScreen"
        titleName: "failureMessage"
        visible: root.screen === RootView.Failed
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
