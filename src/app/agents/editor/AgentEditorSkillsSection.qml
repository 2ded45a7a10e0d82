import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The body of the editor's "Skills" section: the agent's skills as chips in
// the installed order (the default agent's are on unless switched off, a
// named agent's only once attached) with "Select Skills…" at the trailing
// edge under them; "No skills selected" beside the button when none is on; only
// "No skills installed — …" when nothing is installed.
ColumnLayout {
    id: section

    // None shows no skills installed.
    property AgentEditorViewModel viewModel: null
    // "Select Skills…" was pressed.
    signal pickerRequested()

    readonly property int installedCount: viewModel ? viewModel.availableSkillCount : 0
    readonly property int shownCount: viewModel ? viewModel.shownSkills.count : 0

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
    AgentSkillsFlow {
        objectName: "skillChips"
        visible: section.shownCount > 0
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: section.viewModel ? section.viewModel.shownSkills : null
            Rectangle {
                required property string name
                objectName: "skillChip"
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
    // One button, beside "No skills selected" or under the chips: the
    // keyboard that opened the picker comes back to it however the choice
    // changed what shows.
    RowLayout {
        visible: section.installedCount > 0
        Layout.fillWidth: true
        BodyText {
            objectName: "noSkillsSelected"
            visible: section.shownCount === 0
            text: qsTrId("No skills selected")
        }
        Item {
            Layout.fillWidth: true
        }
        SelectButton {}
    }
}
