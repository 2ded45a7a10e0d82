import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A named agent's own slash commands: one row per command with its name and
// prompt template, Add, and a remove button per row. Rows are known by the
// command's id; a removal runs once the click has been handled and takes the
// entry of that id, wherever it stands by then. Names are kept as typed.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property var commands: null
    }

    objectName: "advancedCommandsSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Commands")
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: section.form.commands
            RowLayout {
                id: row
                // AgentCommandListModel's roles.
                required property string entryID
                required property string name
                required property string content
                objectName: "commandRow"
                Layout.fillWidth: true
                spacing: 8
                VdTextField {
                    objectName: "commandName"
                    Layout.preferredWidth: 120
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("name")
                    text: row.name
                    onTextChanged: section.form.setCommandName(row.entryID, text)
                }
                VdTextField {
                    objectName: "commandContent"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("prompt template")
                    text: row.content
                    onTextChanged: section.form.setCommandContent(row.entryID, text)
                }
                VdButton {
                    objectName: "commandRemove"
                    variant: VdButton.Icon
                    iconName: "xmark.circle.fill"
                    Accessible.name: qsTrId("Remove")
                    onClicked: {
                        const model = section.viewModel
                        const id = row.entryID
                        Qt.callLater(function () { model.removeCommand(id) })
                    }
                    PointerCursor {}
                }
            }
        }
        VdButton {
            objectName: "addCommand"
            variant: VdButton.Tinted
            iconName: "plus"
            text: qsTrId("Add Command")
            onClicked: section.form.addCommand()
            PointerCursor {}
        }
    }
    AgentEditorHint {
        text: qsTrId("Agent-scoped slash commands. Name becomes /name in chat.")
    }
}
