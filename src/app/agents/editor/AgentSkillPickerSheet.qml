import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The sheet in which the skills of the edited agent are switched on and
// off, straight in the editor's form (nothing is sent before Save). The
// search keeps the skills whose name or description holds the trimmed
// text, ignoring letter case. Every opening starts with an empty search.
// Closing it in any way runs `dismissed`; the toggles stay in the form.
VdSheet {
    id: sheet
    // What a screen reader calls the sheet: its title.
    accessibleName: qsTrId("Skills")

    property AgentEditorViewModel viewModel: null
    property string searchText: ""

    signal dismissed()

    readonly property int installedCount: viewModel ? viewModel.availableSkillCount : 0
    // The rows for the search: the view model filters them.
    readonly property SkillListModel filteredSkills: viewModel ? viewModel.filteredSkills : null
    readonly property int filteredCount: filteredSkills ? filteredSkills.count : 0
    Binding {
        target: sheet.viewModel
        property: "skillSearchText"
        value: sheet.searchText
        when: sheet.viewModel !== null
    }

    component Secondary: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        color: Theme.vdTextSecondary
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    // 560 high, less in a low window (12 from its top and bottom): the list
    // scrolls.
    height: Math.min(560, heightInWindow)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: searchText = ""
    onClosed: sheet.dismissed()
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.vdBorderColor
    }

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            text: qsTrId("Skills")
            textFormat: Text.PlainText
            font.family: VdFont.vdBody.family
            font.pixelSize: 17
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
        }
        Text {
            Layout.fillWidth: true
            text: qsTrId("Choose which skills this agent can use.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        Secondary {
            objectName: "skillPickerEmpty"
            visible: sheet.installedCount === 0
            text: qsTrId("No skills installed — install skills from the Skills page")
        }
        Rectangle {
            objectName: "skillPickerSearchRow"
            visible: sheet.installedCount > 0
            Layout.fillWidth: true
            implicitHeight: searchRow.implicitHeight + 16
            radius: 8
            color: Theme.vdSurfaceSecondary
            // The keyboard in the field shows as on every control.
            VdFocusRing {
                shown: skillSearch.activeFocus
                targetRadius: parent.radius
            }
            RowLayout {
                id: searchRow
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                VantorIcon {
                    name: "magnifyingglass"
                    size: 13
                    color: Theme.vdTextSecondary
                }
                VdTextField {
                    id: skillSearch
                    objectName: "skillPickerSearch"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Borderless
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 0
                    bottomPadding: 0
                    background: Item {}
                    placeholderTextColor: Theme.readableText(
                            Theme.faded(Theme.vdTextSecondary, 0.7), Theme.vdSurfaceSecondary)
                    placeholderText: qsTrId("Filter skills")
                    text: sheet.searchText
                    onTextChanged: if (sheet.searchText !== text) sheet.searchText = text
                }
                VdButton {
                    objectName: "skillPickerClear"
                    visible: sheet.searchText !== ""
                    variant: VdButton.Icon
                    iconName: "xmark.circle.fill"
                    Accessible.name: qsTrId("Clear")
                    onClicked: sheet.searchText = ""
                    PointerCursor {}
                }
            }
        }
        Secondary {
            objectName: "skillPickerNoMatch"
            visible: sheet.installedCount > 0 && sheet.filteredCount === 0
            text: qsTrId("No skills match “%1”").arg(sheet.searchText)
        }
        ListView {
            id: list
            objectName: "skillPickerList"
            visible: sheet.filteredCount > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.filteredSkills
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }
            delegate: Item {
                id: row
                required property string name
                required property string description
                required property bool isLast
                readonly property bool enabledForAgent: {
                    sheet.viewModel.attachedSkillNames
                    sheet.viewModel.disabledSkillNames
                    sheet.viewModel.isDefaultAgent
                    return sheet.viewModel.isSkillEnabled(name)
                }
                objectName: "skillRow_" + name
                width: list.width - 12
                implicitHeight: rowContent.implicitHeight + 16 + (row.isLast ? 0 : 1)
                height: implicitHeight
                RowLayout {
                    id: rowContent
                    x: 0
                    y: 8
                    width: parent.width
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "skillRowName"
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: VdFont.vdBody.family
                            font.pixelSize: 15
                            color: Theme.vdTextPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: row.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            font.family: VdFont.vdBody.family
                            font.pixelSize: 13
                            color: Theme.vdTextSecondary
                        }
                    }
                    VdSwitch {
                        objectName: "skillToggle"
                        // The row's skill is what the switch gives the agent.
                        Accessible.name: row.name
                        checked: row.enabledForAgent
                        onToggled: sheet.viewModel.setSkillEnabled(row.name, checked)
                        PointerCursor {}
                    }
                }
                Rectangle {
                    id: divider
                    objectName: "skillRowDivider"
                    visible: !row.isLast
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.vdBorderColor
                }
            }
        }
        Item {
            visible: !list.visible
            Layout.fillHeight: true
        }
        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "skillPickerDone"
                variant: VdButton.Tinted
                text: qsTrId("Done")
                onClicked: sheet.close()
                PointerCursor {}
            }
        }
    }
}
