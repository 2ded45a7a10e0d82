import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.ComputerUse

// The user's decision on one consequential action: what exactly is about to
// happen, Deny, and a confirm button named after the action. `sheet` holds
// nothing of its own; its confirmation view model does. Nothing holds the
// keyboard when the window comes up and no key confirms by itself, so typing
// meant for another window never decides anything here; Tab reaches the two
// buttons, which Space then presses.
Rectangle {
    id: root
    width: 480
    implicitHeight: column.implicitHeight + 18 + buttons.implicitHeight + 48
    color: Theme.vdSurface

    property ComputerUseRiskSheetState sheet: null
    // Close pressed on a confirmation with nothing left to decide.
    signal closeRequested()
    readonly property string status: sheet ? sheet.status : "invalidated"
    // Nothing is left to decide: the window offers only Close.
    readonly property bool closes: sheet !== null && sheet.dismissible
    readonly property bool showsCard: sheet !== null && sheet.hasPresentation
                                      && (status === "ready" || status === "submitting"
                                          || status === "allowed" || status === "denied")

    ColumnLayout {
        id: column
        objectName: "sheetContent"
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            VantorIcon {
                Layout.alignment: Qt.AlignTop
                name: "exclamationmark.shield.fill"
                size: 24
                color: Theme.vdWarning
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "sheetTitle"
                    Layout.fillWidth: true
                    text: qsTrId("Confirm consequential action")
                    font: VdFont.vdHeadline
                    color: Theme.vdTextPrimary
                    wrapMode: Text.Wrap
                }
                // Said while the agent waits; an expired confirmation tells
                // instead that the action was not performed.
                Text {
                    objectName: "sheetWaitLine"
                    Layout.fillWidth: true
                    visible: root.status !== "expired" && root.status !== "invalidated"
                             && root.status !== "allowed" && root.status !== "denied"
                    text: qsTrId("Vantor is paused at the final action until you decide.")
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 12
                    color: Theme.vdTextSecondary
                    wrapMode: Text.Wrap
                }
            }
        }

        RowLayout {
            objectName: "loadingRow"
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            visible: root.status === "idle" || root.status === "loading"
            spacing: 10
            BusyIndicator {
                implicitWidth: 16
                implicitHeight: 16
                running: parent.visible
            }
            Text {
                objectName: "loadingText"
                Layout.fillWidth: true
                text: qsTrId("Loading exact action details…")
                font: VdFont.vdBody
                color: Theme.vdTextSecondary
            }
        }

        Rectangle {
            objectName: "presentationCard"
            Layout.fillWidth: true
            visible: root.showsCard
            implicitHeight: cardColumn.implicitHeight + 28
            radius: 10
            color: Theme.vdSurfaceSecondary
            ColumnLayout {
                id: cardColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 10
                DetailRow {
                    objectName: "appRow"
                    label: qsTrId("App")
                    value: root.sheet ? root.sheet.appName : ""
                }
                DetailRow {
                    objectName: "actionRow"
                    label: qsTrId("Action")
                    value: root.sheet ? root.sheet.actionSummary : ""
                }
            }
        }

        StatusLine {
            objectName: "statusLine"
            visible: text !== ""
            text: {
                switch (root.status) {
                case "allowed": return qsTrId("Allowed once")
                case "denied": return qsTrId("Denied")
                case "expired": return qsTrId("This confirmation expired. Vantor will not perform the action.")
                case "failed": return qsTrId("Exact action details could not be verified. Confirmation is disabled.")
                default: return ""
                }
            }
            color: {
                switch (root.status) {
                case "allowed": return Theme.vdSuccess
                case "expired": return Theme.vdWarning
                case "failed": return Theme.vdDestructive
                default: return Theme.vdTextSecondary
                }
            }
        }
    }

    // A window taller than the content keeps the buttons at its foot, as
    // dialogs have them, rather than an empty band under them.
    RowLayout {
        id: buttons
        x: 24
        width: parent.width - 48
        y: Math.max(column.y + column.implicitHeight + 18, root.height - 24 - implicitHeight)
        spacing: 8
        Item { Layout.fillWidth: true }
        VdButton {
            objectName: "denyButton"
            visible: !root.closes
            variant: VdButton.Secondary
            focusPolicy: Qt.TabFocus
            text: qsTrId("Deny")
            enabled: root.sheet !== null && root.sheet.canDeny
            Accessible.name: text
            onClicked: root.sheet.deny()
        }
        VdButton {
            objectName: "confirmButton"
            visible: !root.closes
            variant: VdButton.Primary
            focusPolicy: Qt.TabFocus
            text: root.sheet ? root.sheet.confirmButtonTitle : qsTrId("Confirm")
            enabled: root.sheet !== null && root.sheet.canAllow
            Accessible.name: text
            onClicked: root.sheet.confirm()
        }
        // Nothing is left to decide (the confirmation ran out): the one way
        // on is to close the window, which decides nothing. It takes the
        // keyboard if the window has it, so Return or Space closes it.
        VdButton {
            id: closeButton
            objectName: "closeButton"
            visible: root.closes
            variant: VdButton.Primary
            focusPolicy: Qt.TabFocus
            text: qsTrId("Close")
            Accessible.name: text
            onClicked: root.closeRequested()
            onVisibleChanged: {
                if (visible && Window.active)
                    forceActiveFocus(Qt.OtherFocusReason)
            }
        }
    }

    // A change of status fades the sheet's content in over 0.18 s, unless
    // motion is reduced.
    onStatusChanged: {
        if (sheet && sheet.reduceMotion)
            return
        column.opacity = 0.4
        fade.restart()
    }
    NumberAnimation {
        id: fade
        target: column
        property: "opacity"
        to: 1
        duration: 180
        easing.type: Easing.InOutQuad
    }

    component DetailRow: ColumnLayout {
        property string label: ""
        property string value: ""
        Layout.fillWidth: true
        spacing: 2
        Text {
            text: parent.label
            font: VdFont.vdCaption
            color: Theme.vdTextSecondary
        }
        Text {
            objectName: "value"
            Layout.fillWidth: true
            text: parent.value
            font.family: VdFont.vdBody.family
            font.pixelSize: VdFont.vdBody.pixelSize
            font.weight: Font.Medium
            color: Theme.vdTextPrimary
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    component StatusLine: Text {
        // Read out: it is what the person is told of the outcome.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        font.family: VdFont.vdBody.family
        font.pixelSize: 12
        font.weight: Font.Medium
        wrapMode: Text.Wrap
    }
}
