import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The body of the editor's "Skills" section: the agent's skills as chips in
// the installed order (the default agent's are on unless switched off, a
// named agent's only once attached) with "Select Skills…" at the trailing
// edge; "No skills selected" beside the button when none is on; only
// "No skills installed — …" when nothing is installed.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property int availableSkillCount: 0
        property var attachedSkillNames: []
        property var disabledSkillNames: []
        property bool isDefaultAgent: false
        function shownSkills() { return [] }
    }
    // "Select Skills…" was pressed.
    signal pickerRequested()

    readonly property int installedCount: form.availableSkillCount
    readonly property var shown: {
        form.availableSkillCount
        form.attachedSkillNames
        form.disabledSkillNames
        form.isDefaultAgent
        return form.shownSkills()
    }

    component BodyText: Text {
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextSecondary
    }
    component SelectButton: VdButton {
        objectName: "selectSkills"
        variant: VdButton.Tinted
        text: qsTrId("Select Skills…")
        onClicked: section.pickerRequested()
        PointerCursor {}
    }

    objectName: "agentEditorSkillsBody"
    spacing: 10

    BodyText {
        objectName: "noSkillsInstalled"
        visible: section.installedCount === 0
        Layout.fillWidth: true
        text: qsTrId("No skills installed — install skills from the Skills page")
    }
    RowLayout {
        visible: section.installedCount > 0 && section.shown.length === 0
        Layout.fillWidth: true
        BodyText {
            objectName: "noSkillsSelected"
            text: qsTrId("No skills selected")
        }
        Item {
            Layout.fillWidth: true
        }
        SelectButton {}
    }
    AgentSkillsFlow {
        objectName: "skillChips"
        visible: section.shown.length > 0
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: section.shown
            Rectangle {
                required property var modelData
                objectName: "skillChip"
                readonly property string name: modelData.name
                implicitWidth: chipText.implicitWidth + 16
                implicitHeight: chipText.implicitHeight + 8
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: Theme.faded(Theme.vdSurface, 0.8)
                border.width: 0.5
                border.color: Theme.vdBorderColor
                Text {
                    id: chipText
                    objectName: "skillChipText"
                    anchors.centerIn: parent
                    text: parent.name
                    textFormat: Text.PlainText
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 12
                    color: Theme.vdTextPrimary
                }
            }
        }
    }
    RowLayout {
        visible: section.shown.length > 0
        Layout.fillWidth: true
        Item {
            Layout.fillWidth: true
        }
        SelectButton {}
    }
}
