import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The named agent's advanced settings: the disclosure row and, while it is
// open, the override groups in their order with a divider between each two.
// The groups' controls come with their own parts of the editor; until then
// each group shows its title.
ColumnLayout {
    id: area

    property var viewModel: null
    property bool expanded: false
    signal toggle()

    readonly property var groupTitles: [qsTrId("Model"), qsTrId("Reply language"), qsTrId("Tools"),
                                        qsTrId("Tool Approval"), qsTrId("Commands"),
                                        qsTrId("Watch Paths"), qsTrId("Heartbeat")]

    objectName: "agentEditorAdvancedArea"
    spacing: 0

    AdvancedDisclosureRow {
        objectName: "advancedDisclosureRow"
        Layout.fillWidth: true
        title: qsTrId("Advanced Settings")
        subtitle: qsTrId("Override tools and permissions")
        isExpanded: area.expanded
        onToggle: area.toggle()
    }

    ColumnLayout {
        id: groups
        objectName: "advancedGroups"
        visible: area.expanded
        opacity: area.expanded ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: VdMotion.reduceMotion ? 0 : 200
                easing.type: Easing.InOutQuad
            }
        }
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.topMargin: 14
        spacing: 20

        Repeater {
            model: area.groupTitles
            ColumnLayout {
                id: group
                required property int index
                required property string modelData
                objectName: "advancedGroup_" + index
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    visible: group.index > 0
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    implicitHeight: 1
                    color: Theme.vdBorderColor
                }
                Text {
                    objectName: "advancedGroupTitle"
                    text: group.modelData
                    textFormat: Text.PlainText
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                }
            }
        }
    }
}
