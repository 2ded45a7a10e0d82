import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// Asks for the address of an account whose password was forgotten and
// requests a reset e-mail for it. The gate hears of the mail sent from the
// model (forgotPasswordSent), with the address that was sent, not the field's
// later text, and also when this screen was left while the request ran.
Item {
    id: view

    property EmailAuthViewModel emailVM: null
    signal back()

    readonly property int forgotState: emailVM ? emailVM.forgotState : EmailAuthViewModel.Idle
    readonly property bool canSubmit: SignInRules.isValidEmail(emailField.text)
    property alias email: emailField.text

    function submit() {
        // Also ignores Return while the request runs.
        if (!canSubmit || forgotState === EmailAuthViewModel.Submitting)
            return
        view.forceActiveFocus()
        emailVM.submitForgotPassword(emailField.text)
    }

    function appear() {
        emailField.forceActiveFocus()
        if (emailVM)
            emailVM.resetForgotState()
    }

    readonly property string errorText: forgotState === EmailAuthViewModel.Error
                                        ? SignInRules.forgotPasswordErrorText(
                                              emailVM.forgotErrorCode, emailVM.forgotErrorMessage)
                                        : ""

    // A refused request gives the keyboard, which the form took while it
    // was sent, back to the field, which then reads the error.
    onForgotStateChanged: {
        if (forgotState === EmailAuthViewModel.Error && view.visible && view.holdsKeyboard())
            emailField.forceActiveFocus()
    }

    // Whether the keyboard is in this screen: on the screen itself, which
    // holds it while a request is sent, or on one of its controls.
    function holdsKeyboard() {
        for (let at = Window.activeFocusItem; at; at = at.parent) {
            if (at === view)
                return true
        }
        return false
    }

    onVisibleChanged: if (visible) appear()
    Component.onCompleted: if (visible) appear()

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(360, view.width)
        spacing: 24

        Item { Layout.preferredHeight: 8 }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 6
            Text {
                text: qsTrId("Auth.Forgot.Title")
                font.family: VdFont.vdBody.family
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Auth.Forgot.Body")
                wrapMode: Text.WordWrap
                font.family: VdFont.vdBody.family
                font.pixelSize: 15
                color: Theme.vdTextSecondary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 6
            Text {
                text: qsTrId("Auth.SignUp.Email")
                font.family: VdFont.vdBody.family
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.vdTextSecondary
            }
            VdTextField {
                id: emailField
                objectName: "forgotEmailField"
                Layout.fillWidth: true
                variant: VdFieldChrome.Subtle
                placeholderText: qsTrId("Auth.SignIn.EmailPlaceholder")
                // Known by its label, not by the example address.
                Accessible.name: qsTrId("Auth.SignUp.Email")
                Accessible.description: view.errorText
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onTextEdited: if (view.emailVM) view.emailVM.resetForgotState()
                Keys.onReturnPressed: view.submit()
                Keys.onEnterPressed: view.submit()
            }
        }

        AuthErrorLine {
            objectName: "forgotError"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            shown: view.errorText !== ""
            text: view.errorText
        }

        AuthPrimaryButton {
            objectName: "forgotSubmit"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            title: qsTrId("Auth.Forgot.Submit")
            isBusy: view.forgotState === EmailAuthViewModel.Submitting
            isEnabled: view.canSubmit
            onClicked: view.submit()
        }

        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            implicitHeight: backRow.implicitHeight
            Row {
                id: backRow
                objectName: "forgotBack"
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
                objectName: "forgotBackButton"
                anchors.fill: parent
                tapEnabled: false
                accessibleRole: Accessible.Button
                accessibleName: qsTrId("Auth.Back")
                onClicked: view.back()
            }
        }

        Item { Layout.preferredHeight: 8 }
    }
}
