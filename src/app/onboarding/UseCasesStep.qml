import QtQuick
import Vantor.Design
import Vantor.App

// Step 2: any number of use cases and free text, then Back or Done. A
// failed submission shows its message above the buttons; Done stays busy
// from the press until the screen goes.
Column {
    id: step

    property OnboardingViewModel viewModel: null
    property real columnSpacing: 12
    // Tighter vertical spacing and lower cards, for a window too low for
    // the step at full size.
    property bool compact: false
    readonly property real partSpacing: compact ? 8 : 12

    readonly property bool submitting: viewModel ? viewModel.isSubmitting : false
    readonly property string errorMessage: viewModel ? viewModel.errorMessage : ""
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

    spacing: compact ? 20 : 28

    function submit() {
        if (viewModel && !submitting)
            viewModel.submitAnswers()
    }

    // The keyboard on the step once it shows: its first card.
    function takeKeyboard() {
        if (cards.count > 0)
            cards.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
    }

    StepHeader {
        current: 2
    }

    OnboardingTitle {
        width: step.width
        title: qsTrId("你想让 Vantor 帮你做什么？")
        subtitle: qsTrId("可多选，之后也可以继续调整。")
    }

    Column {
        width: step.width
        spacing: step.partSpacing

        Grid {
            objectName: "useCaseGrid"
            columns: 2
            columnSpacing: step.columnSpacing
            rowSpacing: step.partSpacing

            Repeater {
                id: cards
                model: step.viewModel ? step.viewModel.useCaseChoices : null
                SelectionCard {
                    id: useCaseCard
                    // OnboardingChoiceListModel's roles.
                    required property string key
                    required label
                    required iconName
                    required isSelected
                    // As high as the highest card, so that a label on two
                    // lines keeps the rows even.
                    height: Math.max(implicitHeight, step.cardHeight)
                    labelPixelSize: step.labelPixelSize
                    objectName: "useCaseCard_" + key
                    width: step.cellWidth
                    compact: step.compact
                    onClicked: if (step.viewModel) step.viewModel.toggleUseCase(useCaseCard.key)
                }
            }
        }

        VdTextField {
            objectName: "useCasesCustomField"
            width: step.width
            height: 44
            variant: VdFieldChrome.Subtle
            placeholderText: qsTrId("还有想补充的？")
            text: step.viewModel ? step.viewModel.useCasesCustom : ""
            onTextEdited: if (step.viewModel) step.viewModel.useCasesCustom = text
            // Return sends the answers as Done does.
            Keys.onReturnPressed: step.submit()
            Keys.onEnterPressed: step.submit()
        }
    }

    Column {
        width: step.width
        spacing: 12

        Row {
            objectName: "onboardingErrorLine"
            visible: step.errorMessage !== ""
            width: step.width
            spacing: 6
            // A screen reader reads it as it shows.
            Accessible.role: Accessible.AlertMessage
            Accessible.name: step.errorMessage

            VantorIcon {
                id: errorIcon
                anchors.verticalCenter: parent.verticalCenter
                name: "exclamationmark.circle.fill"
                size: 14
                color: Theme.vdDestructive
            }
            Text {
                objectName: "onboardingErrorText"
                anchors.verticalCenter: parent.verticalCenter
                width: step.width - errorIcon.width - parent.spacing
                text: step.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Theme.vdDestructive
            }
        }

        Row {
            width: step.width
            spacing: 12

            OnboardingSecondaryButton {
                objectName: "useCasesBackButton"
                anchors.verticalCenter: parent.verticalCenter
                title: qsTrId("上一步")
                systemImage: "arrow.left"
                onClicked: if (step.viewModel) step.viewModel.stepNumber = 1
            }
            OnboardingPrimaryButton {
                objectName: "useCasesDoneButton"
                anchors.verticalCenter: parent.verticalCenter
                width: step.width - 112 - parent.spacing
                title: step.submitting ? qsTrId("提交中…") : qsTrId("完成")
                systemImage: step.submitting ? "" : "checkmark"
                isEnabled: true
                isBusy: step.submitting
                onClicked: step.submit()
            }
        }
    }
}
