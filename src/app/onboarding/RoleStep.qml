import QtQuick
import Vantor.Design
import Vantor.App

// Step 1: one role. The regular roles fill a two-column grid, "other" sits
// under it at full width and, while chosen, opens a description field that
// slides in from above. Next stays dimmed until the answer is complete.
Column {
    id: step

    property OnboardingViewModel viewModel: null
    // The grid: two equal columns this far apart.
    property real columnSpacing: 12
    // Tighter vertical spacing and lower cards, for a window too low for
    // the step at full size.
    property bool compact: false
    readonly property real partSpacing: compact ? 8 : 12

    readonly property string selectedRole: viewModel ? viewModel.selectedRole : ""
    readonly property real cellWidth: Math.max(10, (width - columnSpacing) / 2)
    // The size every label of the grid fits in on one line (those that fit
    // on none take two lines and their own size).
    readonly property real labelPixelSize: {
        let size = 15
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (card && card.labelFitsOneLine)
                size = Math.min(size, card.fittingPixelSize)
        }
        return size
    }
    readonly property real cardHeight: {
        let highest = 0
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i)
            if (card)
                highest = Math.max(highest, card.implicitHeight)
        }
        return highest
    }
    readonly property int fade: VdMotion.duration(180)

    spacing: compact ? 20 : 28

    function goOn() {
        if (viewModel && viewModel.canContinueFromRole)
            viewModel.stepNumber = 2
    }

    // The keyboard on the step once it shows: the chosen card, else the
    // first.
    function takeKeyboard() {
        let card = selectedRole === "other" ? otherCard : null
        for (let i = 0; i < cards.count && !card; ++i) {
            if (cards.itemAt(i).isSelected)
                card = cards.itemAt(i)
        }
        if (!card)
            card = cards.count > 0 ? cards.itemAt(0) : otherCard
        card.forceActiveFocus(Qt.TabFocusReason)
    }

    StepHeader {
        current: 1
    }

    OnboardingTitle {
        width: step.width
        title: qsTrId("你的岗位是？")
        subtitle: qsTrId("帮助我们推荐最合适的功能和默认工作流。")
    }

    Column {
        width: step.width
        spacing: step.partSpacing

        Grid {
            objectName: "roleGrid"
            columns: 2
            columnSpacing: step.columnSpacing
            rowSpacing: step.partSpacing

            Repeater {
                id: cards
                model: step.viewModel ? step.viewModel.roleChoices : null
                SelectionCard {
                    id: roleCard
                    // OnboardingChoiceListModel's roles.
                    required property string key
                    required label
                    required iconName
                    required isSelected
                    // As high as the highest card, so that a label on two
                    // lines keeps the rows even.
                    height: Math.max(implicitHeight, step.cardHeight)
                    labelPixelSize: step.labelPixelSize
                    objectName: "roleCard_" + key
                    accessibleRole: Accessible.RadioButton
                    width: step.cellWidth
                    compact: step.compact
                    onClicked: if (step.viewModel) step.viewModel.chooseRole(roleCard.key)
                }
            }
        }

        SelectionCard {
            id: otherCard
            objectName: "roleCard_other"
            accessibleRole: Accessible.RadioButton
            visible: label !== ""
            width: step.width
            compact: step.compact
            labelPixelSize: step.labelPixelSize
            label: step.viewModel ? step.viewModel.otherRoleLabel : ""
            iconName: step.viewModel ? step.viewModel.otherRoleIcon : ""
            isSelected: step.selectedRole === "other"
            onClicked: if (step.viewModel) step.viewModel.chooseRole("other")
        }

        // The description of "other": it moves in from its top edge and
        // fades, and leaves the same way.
        Item {
            id: customSlot
            readonly property bool shown: step.selectedRole === "other"
            width: step.width
            height: shown ? 44 : 0
            // Not clipped: the field's outline and focus glow reach past
            // its edges; it is transparent until it has moved in.
            visible: height > 0.5
            Behavior on height {
                NumberAnimation {
                    duration: step.fade
                    easing.type: Easing.OutQuad
                }
            }

            VdTextField {
                id: roleField
                objectName: "roleCustomField"
                width: parent.width
                height: 44
                y: customSlot.shown ? 0 : -16
                opacity: customSlot.shown ? 1 : 0
                variant: VdFieldChrome.Subtle
                placeholderText: qsTrId("请描述你的岗位…")
                text: step.viewModel ? step.viewModel.roleCustom : ""
                onTextEdited: if (step.viewModel) step.viewModel.roleCustom = text
                // Return goes on as Next does, once the role is described.
                Keys.onReturnPressed: step.goOn()
                Keys.onEnterPressed: step.goOn()
                Behavior on y {
                    NumberAnimation {
                        duration: step.fade
                        easing.type: Easing.OutQuad
                    }
                }
                Behavior on opacity {
                    NumberAnimation {
                        duration: step.fade
                        easing.type: Easing.OutQuad
                    }
                }
            }
        }
    }

    OnboardingPrimaryButton {
        objectName: "roleNextButton"
        width: step.width
        title: qsTrId("下一步")
        systemImage: "arrow.right"
        isEnabled: step.viewModel ? step.viewModel.canContinueFromRole : false
        onClicked: step.goOn()
    }
}
