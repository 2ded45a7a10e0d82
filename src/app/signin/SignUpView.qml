import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The account-creation form: e-mail, full name, password and its
// confirmation, with live feedback on the password. Sending goes through
// the shared form model; what follows a sign-up is the gate's to decide from
// the engine's new sign-in state. The field texts live as long as the
// screen.
Item {
    id: view

    property EmailAuthViewModel emailVM: null
    // With the typed address, or undefined for none.
    signal switchToSignIn(var email)

    property alias email: emailField.text
    property alias fullName: nameField.text
    property alias password: passwordField.text
    property alias passwordConfirm: confirmField.text
    property bool showPassword: false

    readonly property int signUpState: emailVM ? emailVM.signUpState : EmailAuthViewModel.Idle
    readonly property string errorCode: emailVM && signUpState === EmailAuthViewModel.Error
                                        ? emailVM.signUpErrorCode : ""
    readonly property string errorMessage: emailVM && signUpState === EmailAuthViewModel.Error
                                           ? emailVM.signUpErrorMessage : ""
    readonly property int strength: SignUpRules.passwordStrength(password)
    readonly property bool canSubmit: SignUpRules.canSubmit(email, fullName, password, passwordConfirm)
    readonly property bool mismatch: passwordConfirm !== ""
                                     && !SignUpRules.passwordsMatch(password, passwordConfirm)
    readonly property bool showsGeneralError: signUpState === EmailAuthViewModel.Error
                                              && !SignInRules.isSignUpFieldError(errorCode)

    function submit() {
        if (!canSubmit || !emailVM)
            return
        // Return again while the request is on its way sends nothing.
        if (signUpState === EmailAuthViewModel.Submitting || emailVM.signUpInFlight)
            return
        view.forceActiveFocus()
        emailVM.submitSignUp(email, password, fullName)
    }

    function appear() {
        emailField.forceActiveFocus()
        // Opens at its top, the heading in view above the first field.
        scroller.contentY = 0
        if (emailVM)
            emailVM.resetSignUpState()
    }

    // What the engine said of the address, and of the password.
    readonly property string emailErrorText: {
        switch (errorCode) {
        case "email_taken":
        case "already_registered":
            return qsTrId("Auth.SignUp.Error.EmailTaken")
        case "invalid_email":
            return qsTrId("Auth.SignUp.Error.InvalidEmail")
        case "invalid_username":
            return errorMessage
        default:
            return ""
        }
    }
    readonly property string passwordErrorText: errorCode === "weak_password"
                                                ? qsTrId("Auth.SignUp.Error.WeakPassword") : ""

    // A refused sign-up gives the keyboard, which the form took while it
    // was sent, to the field the error is about (else to the last field,
    // where Return sends again), which then reads the error.
    onSignUpStateChanged: {
        if (signUpState !== EmailAuthViewModel.Error || !view.visible || !view.holdsKeyboard())
            return
        // From the model: the texts above may not have followed yet.
        const code = emailVM.signUpErrorCode
        if (SignInRules.isSignUpFieldError(code) && code !== "weak_password")
            emailField.forceActiveFocus()
        else if (code === "weak_password")
            passwordField.forceActiveFocus()
        else
            confirmField.forceActiveFocus()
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

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 64)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {
            policy: scroller.contentHeight > scroller.height ? Basic.ScrollBar.AlwaysOn
                                                             : Basic.ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: form
            x: Math.max(0, (scroller.width - width) / 2)
            y: Math.max(32, (scroller.contentHeight - implicitHeight) / 2)
            width: Math.min(360, scroller.width) - 64
            spacing: 24

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    text: qsTrId("Auth.SignUp.Title")
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    color: Theme.vdTextPrimary
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 16

                // E-mail, with the engine's refusals of the address.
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
                        objectName: "signUpEmailField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        placeholderText: qsTrId("Auth.SignIn.EmailPlaceholder")
                        // The fields are known by their labels, not by
                        // their examples; Tab goes through the form as it
                        // reads, the links and the toggle among the fields.
                        Accessible.name: qsTrId("Auth.SignUp.Email")
                        Accessible.description: view.emailErrorText
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        onTextEdited: if (view.emailVM) view.emailVM.resetSignUpState()
                        Keys.onReturnPressed: nameField.forceActiveFocus()
                        Keys.onEnterPressed: nameField.forceActiveFocus()
                    }
                    RowLayout {
                        objectName: "signUpEmailTaken"
                        visible: view.errorCode === "email_taken"
                                 || view.errorCode === "already_registered"
                        spacing: 8
                        AuthFieldError {
                            message: qsTrId("Auth.SignUp.Error.EmailTaken")
                        }
                        Text {
                            objectName: "signUpGoToSignIn"
                            text: qsTrId("Auth.SignUp.GoToSignIn")
                            font.family: VdFont.vdBody.family
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Theme.vdAccent
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: view.switchToSignIn(emailField.text)
                            }
                            VdClickable {
                                anchors.fill: parent
                                tapEnabled: false
                                accessibleRole: Accessible.Link
                                accessibleName: parent.text
                                onClicked: view.switchToSignIn(emailField.text)
                            }
                        }
                    }
                    AuthFieldError {
                        objectName: "signUpInvalidEmail"
                        visible: view.errorCode === "invalid_email"
                        message: qsTrId("Auth.SignUp.Error.InvalidEmail")
                    }
                    AuthFieldError {
                        objectName: "signUpInvalidUsername"
                        visible: view.errorCode === "invalid_username"
                        message: view.errorMessage
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        text: qsTrId("Auth.SignUp.FullName")
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    VdTextField {
                        id: nameField
                        objectName: "signUpNameField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        placeholderText: "Alice" // an example name, not translated
                        Accessible.name: qsTrId("Auth.SignUp.FullName")
                        Keys.onReturnPressed: passwordField.forceActiveFocus()
                        Keys.onEnterPressed: passwordField.forceActiveFocus()
                    }
                }

                // Password, its visibility toggle, the strength line.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        text: qsTrId("Auth.SignUp.Password")
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    VdTextField {
                        id: passwordField
                        objectName: "signUpPasswordField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        rightPadding: chrome.padding + 28
                        echoMode: view.showPassword ? TextInput.Normal : TextInput.Password
                        placeholderText: "••••••••"
                        accessibleName: qsTrId("Auth.SignUp.Password")
                        Accessible.description: view.passwordErrorText !== ""
                                                ? view.passwordErrorText : strengthLabel.text
                        onTextEdited: if (view.emailVM) view.emailVM.resetSignUpState()
                        Keys.onReturnPressed: confirmField.forceActiveFocus()
                        Keys.onEnterPressed: confirmField.forceActiveFocus()

                        VantorIcon {
                            id: visibilityToggle
                            objectName: "signUpShowPassword"
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            name: view.showPassword ? "eye.slash" : "eye"
                            size: 15
                            color: Theme.vdTextSecondary
                            MouseArea {
                                anchors.fill: parent
                                anchors.margins: -4
                                cursorShape: Qt.PointingHandCursor
                                onClicked: view.showPassword = !view.showPassword
                            }
                            // A button named for what it does next.
                            VdClickable {
                                objectName: "signUpShowPasswordButton"
                                anchors.fill: parent
                                tapEnabled: false
                                accessibleName: view.showPassword ? qsTrId("Auth.SignUp.HidePassword")
                                                                  : qsTrId("Auth.SignUp.ShowPassword")
                                onClicked: view.showPassword = !view.showPassword
                            }
                        }
                    }
                    Item {
                        objectName: "signUpStrength"
                        // The level, for tests and assistive tools.
                        readonly property int level: view.strength
                        readonly property string text: strengthLabel.text
                        readonly property color color: strengthLabel.color
                        Layout.fillWidth: true
                        implicitHeight: Math.max(strengthText.height,
                                                 strengthMark.visible ? strengthMark.height : 0)
                        Row {
                            id: strengthLabel
                            readonly property var looks: {
                                switch (view.strength) {
                                case SignUpRules.TooShort:
                                    return ["Auth.SignUp.Password.Strength.TooShort",
                                            "exclamationmark.circle.fill", Theme.vdDestructive]
                                case SignUpRules.MissingLetter:
                                    return ["Auth.SignUp.Password.Strength.MissingLetter",
                                            "exclamationmark.circle.fill", Theme.vdDestructive]
                                case SignUpRules.MissingDigit:
                                    return ["Auth.SignUp.Password.Strength.MissingDigit",
                                            "exclamationmark.circle.fill", Theme.vdDestructive]
                                case SignUpRules.Ok:
                                    return ["Auth.SignUp.Password.Strength.OK",
                                            "checkmark.circle.fill", Theme.vdWarning]
                                case SignUpRules.Strong:
                                    return ["Auth.SignUp.Password.Strength.Strong",
                                            "checkmark.shield.fill", Theme.vdSuccess]
                                default:
                                    return ["Auth.SignUp.Password.Strength.Hint", "",
                                            Theme.vdTextSecondary]
                                }
                            }
                            readonly property string text: qsTrId(looks[0])
                            readonly property color color: looks[2]
                            width: parent.width
                            spacing: 6
                            // The hint has no mark.
                            VantorIcon {
                                id: strengthMark
                                // Beside the first line.
                                y: Math.max(0, (strengthText.height / Math.max(1, strengthText.lineCount)
                                                - height) / 2)
                                visible: strengthLabel.looks[1] !== ""
                                name: strengthLabel.looks[1]
                                size: 12
                                color: strengthLabel.color
                            }
                            // Wraps within the form's column.
                            Text {
                                id: strengthText
                                objectName: "signUpStrengthText"
                                width: strengthLabel.width
                                       - (strengthMark.visible ? strengthMark.width + strengthLabel.spacing : 0)
                                wrapMode: Text.Wrap
                                text: strengthLabel.text
                                textFormat: Text.PlainText
                                font.family: VdFont.vdBody.family
                                font.pixelSize: 11
                                color: strengthLabel.color
                            }
                        }
                    }
                    AuthFieldError {
                        objectName: "signUpWeakPassword"
                        visible: view.errorCode === "weak_password"
                        message: qsTrId("Auth.SignUp.Error.WeakPassword")
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        text: qsTrId("Auth.SignUp.PasswordConfirm")
                        font.family: VdFont.vdBody.family
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.vdTextSecondary
                    }
                    VdTextField {
                        id: confirmField
                        objectName: "signUpConfirmField"
                        Layout.fillWidth: true
                        variant: VdFieldChrome.Subtle
                        echoMode: view.showPassword ? TextInput.Normal : TextInput.Password
                        accessibleName: qsTrId("Auth.SignUp.PasswordConfirm")
                        Accessible.description: view.mismatch ? qsTrId("Auth.SignUp.PasswordMismatch")
                                                              : ""
                        Keys.onReturnPressed: view.submit()
                        Keys.onEnterPressed: view.submit()
                    }
                    AuthFieldError {
                        objectName: "signUpMismatch"
                        visible: view.mismatch
                        message: qsTrId("Auth.SignUp.PasswordMismatch")
                    }
                }
            }

            AuthErrorLine {
                objectName: "signUpGeneralError"
                Layout.fillWidth: true
                shown: view.showsGeneralError
                text: shown ? SignInRules.signUpErrorText(view.errorCode, view.errorMessage) : ""
            }

            AuthPrimaryButton {
                objectName: "signUpSubmit"
                Layout.fillWidth: true
                title: qsTrId("Auth.SignUp.Submit")
                isBusy: view.signUpState === EmailAuthViewModel.Submitting
                isEnabled: view.canSubmit
                onClicked: view.submit()
            }

            Text {
                objectName: "signUpHaveAccount"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTrId("Auth.SignIn.NoAccount.HaveAccount")
                font.family: VdFont.vdBody.family
                font.pixelSize: 13
                color: Theme.vdAccent
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: view.switchToSignIn(undefined)
                }
                VdClickable {
                    anchors.fill: parent
                    tapEnabled: false
                    accessibleRole: Accessible.Link
                    accessibleName: parent.text
                    onClicked: view.switchToSignIn(undefined)
                }
            }
        }
    }
}
