import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// The sheet in which the chat screen shares its session as a public link.
// It starts the share when shown, follows its progress, shows the link with
// copy and open actions, lets the user revoke it after a confirmation, and
// shows failures with Retry or a way to the settings. Everything it shows is
// read from the model's state. Cancel calls a share on its way off; closing
// the sheet any other way lets it finish (the chat model then tells of it).
Rectangle {
    id: sheet

    // Made by the chat screen for this opening.
    property SessionShareViewModel viewModel: null
    property ToastManager toast: null

    signal dismissed()

    readonly property string stateKind: viewModel ? viewModel.stateKind : "loading"

    // The footer's default action (Return) in the current state, if any.
    function defaultAction() {
        if (!viewModel)
            return
        switch (stateKind) {
        case "success":
            viewModel.copyLink()
            break
        case "failure":
            if (viewModel.offersSettings)
                goToSettings()
            else if (viewModel.offersRetry)
                viewModel.retry()
            break
        case "retracted":
            sheet.dismissed()
            break
        }
    }
    function goToSettings() {
        viewModel.openSettings()
        sheet.dismissed()
    }

    // The keyboard on the state's button, its default action's first (Copy
    // Link, Retry, Close), else the one that can be pressed (Cancel while
    // the share starts), not on the sheet itself: a screen reader says where
    // it is, and Return presses it. Escape reaches the sheet from there.
    function takeKeyboard() {
        if (confirmation.visible)
            return
        // A control of the sheet that has it keeps it (Revoke, given it back
        // as its question closes unanswered).
        const now = sheet.Window.activeFocusItem
        if (now && now !== sheet && now.visible && now.enabled && now.activeFocusOnTab) {
            for (let at = now; at; at = at.parent) {
                if (at === sheet)
                    return
            }
        }
        const buttons = [copyButton, settingsButton, retryButton, doneButton, closeButton,
                         cancelButton]
        for (const button of buttons) {
            if (button.visible && button.enabled) {
                button.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        sheet.forceActiveFocus()
    }
    onStateKindChanged: Qt.callLater(sheet.takeKeyboard)

    implicitWidth: 520
    implicitHeight: layout.implicitHeight
    color: Theme.vdSurface
    focus: true

    Component.onCompleted: {
        if (viewModel)
            viewModel.sheetShown(sheet.toast)
        Qt.callLater(sheet.takeKeyboard)
    }
    Component.onDestruction: {
        if (viewModel)
            viewModel.sheetHidden()
    }

    // Escape is the keyboard's Cancel, as in every dialog: while the share
    // is prepared it calls the share off as Cancel does (nothing published,
    // no link copied, no notice), and it closes the sheet wherever Close
    // does (the link ready, a failure, the link revoked). While a link is
    // revoked the sheet cannot be closed, by Escape neither.
    function cancelAction() {
        switch (stateKind) {
        case "loading":
            sheet.cancelShare()
            break
        case "success":
        case "failure":
        case "retracted":
            sheet.dismissed()
            break
        }
    }
    function cancelShare() {
        // Calls the share off; closing alone would let it finish.
        if (sheet.viewModel)
            sheet.viewModel.cancel()
        sheet.dismissed()
    }
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        sheet.cancelAction()
    }
    Keys.onReturnPressed: (event) => {
        event.accepted = true
        sheet.defaultAction()
    }
    Keys.onEnterPressed: (event) => {
        event.accepted = true
        sheet.defaultAction()
    }

    ColumnLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        // Header: the state's symbol and title.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            spacing: 10
            VantorIcon {
                objectName: "sessionShareIcon"
                name: sheet.viewModel ? sheet.viewModel.stateIcon : "arrow.up.circle"
                size: 16
                color: Theme.vdAccent
            }
            Text {
                objectName: "sessionShareTitle"
                Layout.fillWidth: true
                text: sheet.viewModel ? sheet.viewModel.stateTitle : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }

        // Content by state.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(120, content.implicitHeight + 32)
            ColumnLayout {
                id: content
                x: 24
                y: 16
                width: parent.width - 48

                // loading: the phase and its progress.
                ColumnLayout {
                    visible: sheet.stateKind === "loading"
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        objectName: "sessionSharePhase"
                        Layout.fillWidth: true
                        text: sheet.viewModel ? sheet.viewModel.phaseLine : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: VdFont.vdBody
                        color: Theme.vdTextSecondary
                    }
                    Rectangle {
                        objectName: "sessionShareProgress"
                        readonly property real value: sheet.viewModel ? sheet.viewModel.progress : 0.1
                        Layout.fillWidth: true
                        implicitHeight: 4
                        radius: 2
                        color: Theme.faded(Theme.vdAccent, 0.18)
                        Rectangle {
                            width: parent.width * parent.value
                            height: parent.height
                            radius: parent.radius
                            color: Theme.vdAccent
                            Behavior on width { NumberAnimation { duration: 200 } }
                        }
                    }
                }

                // success: the link and the sanitized note.
                ColumnLayout {
                    visible: sheet.stateKind === "success"
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: linkText.implicitHeight + 16
                        radius: 6
                        color: Theme.faded(Theme.vdTextPrimary, 0.05)
                        TextEdit {
                            id: linkText
                            objectName: "sessionShareLink"
                            x: 10
                            y: 8
                            width: parent.width - 20
                            height: Math.min(implicitHeight, 2 * fontMetrics.lineSpacing + 1)
                            clip: true
                            text: sheet.viewModel ? sheet.viewModel.url : ""
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            font.family: "monospace"
                            font.pixelSize: 13
                            color: Theme.vdTextPrimary
                            selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                            selectedTextColor: Theme.vdTextPrimary
                            FontMetrics {
                                id: fontMetrics
                                font: linkText.font
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        VantorIcon {
                            name: "shield.lefthalf.filled"
                            size: 11
                            color: Theme.vdTextSecondary
                        }
                        Text {
                            objectName: "sessionShareSanitizedNote"
                            Layout.fillWidth: true
                            text: qsTrId("Session.Share.Sheet.Body.SanitizedNote")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: VdFont.poppins(13)
                            color: Theme.vdTextSecondary
                        }
                    }
                }

                // failure: what went wrong.
                Text {
                    objectName: "sessionShareError"
                    visible: sheet.stateKind === "failure"
                    Layout.fillWidth: true
                    text: sheet.viewModel ? sheet.viewModel.errorMessage : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.vdBody
                    color: Theme.vdTextPrimary
                }

                // retracting: a spinner and its line.
                RowLayout {
                    visible: sheet.stateKind === "retracting"
                    spacing: 10
                    BusyIndicator {
                        implicitWidth: 16
                        implicitHeight: 16
                        running: parent.visible
                    }
                    Text {
                        text: qsTrId("Session.Share.Sheet.Title.Retracting")
                        textFormat: Text.PlainText
                        font: VdFont.vdBody
                        color: Theme.vdTextSecondary
                    }
                }

                // retracted.
                Text {
                    objectName: "sessionShareRetractedBody"
                    visible: sheet.stateKind === "retracted"
                    Layout.fillWidth: true
                    text: qsTrId("Session.Share.Retract.Confirm.Body")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.vdBody
                    color: Theme.vdTextSecondary
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }

        // Footer: the state's buttons at the right edge.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                id: cancelButton
                objectName: "sessionShareCancel"
                visible: sheet.stateKind === "loading" || sheet.stateKind === "retracting"
                enabled: sheet.stateKind === "loading"
                variant: VdButton.Ghost
                text: qsTrId("Session.Share.Action.Cancel")
                onClicked: sheet.cancelShare()
            }
            VdButton {
                id: closeButton
                objectName: "sessionShareClose"
                visible: sheet.stateKind === "success" || sheet.stateKind === "failure"
                variant: VdButton.Ghost
                text: qsTrId("Session.Share.Action.Close")
                onClicked: sheet.dismissed()
            }
            VdButton {
                objectName: "sessionShareRevoke"
                visible: sheet.stateKind === "success"
                variant: VdButton.Destructive
                text: qsTrId("Session.Share.Action.Revoke")
                onClicked: sheet.viewModel.askToRetract()
            }
            VdButton {
                objectName: "sessionShareOpen"
                visible: sheet.stateKind === "success"
                variant: VdButton.Secondary
                text: qsTrId("Session.Share.Action.OpenInBrowser")
                onClicked: sheet.viewModel.openInBrowser()
            }
            VdButton {
                id: copyButton
                objectName: "sessionShareCopy"
                visible: sheet.stateKind === "success"
                variant: VdButton.Primary
                text: qsTrId("Session.Share.Action.Copy")
                onClicked: sheet.viewModel.copyLink()
            }
            VdButton {
                id: settingsButton
                objectName: "sessionShareSettings"
                visible: sheet.stateKind === "failure" && sheet.viewModel !== null
                         && sheet.viewModel.offersSettings
                variant: VdButton.Primary
                text: qsTrId("Session.Share.Action.GoToSettings")
                onClicked: sheet.goToSettings()
            }
            VdButton {
                id: retryButton
                objectName: "sessionShareRetry"
                visible: sheet.stateKind === "failure" && sheet.viewModel !== null
                         && sheet.viewModel.offersRetry
                variant: VdButton.Primary
                text: qsTrId("Session.Share.Action.Retry")
                onClicked: sheet.viewModel.retry()
            }
            VdButton {
                id: doneButton
                objectName: "sessionShareDone"
                visible: sheet.stateKind === "retracted"
                variant: VdButton.Primary
                text: qsTrId("Session.Share.Action.Close")
                onClicked: sheet.dismissed()
            }
        }
    }

    // The revoke confirmation, over the sheet while the model asks for it.
    VdSheet {
        id: confirmation
        objectName: "sessionShareConfirmation"
        accessibleName: qsTrId("Session.Share.Retract.Confirm.Title")
        anchors.centerIn: parent
        modal: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        visible: sheet.viewModel !== null && sheet.viewModel.pendingRetractConfirm
        onClosed: {
            if (sheet.viewModel)
                sheet.viewModel.pendingRetractConfirm = false
            // Back to Revoke when it still shows, else to the state's
            // button (Close once the link is revoked).
            Qt.callLater(sheet.takeKeyboard)
        }
        background: Rectangle {
            color: Theme.vdSurface
            radius: 12
            border.color: Theme.vdBorderColor
        }
        contentItem: RetractConfirmSheet {
            onCancelled: sheet.viewModel.pendingRetractConfirm = false
            onConfirmed: {
                // The sheet keeps the keyboard while the link is revoked, not
                // Revoke, which goes: its Close takes it once it is.
                sheet.forceActiveFocus()
                sheet.viewModel.confirmRetract()
            }
        }
    }
}
