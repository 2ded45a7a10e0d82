import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.ComputerUse

// What the control panel shows of one presentation: the state, the action
// and mode, the last control error, and the controls.
Item {
    id: content
    width: 320
    implicitHeight: column.implicitHeight + 32

    property ComputerUseControlPanelView view: null
    property bool framed: false
    readonly property color accent: Qt.rgba(0.38, 0.31, 0.95, 1)
    readonly property color warningTint: Qt.rgba(1, 0.58, 0, 1)

    Rectangle {
        anchors.fill: parent
        radius: content.framed ? 0 : 14
        color: Theme.faded(Theme.vdSurface, 0.97)
        border.width: content.framed ? 0 : 0.5
        border.color: Theme.vdBorderColor
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        RowLayout {
            spacing: 10
            Layout.fillWidth: true

            Rectangle {
                objectName: "stateTile"
                implicitWidth: 34
                implicitHeight: 24
                radius: 12
                color: content.view && content.view.isDegraded
                       ? Theme.faded(content.warningTint, 0.85) : content.accent
                VantorIcon {
                    anchors.centerIn: parent
                    name: content.view && content.view.isDegraded
                          ? "exclamationmark.triangle.fill"
                          : "rectangle.inset.filled.and.person.filled"
                    size: 14
                    color: "white"
                }
            }
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    objectName: "panelTitle"
                    Layout.fillWidth: true
                    text: content.view ? content.view.title : ""
                    font.family: VdFont.vdHeadline.family
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "panelSubtitle"
                    Layout.fillWidth: true
                    text: content.view ? content.view.subtitle : ""
                    font: VdFont.vdCaption
                    color: Theme.vdTextSecondary
                    // Source, app and mode can be long; all of it is read.
                    wrapMode: Text.Wrap
                }
            }
        }

        LabeledRow {
            label: qsTrId("Current action")
            value: content.view ? content.view.action : ""
        }
        LabeledRow {
            label: qsTrId("Mode")
            value: content.view ? content.view.mode : ""
        }

        Text {
            objectName: "controlError"
            Layout.fillWidth: true
            visible: content.view !== null && content.view.hasError
            text: content.view ? content.view.errorMessage : ""
            font: VdFont.vdCaption
            color: Theme.vdDestructive
            wrapMode: Text.Wrap
        }

        // A decision waits while its confirmation window is out of sight:
        // said here, and the window brought back from here.
        Rectangle {
            objectName: "decisionWaits"
            Layout.fillWidth: true
            visible: content.view !== null && content.view.decisionWaits
            implicitHeight: decisionColumn.implicitHeight + 16
            radius: 8
            color: Theme.faded(Theme.vdWarning, 0.12)
            border.width: 1
            border.color: Theme.faded(Theme.vdWarning, 0.45)
            ColumnLayout {
                id: decisionColumn
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    VantorIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "exclamationmark.shield.fill"
                        size: 14
                        color: Theme.vdWarning
                        Accessible.ignored: true
                    }
                    Text {
                        objectName: "decisionWaitsText"
                        Layout.fillWidth: true
                        //% "A decision waits for you."
                        text: qsTrId("computerUse.decision.waits")
                        font.family: VdFont.vdCaption.family
                        font.pixelSize: 12
                        color: Theme.vdTextPrimary
                        wrapMode: Text.WordWrap
                    }
                }
                VdButton {
                    objectName: "vantor.computer-use.show-confirmation"
                    Layout.alignment: Qt.AlignRight
                    variant: VdButton.Secondary
                    //% "Show Confirmation"
                    text: qsTrId("computerUse.decision.show")
                    Accessible.name: text
                    onClicked: content.view.showConfirmation()
                }
            }
        }

        // One row when everything fits, else the primary buttons on a second,
        // right-aligned row.
        Item {
            id: buttons
            Layout.fillWidth: true
            readonly property bool oneRow: secondaryRow.implicitWidth + 8 + primaryRow.implicitWidth
                                           <= width
            implicitHeight: oneRow ? Math.max(secondaryRow.implicitHeight, primaryRow.implicitHeight)
                                   : secondaryRow.implicitHeight + 8 + primaryRow.implicitHeight

            // Buttons like the others, each a stop of the keyboard: Tab
            // reaches them, Space and Return press them.
            Row {
                id: secondaryRow
                objectName: "secondaryButtons"
                spacing: 8
                y: buttons.oneRow ? (buttons.implicitHeight - height) / 2 : 0
                VdButton {
                    objectName: "vantor.computer-use.show-preview"
                    variant: VdButton.Secondary
                    visible: content.view !== null && content.view.showsPreviewButton
                    text: qsTrId("Show Preview")
                    Accessible.name: text
                    onClicked: content.view.showPreview()
                }
                VdButton {
                    objectName: "vantor.computer-use.open-task"
                    variant: VdButton.Secondary
                    text: qsTrId("Open Task")
                    Accessible.name: text
                    onClicked: content.view.openTask()
                }
            }
            Row {
                id: primaryRow
                objectName: "primaryButtons"
                spacing: 8
                x: buttons.width - width
                y: buttons.oneRow ? (buttons.implicitHeight - height) / 2
                                  : secondaryRow.implicitHeight + 8
                ActivitySpinner {
                    objectName: "controlWorking"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: content.view !== null && content.view.isWorking
                    size: 14
                    Accessible.role: Accessible.Indicator
                    Accessible.name: qsTrId("Working")
                }
                VdButton {
                    objectName: "vantor.computer-use.pause-resume"
                    variant: VdButton.Secondary
                    text: content.view ? content.view.pauseResumeTitle : ""
                    enabled: content.view !== null && content.view.pauseResumeEnabled
                    Accessible.name: text
                    onClicked: content.view.pauseResume()
                }
                VdButton {
                    objectName: "vantor.computer-use.take-over"
                    variant: VdButton.Secondary
                    visible: content.view !== null && content.view.showsTakeOver
                    text: qsTrId("Take Over")
                    enabled: content.view !== null && content.view.takeOverEnabled
                    Accessible.name: text
                    onClicked: content.view.takeOver()
                }
                VdButton {
                    objectName: "vantor.computer-use.stop"
                    variant: VdButton.DestructiveFilled
                    text: qsTrId("Stop")
                    enabled: content.view !== null && content.view.stopEnabled
                    Accessible.name: text
                    onClicked: content.view.stop()
                }
            }
        }
    }

    component LabeledRow: RowLayout {
        property string label: ""
        property string value: ""
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: parent.label
            font.family: VdFont.vdCaption.family
            font.pixelSize: 12
            color: Theme.vdTextSecondary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: parent.value
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
            elide: Text.ElideRight
        }
    }
}
