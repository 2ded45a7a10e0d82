import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The uninstall warning's content: the title, then either the plain body or
// the agents that use the skill as wrapping yellow chips above the warning,
// and Cancel / Remove (Remove anyway with agents). It only reports the
// choice; the page closes it.
Item {
    id: sheet

    property string skillName: ""
    property var attachedAgents: []
    readonly property bool hasAgents: attachedAgents.length > 0
    readonly property color systemYellow: Theme.dark ? "#ffd60a" : "#ffcc00"
    // The chip text: the system yellow is too light to read on a light
    // surface, so it is darkened there.
    readonly property color chipText: Theme.dark ? systemYellow : Qt.darker(systemYellow, 1.6)

    signal cancel()
    signal confirm()

    objectName: "skillUninstallWarning"
    implicitWidth: 460
    implicitHeight: column.implicitHeight + 48

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: sheet.width - 48
        spacing: 16

        Text {
            objectName: "skillUninstallTitle"
            Layout.fillWidth: true
            text: qsTrId("Skills.Uninstall.TitleFormat").arg(sheet.skillName)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.vdHeadline
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "skillUninstallSimpleBody"
            Layout.fillWidth: true
            visible: !sheet.hasAgents
            text: qsTrId("Skills.Uninstall.SimpleBody")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.vdBody
            color: Theme.vdTextSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: sheet.hasAgents
            spacing: 10
            FlowLayoutCompat {
                objectName: "skillUninstallChips"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                spacing: 6
                Repeater {
                    model: sheet.attachedAgents
                    delegate: Rectangle {
                        required property string modelData
                        objectName: "skillUninstallChip-" + modelData
                        implicitWidth: chipLabel.implicitWidth + 20
                        implicitHeight: chipLabel.implicitHeight + 6
                        radius: height / 2
                        color: Theme.faded(sheet.systemYellow, 0.18)
                        Text {
                            id: chipLabel
                            anchors.centerIn: parent
                            text: modelData
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: sheet.chipText
                        }
                    }
                }
            }
            Text {
                objectName: "skillUninstallWarningBody"
                Layout.fillWidth: true
                text: qsTrId("Skills.Uninstall.WarningBody")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.vdBody
                color: Theme.vdTextSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "skillUninstallCancel"
                variant: VdButton.Ghost
                text: qsTrId("Skills.Uninstall.Cancel")
                onClicked: sheet.cancel()
            }
            VdButton {
                objectName: "skillUninstallConfirmButton"
                variant: VdButton.Destructive
                text: sheet.hasAgents ? qsTrId("Skills.Uninstall.RemoveAnyway") : qsTrId("Skills.Uninstall.Remove")
                onClicked: sheet.confirm()
            }
        }
    }
}
