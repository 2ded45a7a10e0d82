import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A sample task card: "<done> of <total> completed" (as given), the
// assignees' avatars and the title. No bar, no fraction.
Rectangle {
    id: card

    // { id, title, assignees: [{ id, name }], completedCount, totalCount }
    property var task: ({})
    readonly property var assignees: task && task.assignees ? task.assignees : []

    implicitWidth: body.implicitWidth + 20
    implicitHeight: body.implicitHeight + 20
    radius: 8
    color: Theme.vdSurfaceSecondary

    ColumnLayout {
        id: body
        x: 10
        y: 10
        width: card.width - 20
        spacing: 6

        Text {
            objectName: "taskProgressText"
            text: SampleText.progress(card.task ? card.task.completedCount || 0 : 0,
                                      card.task ? card.task.totalCount || 0 : 0)
            font: VdFont.poppins(13)
            color: Theme.vdSuccess
        }
        Row {
            objectName: "taskAssignees"
            spacing: 4
            Repeater {
                model: card.assignees
                delegate: Avatar {
                    required property var modelData
                    objectName: "taskAssignee"
                    name: modelData.name
                    size: 20
                    color: Theme.vdAccent
                }
            }
        }
        Text {
            objectName: "taskTitle"
            Layout.fillWidth: true
            text: card.task ? card.task.title || "" : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(15)
            color: Theme.vdTextPrimary
        }
    }
}
