import QtQuick
import QtQuick.Templates as T
import Vantor.Design
import Vantor.App

// The first screen a signed-out user sees: the application's mark, name
// and subtitle, then Google sign-in in the browser, e-mail sign-in and
// account creation. The browser sign-in runs in the shared model, so a
// welcome screen built while an attempt runs shows its progress at once;
// the two e-mail paths are the gate's to open.
Item {
    id: view

    property AuthViewModel authVM: null
    // The height at the top that something laid over the screen takes (the
    // notice of an expired session): the mark and the buttons stay below it.
    property real topInset: 0
    signal signInWithEmail()
    signal createAccount()

    readonly property int authState: authVM ? authVM.state : AuthViewModel.Idle
    readonly property bool loading: authState === AuthViewModel.Loading

    // The keyboard starts on the first button, its ring drawn, so that a
    // person sees where the keys are and a screen reader says it; Tab goes
    // on through the buttons in order. While a browser sign-in runs (the
    // buttons dimmed) it starts on the screen itself.
    function takeKeyboard() {
        for (const button of [googleButton, emailButton, createButton]) {
            if (button.visible && button.enabled) {
                button.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        view.forceActiveFocus()
    }
    onVisibleChanged: if (visible) view.takeKeyboard()
    Component.onCompleted: if (visible) view.takeKeyboard()

    // The two e-mail buttons: Tab reaches them, Space, Return and Enter
    // press them, and the focus ring shows which has the keyboard.
    component WelcomeButton: T.Button {
        id: button
        height: 44
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        opacity: enabled ? 1 : 0.5
        Keys.onReturnPressed: (event) => button.pressFromKeyboard(event)
        Keys.onEnterPressed: (event) => button.pressFromKeyboard(event)
        function pressFromKeyboard(event) {
            event.accepted = true
            if (!event.isAutoRepeat && enabled)
                clicked()
        }
        VdFocusRing {
            shown: button.visualFocus
            targetRadius: 8
        }
    }

    Column {
        id: main
        anchors.horizontalCenter: parent.horizontalCenter
        // In the vertical middle of the space between the inset and the
        // terms notice.
        y: view.topInset + Math.max(0, (terms.y - view.topInset - height) / 2)
        width: Math.min(300, view.width)
        spacing: 32

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                sourceSize: Qt.size(160, 160)
                source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("Vantor Dadeziz")
                font.family: VdFont.vdBody.family
                font.pixelSize: 24
                font.weight: Font.DemiBold
                color: Theme.vdTextPrimary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTrId("Auth.Welcome.Subtitle")
                font.family: VdFont.vdBody.family
                font.pixelSize: 15
                color: Theme.vdTextSecondary
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            spacing: 12

            GoogleSignInButton {
                id: googleButton
                objectName: "welcomeGoogleButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280, parent.width)
                title: qsTrId("Auth.Welcome.SignInGoogle")
                enabled: !view.loading
                onClicked: if (view.authVM) view.authVM.startGoogleSignIn()
            }

            WelcomeButton {
                id: emailButton
                objectName: "welcomeEmailButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280, parent.width)
                enabled: !view.loading
                Accessible.name: qsTrId("Auth.Welcome.SignInEmail")
                background: Rectangle {
                    radius: 8
                    color: Theme.vdTextPrimary
                    opacity: emailButton.hovered && emailButton.enabled ? 0.88 : 1
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 12
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "envelope"
                            size: 16
                            color: Theme.vdSurface
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId("Auth.Welcome.SignInEmail")
                            font.family: VdFont.vdBody.family
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.vdSurface
                        }
                    }
                }
                onClicked: view.signInWithEmail()
            }

            WelcomeButton {
                id: createButton
                objectName: "welcomeCreateAccountButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280, parent.width)
                enabled: !view.loading
                Accessible.name: qsTrId("Auth.Welcome.CreateAccount")
                background: Rectangle {
                    radius: 8
                    color: createButton.hovered && createButton.enabled
                           ? Theme.vdHoverBackground : Theme.faded(Theme.vdSurfaceSecondary, 0.6)
                    border.width: 1
                    border.color: Theme.vdBorderColor
                }
                contentItem: Text {
                    text: qsTrId("Auth.Welcome.CreateAccount")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Theme.vdTextPrimary
                }
                onClicked: view.createAccount()
            }

            Row {
                objectName: "welcomeWaitingRow"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: view.loading
                spacing: 8
                topPadding: 4
                ActivitySpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 14
                    running: parent.visible
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("Waiting for authentication…")
                    font.family: VdFont.vdBody.family
                    font.pixelSize: 13
                    color: Theme.vdTextSecondary
                }
            }

            AuthErrorLine {
                objectName: "welcomeError"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(300, parent.width, implicitWidth)
                shown: view.authState === AuthViewModel.Error
                centred: true
                text: shown ? view.authVM.errorText : ""
            }
        }
    }

    Text {
        id: terms
        objectName: "welcomeTerms"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(implicitWidth, view.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTrId("Auth.Welcome.TermsOfService")
        font.family: VdFont.vdBody.family
        font.pixelSize: 11
        // Plain text, yet read as easily as the other secondary texts.
        color: Theme.vdTextSecondary
    }
}
