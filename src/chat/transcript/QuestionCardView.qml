pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The card with which the user answers an agent's questions: one block per
// question with its options (one or several may be chosen) and, where the
// question allows it, a free answer under "Other…". "Confirm choice" hands
// the answers to `questionAction`; then, and whenever `resolvedCheck`
// reports the request answered, the card folds into "Response sent". Both
// are handed down by the view that hosts the card; the rules live in
// QuestionCardModel. Give it a width of at most 560.
Rectangle {
    id: card

    // The request ("requestID", "questions").
    property var info: ({})
    property QuestionAction questionAction: null
    property QuestionResolvedCheck resolvedCheck: null
    readonly property QuestionCardModel model: cardModel

    // Answers confirmed from the keyboard: the form that had it goes away,
    // and the host hands it on.
    signal keyboardReturned()

    readonly property color lineColor: Theme.faded(Theme.vdBorderColor, 0.72)

    QuestionCardModel {
        id: cardModel
        info: card.info
        questionAction: card.questionAction
        resolvedCheck: card.resolvedCheck
    }

    // A card that asks is read out as it comes (its headers and questions),
    // the keyboard left where it is.
    VdAnnouncer {
        id: announcer
        objectName: "questionAnnouncer"
        // Answered, what it told is settled: its notice no longer shows.
        visible: !cardModel.showsConfirmation
    }
    Component.onCompleted: {
        const questions = card.info.questions
        if (cardModel.showsConfirmation || !Array.isArray(questions))
            return
        announcer.announce(questions.map(each => [each.header, each.question]
                                         .filter(part => part).join(" ")).join(" "))
    }

    implicitWidth: 560
    implicitHeight: cardModel.showsConfirmation ? confirmation.implicitHeight : form.implicitHeight
    radius: 9
    clip: true
    // The surface lifted by white: faintly in the dark, more in the light.
    color: Theme.dark ? Qt.tint(Theme.vdSurface, Qt.rgba(1, 1, 1, 0.10))
                      : Qt.tint(Theme.vdSurface, Qt.rgba(1, 1, 1, 0.48))
    border.width: 0.5
    border.color: card.lineColor

    component CheckMark: VantorIcon {
        property bool on: false
        name: "checkmark"
        size: 12
        color: Theme.vdAccent
        opacity: on ? 1 : 0
        Layout.preferredWidth: 15
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 0.5
        color: card.lineColor
    }

    // "Response sent".
    RowLayout {
        id: confirmation
        objectName: "questionResponseSent"
        visible: cardModel.showsConfirmation
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 6
        Item {
            implicitWidth: 6
        }
        VantorIcon {
            name: "checkmark"
            size: 12
            color: Theme.vdSuccess
            Layout.topMargin: 11
            Layout.bottomMargin: 11
        }
        Text {
            text: qsTrId("Response sent")
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
            Layout.fillWidth: true
        }
    }

    // The questions, then "Confirm choice".
    ColumnLayout {
        id: form
        objectName: "questionForm"
        visible: !cardModel.showsConfirmation
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        Repeater {
            model: cardModel.questions

            ColumnLayout {
                id: block
                objectName: "questionBlock"
                // QuestionListModel's roles.
                required property string questionID
                required property string header
                required property string question
                required property bool allowOther
                required property bool multiSelect
                required property QuestionOptionListModel options
                required property int index
                Layout.fillWidth: true
                spacing: 0

                Divider {
                    visible: block.index > 0
                    Layout.topMargin: 9
                }

                // The caption and the question.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 11
                    Layout.bottomMargin: 8
                    spacing: 4
                    visible: block.header !== "" || block.question !== ""
                    Text {
                        objectName: "questionHeader"
                        visible: text !== ""
                        text: block.header
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    TextEdit {
                        objectName: "questionText"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: block.question
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: Theme.vdTextPrimary
                        wrapMode: TextEdit.Wrap
                        readOnly: true
                        selectByMouse: true
                        selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                        selectedTextColor: Theme.vdTextPrimary
                    }
                }

                // The options and "Other…", in one rounded box.
                Rectangle {
                    objectName: "questionOptions"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.topMargin: block.header === "" && block.question === "" ? 11 : 0
                    visible: optionRepeater.count > 0 || block.allowOther
                    implicitHeight: optionColumn.implicitHeight
                    radius: 7
                    clip: true
                    color: Theme.vdSurface
                    border.width: 0.5
                    border.color: card.lineColor

                    ColumnLayout {
                        id: optionColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 0

                        Repeater {
                            id: optionRepeater
                            model: block.options

                            ColumnLayout {
                                id: entry
                                // QuestionOptionListModel's roles.
                                required property string label
                                required property string description
                                required property string preview
                                required property bool recommended
                                required property int index
                                readonly property bool chosen: cardModel.revision >= 0
                                                               && cardModel.isSelected(block.questionID, label)
                                property bool previewOpen: false
                                Layout.fillWidth: true
                                spacing: 0

                                AbstractButton {
                                    id: optionButton
                                    objectName: "questionOption"
                                    readonly property string label: entry.label
                                    readonly property bool chosen: entry.chosen
                                    // Read as the choice it is: one of several or any of
                                    // several, checked while chosen.
                                    readonly property int accessibleRole: block.multiSelect ? Accessible.CheckBox
                                                                                            : Accessible.RadioButton
                                    readonly property bool accessibleChecked: chosen
                                    Accessible.name: entry.label
                                    Accessible.description: entry.description
                                    Accessible.checked: chosen
                                    Layout.fillWidth: true
                                    hoverEnabled: true
                                    leftPadding: 10
                                    rightPadding: 10
                                    topPadding: 8
                                    bottomPadding: 8
                                    onClicked: cardModel.toggleOption(block.questionID, entry.label)
                                    background: Rectangle {
                                        color: entry.chosen ? Theme.faded(Theme.vdAccent, 0.08)
                                                            : optionButton.hovered ? Theme.faded(Theme.vdTextPrimary, 0.03)
                                                                                   : "transparent"
                                    }
                                    contentItem: RowLayout {
                                        spacing: 8
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            RowLayout {
                                                Layout.fillWidth: true
                                                spacing: 6
                                                Text {
                                                    Layout.fillWidth: !recommended.visible
                                                    text: entry.label
                                                    font.pixelSize: 13
                                                    color: Theme.vdTextPrimary
                                                    wrapMode: Text.Wrap
                                                }
                                                Text {
                                                    id: recommended
                                                    objectName: "questionRecommended"
                                                    Layout.fillWidth: true
                                                    visible: entry.recommended
                                                    text: qsTrId("· %@").arg(qsTrId("Recommended"))
                                                    font.pixelSize: 10
                                                    font.weight: Font.DemiBold
                                                    color: Theme.vdTextSecondary
                                                }
                                            }
                                            Text {
                                                Layout.fillWidth: true
                                                visible: text !== ""
                                                text: entry.description
                                                font.pixelSize: 12
                                                color: Theme.vdTextSecondary
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                        CheckMark {
                                            on: entry.chosen
                                        }
                                    }
                                    PointerCursor {}
                                }

                                // An option's preview, folded at first.
                                ColumnLayout {
                                    objectName: "questionPreview"
                                    Layout.fillWidth: true
                                    Layout.leftMargin: 10
                                    Layout.rightMargin: 10
                                    Layout.bottomMargin: 8
                                    visible: entry.preview !== ""
                                    spacing: 5
                                    AbstractButton {
                                        id: previewToggle
                                        padding: 0
                                        hoverEnabled: true
                                        onClicked: entry.previewOpen = !entry.previewOpen
                                        background: null
                                        contentItem: Row {
                                            spacing: 4
                                            VantorIcon {
                                                anchors.verticalCenter: parent.verticalCenter
                                                name: entry.previewOpen ? "chevron.down" : "chevron.right"
                                                size: 10
                                                color: Theme.vdTextSecondary
                                            }
                                            Text {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: qsTrId("Preview")
                                                font.pixelSize: 12
                                                color: previewToggle.hovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
                                            }
                                        }
                                        PointerCursor {}
                                    }
                                    TextEdit {
                                        Layout.fillWidth: true
                                        visible: entry.previewOpen
                                        text: entry.preview
                                        font.family: "monospace"
                                        font.pixelSize: 11
                                        color: Theme.vdTextSecondary
                                        wrapMode: TextEdit.WrapAnywhere
                                        readOnly: true
                                        selectByMouse: true
                                        selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                                        selectedTextColor: Theme.vdTextPrimary
                                    }
                                }

                                Divider {
                                    visible: entry.index < optionRepeater.count - 1 || block.allowOther
                                }
                            }
                        }

                        // "Other…" and, when switched on, the free answer.
                        ColumnLayout {
                            id: other
                            readonly property bool active: cardModel.revision >= 0
                                                           && cardModel.isOtherActive(block.questionID)
                            Layout.fillWidth: true
                            visible: block.allowOther
                            spacing: 4

                            AbstractButton {
                                id: otherButton
                                objectName: "questionOther"
                                readonly property bool chosen: other.active
                                readonly property int accessibleRole: block.multiSelect ? Accessible.CheckBox
                                                                                        : Accessible.RadioButton
                                readonly property bool accessibleChecked: chosen
                                Accessible.name: qsTrId("Other…")
                                Accessible.checked: chosen
                                Layout.fillWidth: true
                                hoverEnabled: true
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 8
                                bottomPadding: 8
                                onClicked: {
                                    cardModel.toggleOther(block.questionID)
                                    if (other.active)
                                        otherField.forceActiveFocus()
                                }
                                background: Rectangle {
                                    color: other.active ? Theme.faded(Theme.vdAccent, 0.08)
                                                        : otherButton.hovered ? Theme.faded(Theme.vdTextPrimary, 0.03)
                                                                              : "transparent"
                                }
                                contentItem: RowLayout {
                                    spacing: 8
                                    Text {
                                        Layout.fillWidth: true
                                        text: qsTrId("Other…")
                                        font.pixelSize: 13
                                        color: Theme.vdTextPrimary
                                    }
                                    CheckMark {
                                        on: other.active
                                    }
                                }
                                PointerCursor {}
                            }

                            VdTextField {
                                id: otherField
                                objectName: "questionOtherField"
                                Layout.fillWidth: true
                                Layout.leftMargin: 10
                                Layout.rightMargin: 10
                                Layout.bottomMargin: 8
                                visible: other.active
                                variant: VdFieldChrome.Subtle
                                font.pixelSize: 13
                                placeholderText: qsTrId("Type your answer")
                                // Kept in the model, so it comes back when
                                // "Other…" is switched on again.
                                text: cardModel.revision >= 0 ? cardModel.otherText(block.questionID) : ""
                                onTextEdited: cardModel.setOtherText(block.questionID, text)
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 9
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.bottomMargin: 8
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "questionConfirm"
                variant: VdButton.Primary
                text: qsTrId("Confirm choice")
                enabled: cardModel.canSubmit && !cardModel.isSubmitting
                onClicked: {
                    let hadKeyboard = false
                    for (let at = card.Window.activeFocusItem; at && !hadKeyboard; at = at.parent)
                        hadKeyboard = at === form
                    cardModel.submit()
                    if (hadKeyboard)
                        card.keyboardReturned()
                }
            }
        }
    }
}
