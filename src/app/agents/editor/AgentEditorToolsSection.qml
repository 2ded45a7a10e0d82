import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The tool filter of a named agent: inherit the global tools, or its own
// allow or deny list typed as comma-separated names. Going back to inherit
// only hides the list: its text stays for the next list mode.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property int toolsMode: 0
        property string toolsList: ""
    }

    // In the order of the view model's tools modes: inherit, allow, deny.
    readonly property FixedOptionListModel modeOptions: FixedOptionListModel {
        values: ["0", "1", "2"]
        titles: [qsTrId("Inherit all"), qsTrId("Allow list"), qsTrId("Deny list")]
    }

    objectName: "advancedToolsSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Tools")
    }
    RowLayout {
        spacing: 8
        Text {
            id: modeLabel
            text: qsTrId("Mode")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextPrimary
        }
        VdSegmentedControl {
            id: modePicker
            objectName: "toolsModePicker"
            // Read by the label beside it.
            Accessible.name: modeLabel.text
            options: section.modeOptions
            onActivated: value => section.form.toolsMode = Number(value)
            PointerCursor {}
        }
        Binding {
            target: modePicker
            property: "selection"
            value: String(section.form.toolsMode)
        }
    }
    VdTextField {
        objectName: "toolsListField"
        visible: section.form.toolsMode !== 0
        Layout.fillWidth: true
        variant: VdFieldChrome.Subtle
        placeholderText: "file_read, grep, glob, bash"
        text: section.form.toolsList
        onTextChanged: if (section.form.toolsList !== text) section.form.toolsList = text
    }
}
