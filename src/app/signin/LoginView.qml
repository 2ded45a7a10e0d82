import QtQuick
import Vantor.Design
import Vantor.App

// The single-button sign-in screen of an engine without e-mail sign-in:
// the application's identity, Google sign-in in the browser, the wait for
// it and its error. It only reflects the shared browser sign-in model; the
// root view decides when sign-in is no longer needed.
Item {
    id: view

    property AuthViewModel authVM: null

    readonly property int authState: authVM ? authVM.state : AuthViewModel.Idle
    readonly property bool loading: authState === AuthViewModel.Loading

    // The keyboard starts here, so Tab reaches the buttons in order.
    onVisibleChanged: if (visible) view.forceActiveFocus()
    Component.onCompleted: if (visible) view.forceActiveFocus()

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (terms.y - height) / 2)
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
                text: qsTrId("Sign in to get started")
                font.family: VdFont.vdBody.family
                font.pixelSize: 15
                color: Theme.vdTextSecondary
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            spacing: 16

            GoogleSignInButton {
                objectName: "loginGoogleButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(280, parent.width)
                title: qsTrId("Sign in with Google")
                enabled: !view.loading
                onClicked: if (view.authVM) view.authVM.startGoogleSignIn()
            }

            Row {
                objectName: "loginWaitingRow"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: view.loading
                spacing: 8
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
                objectName: "loginError"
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
        objectName: "loginTerms"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(implicitWidth, view.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTrId("By signing in, you agree to the Terms of Service")
        font.family: VdFont.vdBody.family
        font.pixelSize: 11
        // Plain text, yet read as easily as the other secondary texts.
        color: Theme.vdTextSecondary
    }
}
