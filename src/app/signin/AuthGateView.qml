import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// What the main window shows in front of the application while the user
// is not signed in through the engine. The engine's sign-in state picks the
// content: the welcome screen with the e-mail screens stacked above it, the
// confirmation of a pending sign-up, or the progress of a sign-in. The
// stack is the gate's own and stays as it was while other content shows;
// the screens never navigate by themselves.
Rectangle {
    id: view

    property DaemonAuthSession session: null
    property EmailAuthViewModel emailVM: null
    property AuthViewModel authVM: null
    property ToastManager toastManager: null
    // Why the person is asked to sign in when it was not their own doing
    // (the session expired); empty otherwise.
    property string notice: ""
    readonly property alias gate: gate

    color: Theme.vdSurface

    AuthGateModel {
        id: gate
        session: view.session
        emailVM: view.emailVM
    }

    Item {
        id: stack
        objectName: "authNavigationStack"
        anchors.fill: parent
        visible: gate.content === AuthGateModel.NavigationStack

        WelcomeView {
            objectName: "welcomeView"
            anchors.fill: parent
            visible: gate.path.count === 0
            authVM: view.authVM
            onSignInWithEmail: gate.signInWithEmail()
            onCreateAccount: gate.createAccount()
        }

        // The routes, last one on top; the ones below keep their state.
        Repeater {
            model: gate.path
            delegate: Item {
                id: route

                required property int index
                required property int kind
                required property string email

                anchors.fill: parent
                visible: index === gate.path.count - 1

                Component {
                    id: signInScreen
                    SignInView {
                        objectName: "signInView"
                        emailVM: view.emailVM
                        prefilledEmail: route.email
                        onForgotPassword: gate.forgotPassword()
                        onSwitchToSignUp: gate.switchToSignUp()
                    }
                }
                Component {
                    id: signUpScreen
                    SignUpView {
                        objectName: "signUpView"
                        emailVM: view.emailVM
                        onSwitchToSignIn: email => gate.switchToSignIn(email)
                    }
                }
                Component {
                    id: forgotScreen
                    ForgotPasswordView {
                        objectName: "forgotPasswordView"
                        emailVM: view.emailVM
                        onBack: gate.back()
                    }
                }
                Component {
                    id: resetSentScreen
                    CheckEmailView {
                        objectName: "checkEmailResetView"
                        resetMode: true
                        email: route.email
                        emailVM: view.emailVM
                        toastManager: view.toastManager
                        onContinueToSignIn: gate.continueAfterReset()
                        onBack: gate.back()
                    }
                }

                // The screens without a back link of their own get the
                // stack's: the way back to the screen they were opened from.
                // First in Tab order, as it is the first thing on the screen
                // (top left); drawn over the screen.
                VdButton {
                    objectName: "authStackBack"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.margins: 16
                    z: 1
                    visible: route.kind === AuthGatePath.SignIn || route.kind === AuthGatePath.SignUp
                    variant: VdButton.Ghost
                    iconName: "chevron.left"
                    text: qsTrId("Auth.Back")
                    Accessible.name: text
                    onClicked: gate.back()
                }

                Loader {
                    id: screen
                    anchors.fill: parent
                    sourceComponent: {
                        switch (route.kind) {
                        case AuthGatePath.SignUp:
                            return signUpScreen
                        case AuthGatePath.ForgotPassword:
                            return forgotScreen
                        case AuthGatePath.CheckEmailReset:
                            return resetSentScreen
                        default:
                            return signInScreen
                        }
                    }
                }
            }
        }

        // A reset mail that went out leads to the check-e-mail screen, also
        // when the person stepped back while it was being requested.
        Connections {
            target: view.emailVM
            function onForgotPasswordSent(email) {
                gate.resetMailSent(email)
            }
        }

        // Escape steps back one screen, as the back links do.
        Shortcut {
            sequences: [StandardKey.Cancel]
            enabled: stack.visible && gate.path.count > 0
            onActivated: gate.back()
        }
    }

    CheckEmailView {
        objectName: "checkEmailVerifyView"
        anchors.fill: parent
        visible: gate.content === AuthGateModel.VerifyEmail
        resetMode: false
        email: gate.pendingEmail
        emailVM: view.emailVM
        toastManager: view.toastManager
        onContinueToSignIn: gate.continueAfterVerify()
        onBack: gate.backFromVerify()
    }

    // Above the welcome and e-mail screens, until the person is back in.
    Rectangle {
        id: noticeBanner
        objectName: "signInNotice"
        visible: view.notice !== "" && stack.visible
        z: 2
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: Math.min(noticeRow.implicitWidth + 32, view.width - 48)
        height: noticeRow.implicitHeight + 20
        radius: 10
        color: Theme.faded(Theme.vdWarning, 0.12)
        border.width: 1
        border.color: Theme.faded(Theme.vdWarning, 0.35)
        Accessible.role: Accessible.StaticText
        Accessible.name: view.notice
        RowLayout {
            id: noticeRow
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            VantorIcon {
                name: "exclamationmark.triangle.fill"
                size: 14
                color: Theme.vdWarning
            }
            Text {
                Layout.fillWidth: true
                text: view.notice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: VdFont.vdBody.family
                font.pixelSize: 13
                color: Theme.vdTextPrimary
            }
        }
        VdAnnouncer { id: noticeAnnouncer }
        onVisibleChanged: if (visible) noticeAnnouncer.announce(view.notice)
        // Screens first loaded by the session's end show the notice from the
        // start: it is told then too.
        Component.onCompleted: if (visible) Qt.callLater(() => noticeAnnouncer.announce(view.notice))
    }

    AuthLoadingView {
        objectName: "authLoadingView"
        anchors.fill: parent
        visible: gate.content === AuthGateModel.SigningIn
                 || gate.content === AuthGateModel.Bootstrapping
        message: gate.content
    }
}
