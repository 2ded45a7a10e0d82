import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The e-mail and password sign-in form. The field texts live in the form
// model, so they survive leaving the screen; what follows a sign-in is the
// gate's to decide from the engine's sign-in state.
Item {
    id: view

    property EmailAuthViewModel emailVM: null
    property string prefilledEmail: ""
    signal forgotPassword()
    signal switchToSignUp()

    readonly property int signInState: emailVM ? emailVM.signInState : EmailAuthViewModel.Idle
    // Read from the model itself, not through signInState: the state and
    // its code change together, and a binding that read one of them anew
    // and the other not yet would show the general error for a moment
    // before the bad-credentials line (a screen reader heard an empty alert).
    readonly property string errorCode: emailVM && emailVM.signInState === EmailAuthViewModel.Error
                                        ? emailVM.signInErrorCode : ""
    readonly property bool canSubmit: emailVM !== null && SignInRules.isValidEmail(emailVM.signInEmail)
                                      && emailVM.signInPassword !== ""
    readonly property bool showsBadCredentials: errorCode === "invalid_credentials"
    readonly property bool showsGeneralError: emailVM !== null
                                              && emailVM.signInState === EmailAuthViewModel.Error
                                              && emailVM.signInErrorCode !== "invalid_credentials"
                                              && emailVM.signInErrorCode !== "email_not_verified"
    readonly property alias capsLock: capsLock
    // What went wrong, as the password field's description.
    readonly property string errorText: showsBadCredentials
                                        ? qsTrId("Auth.SignIn.Error.BadCredentials")
                                        : showsGeneralError
                                          ? SignInRules.signInErrorText(errorCode,
                                                                        emailVM.signInErrorMessage)
                                          : ""

    function submit() {
        // Also ignores Return while the request runs.
        if (!canSubmit || signInState === EmailAuthViewModel.Submitting)
            return
        view.forceActiveFocus()
        emailVM.submitSignIn(emailVM.signInEmail, emailVM.signInPassword)
    }

    function appear() {
        if (!emailVM)
            return
        // Another address is a change of the e-mail text, which ends an
        // earlier refusal as typing does.
        if (prefilledEmail !== "" && prefilledEmail !== emailVM.signInEmail) {
            emailVM.signInEmail = prefilledEmail
            emailVM.resetSignInState()
        }
        capsLock.start()
        if (emailVM.signInEmail !== "")
            passwordField.forceActiveFocus()
        else
            emailField.forceActiveFocus()
    }

    // A refused sign-in gives the keyboard, which the form took while it
    // was sent, back to the password field, which then reads the error.
    onSignInStateChanged: {
        if (signInState === EmailAuthViewModel.Error && view.visible && view.holdsKeyboard())
            passwordField.forceActiveFocus()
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

    onVisibleChanged: visible ? appear() : capsLock.stop()
    Component.onCompleted: if (visible) appear()
    Component.onDestruction: capsLock.stop()

    CapsLockMonitor {
        id: capsLock
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(360, view.width)
        spacing: 24

        // The column's 32 points of padding on every side.
        Item { Layout.preferredHeight: 8 }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 6
            Text {
                text: qsTrId("Auth.SignIn.Title")
                font.family: VdFont.vdBody.family
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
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
                    objectName: "signInEmailField"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    placeholderText: qsTrId("Auth.SignIn.EmailPlaceholder")
                    // Known by its label, not by the example address.
                    Accessible.name: qsTrId("Auth.SignUp.Email")
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: view.emailVM ? view.emailVM.signInEmail : ""
                    onTextEdited: {
                        view.emailVM.signInEmail = text
                        view.emailVM.resetSignInState()
                    }
                    Keys.onReturnPressed: passwordField.forceActiveFocus()
                    Keys.onEnterPressed: passwordField.forceActiveFocus()
                    // Tab goes from the e-mail to the password, the link drawn
                    // between them comes after Sign in: what is typed next
                    // goes into the password field.
                    KeyNavigation.tab: passwordField
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        text: qsTrId("Auth.SignUp.Password")
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        objectName: "forgotPasswordLink"
                        text: qsTrId("Auth.SignIn.Forgot")
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 11
                        color: Theme.vdAccent
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: view.forgotPassword()
                        }
                        VdClickable {
                            id: forgotLink
                            anchors.fill: parent
                            tapEnabled: false
                            accessibleRole: Accessible.Link
                            accessibleName: parent.text
                            onClicked: view.forgotPassword()
                            KeyNavigation.tab: signUpLink
                            KeyNavigation.backtab: submitButton
                        }
                    }
                }
                VantorIconLabel {
                    objectName: "capsLockWarning"
                    visible: capsLock.isOn
                    text: qsTrId("Auth.SignIn.CapsLockOn")
                    vantorIcon: "capslock.fill"
                    size: 12
                    color: Theme.vdWarning
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 11
                }
                VdTextField {
                    id: passwordField
                    objectName: "signInPasswordField"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    echoMode: TextInput.Password
                    accessibleName: qsTrId("Auth.SignUp.Password")
                    Accessible.description: view.errorText
                    text: view.emailVM ? view.emailVM.signInPassword : ""
                    onTextEdited: {
                        view.emailVM.signInPassword = text
                        view.emailVM.resetSignInState()
                    }
                    Keys.onReturnPressed: view.submit()
                    Keys.onEnterPressed: view.submit()
                    // On to Sign in (the link after it, while it cannot be
                    // pressed), and back to the e-mail.
                    KeyNavigation.tab: submitButton
                    KeyNavigation.backtab: emailField
                }
                AuthFieldError {
                    objectName: "badCredentialsError"
                    visible: view.showsBadCredentials
                    message: qsTrId("Auth.SignIn.Error.BadCredentials")
                }
            }
        }

        AuthErrorLine {
            objectName: "signInGeneralError"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            shown: view.showsGeneralError
            text: view.showsGeneralError ? view.errorText : ""
        }

        AuthPrimaryButton {
            id: submitButton
            objectName: "signInSubmit"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            title: qsTrId("Auth.SignIn.Submit")
            isBusy: view.signInState === EmailAuthViewModel.Submitting
            isEnabled: view.canSubmit
            onClicked: view.submit()
            KeyNavigation.tab: forgotLink
            KeyNavigation.backtab: passwordField
        }

        Text {
            objectName: "signUpLink"
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("Auth.SignIn.NoAccount")
            font.family: VdFont.vdBody.family
            font.pixelSize: 13
            color: Theme.vdAccent
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: view.switchToSignUp()
            }
            VdClickable {
                id: signUpLink
                anchors.fill: parent
                tapEnabled: false
                accessibleRole: Accessible.Link
                accessibleName: parent.text
                onClicked: view.switchToSignUp()
                KeyNavigation.backtab: forgotLink
            }
        }

        Item { Layout.preferredHeight: 8 }
    }
}
