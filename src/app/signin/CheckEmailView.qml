import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Vantor.Design
import Vantor.App

// Tells the user that a mail is on its way: in verify mode the sign-up's
// confirmation (with the mail application, the resend and its countdown),
// in reset mode the password-reset mail. It never navigates by itself: the
// gate handles continue and back. The countdown belongs to the form model,
// so it outlives the screen.
Item {
    id: view

    property EmailAuthViewModel emailVM: null
    // The design system's toast manager, when there is one.
    property ToastManager toastManager: null
    property bool resetMode: false
    property string email: ""
    signal continueToSignIn()
    signal back()

    readonly property int cooldown: emailVM ? emailVM.resendCooldownSeconds : 0
    readonly property bool resendAvailable: emailVM !== null && cooldown < 1
                                            && !emailVM.resendInFlight

    function openMailApp() {
        Qt.openUrlExternally("mailto:")
    }

    function resendVerificationMail() {
        // The model ignores it during the countdown and while one is on its way.
        if (emailVM)
            emailVM.resendVerificationMail()
    }

    Connections {
        target: view.emailVM
        enabled: view.visible && !view.resetMode
        function onResendFinished(succeeded) {
            if (succeeded && view.toastManager)
                view.toastManager.show(qsTrId("Auth.CheckEmail.Resend.Toast"))
        }
    }

    component Chip: T.Button {
        id: chip
        property string symbol: ""
        property string title: ""
        property color tint: Theme.vdTextPrimary
        implicitHeight: 36
        implicitWidth: chipRow.implicitWidth + 24
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: title
        background: Rectangle {
            radius: 8
            color: chip.hovered && chip.enabled ? Theme.vdHoverBackground : Theme.vdSurface
            border.width: 1
            border.color: Theme.vdBorderColor
        }
        // Return and Enter press it as Space does; the focus ring shows
        // that it has the keyboard.
        Keys.onReturnPressed: (event) => chip.pressFromKeyboard(event)
        Keys.onEnterPressed: (event) => chip.pressFromKeyboard(event)
        function pressFromKeyboard(event) {
            event.accepted = true
            if (!event.isAutoRepeat && enabled)
                clicked()
        }
        VdFocusRing {
            shown: chip.visualFocus
            targetRadius: 8
        }
        contentItem: Item {
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.symbol
                    size: 13
                    color: chip.tint
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.title
                    textFormat: Text.PlainText
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 13
                    color: chip.tint
                }
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(380, view.width) - 64
        spacing: 24

        VantorIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "envelope.badge"
            size: 44
            strokeWidth: 1.5
            color: Theme.vdAccent
        }
        Text {
            objectName: "checkEmailTitle"
            Layout.alignment: Qt.AlignHCenter
            text: view.resetMode ? qsTrId("Auth.CheckEmail.Reset.Title")
                                 : qsTrId("Auth.CheckEmail.Verify.Title")
            font.family: VdFont.vdBody.family
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.vdTextPrimary
        }
        Text {
            objectName: "checkEmailBody"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: (view.resetMode ? qsTrId("Auth.CheckEmail.Reset.Body")
                                  : qsTrId("Auth.CheckEmail.Verify.Body")).arg(view.email)
            font.family: VdFont.vdBody.family
            font.pixelSize: 15
            color: Theme.vdTextSecondary
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.resetMode ? qsTrId("Auth.CheckEmail.Reset.Expiry")
                                 : qsTrId("Auth.CheckEmail.Verify.Expiry")
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            Chip {
                objectName: "openMailAppChip"
                symbol: "arrow.up.right.square"
                title: qsTrId("Auth.OpenMailApp")
                onClicked: view.openMailApp()
            }
            Chip {
                objectName: "resendChip"
                visible: !view.resetMode
                enabled: view.resendAvailable
                symbol: "paperplane"
                title: view.cooldown < 1 ? qsTrId("Auth.CheckEmail.Resend.Button")
                                         : qsTrId("Auth.CheckEmail.Resend.Cooldown").arg(view.cooldown)
                tint: view.cooldown < 1 ? Theme.vdTextPrimary : Theme.vdTextSecondary
                onClicked: view.resendVerificationMail()
            }
        }

        AuthErrorLine {
            objectName: "resendError"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            shown: !view.resetMode && view.emailVM !== null && view.emailVM.resendErrorText !== ""
            centred: true
            text: shown ? view.emailVM.resendErrorText : ""
        }

        RowLayout {
            objectName: "verifiedDivider"
            Layout.fillWidth: true
            visible: !view.resetMode
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.vdBorderColor
            }
            Text {
                text: qsTrId("Auth.CheckEmail.VerifiedQuestion")
                font.family: VdFont.vdBody.family
                font.pixelSize: 11
                color: Theme.vdTextSecondary
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.vdBorderColor
            }
        }

        AuthPrimaryButton {
            objectName: "checkEmailContinue"
            Layout.fillWidth: true
            title: view.resetMode ? qsTrId("Auth.CheckEmail.Reset.Continue")
                                  : qsTrId("Auth.CheckEmail.ContinueVerify")
            onClicked: view.continueToSignIn()
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: backRow.implicitHeight
            Row {
                id: backRow
                objectName: "checkEmailBack"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                VantorIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 11
                    color: Theme.vdTextSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("Auth.Back")
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.back()
            }
            VdClickable {
                objectName: "checkEmailBackButton"
                anchors.fill: parent
                tapEnabled: false
                accessibleRole: Accessible.Button
                accessibleName: qsTrId("Auth.Back")
                onClicked: view.back()
            }
        }
    }
}
