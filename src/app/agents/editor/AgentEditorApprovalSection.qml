import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Whether a named agent asks before it runs a tool: the global setting,
// always approve, or always ask.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property int approvalMode: 0
    }

    // In the order of the view model's approval modes.
    readonly property FixedOptionListModel modeOptions: FixedOptionListModel {
        values: ["0", "1", "2"]
        titles: [qsTrId("Inherit"), qsTrId("Always approve"), qsTrId("Always ask")]
    }

    objectName: "advancedApprovalSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Tool Approval")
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
            objectName: "approvalModePicker"
            // Read by the label beside it.
            Accessible.name: modeLabel.text
            options: section.modeOptions
            onActivated: value => section.form.approvalMode = Number(value)
            PointerCursor {}
        }
        Binding {
            target: modePicker
            property: "selection"
            value: String(section.form.approvalMode)
        }
    }
    AgentEditorHint {
        text: qsTrId("Inherit uses global setting. Override controls whether this agent asks before running tools.")
    }
}
