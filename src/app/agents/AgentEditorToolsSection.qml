import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The tool filter of a named agent: inherit the global tools, or its own
// allow or deny list typed as comma-separated names. Going back to inherit
// only hides the list: its text stays for the next list mode.
ColumnLayout {
    id: section

    property var viewModel: null

    // In the order of the view model's tools modes: inherit, allow, deny.
    readonly property var modeOptions: [
        { value: 0, title: qsTrId("Inherit all") },
        { value: 1, title: qsTrId("Allow list") },
        { value: 2, title: qsTrId("Deny list") }
    ]

    objectName: "advancedToolsSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Tools")
    }
    RowLayout {
        spacing: 8
        Text {
            text: qsTrId("Mode")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextPrimary
        }
        VdSegmentedControl {
            id: modePicker
            objectName: "toolsModePicker"
            options: section.modeOptions
            onActivated: value => section.viewModel.toolsMode = value
            PointerCursor {}
        }
        Binding {
            target: modePicker
            property: "selection"
            value: section.viewModel.toolsMode
        }
    }
    VdTextField {
        objectName: "toolsListField"
        visible: section.viewModel.toolsMode !== 0
        Layout.fillWidth: true
        variant: VdFieldChrome.Subtle
        placeholderText: "file_read, grep, glob, bash"
        text: section.viewModel.toolsList
        onTextChanged: if (section.viewModel.toolsList !== text) section.viewModel.toolsList = text
    }
}
