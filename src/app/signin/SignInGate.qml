import QtQuick
import Vantor.Design
import Vantor.App

// What fills the window while sign-in is needed: the sign-in screen, with the
// forgot-password screen pushed over it. An engine without local sign-in
// (legacy mode) gets a plain notice until the browser sign-in exists.
Rectangle {
    id: gate

    property EmailAuthViewModel emailVM: null
    property bool browserOnly: false
    // "signIn" or "forgot"; the check-e-mail and sign-up routes come later.
    property string route: "signIn"
    // The address the last reset e-mail went to.
    property string resetEmail: ""

    color: Theme.vdSurface

    onVisibleChanged: if (!visible) route = "signIn"

    SignInView {
        id: signIn
        objectName: "signInView"
        anchors.fill: parent
        visible: gate.visible && !gate.browserOnly && gate.route === "signIn"
        emailVM: gate.emailVM
        onForgotPassword: gate.route = "forgot"
    }

    ForgotPasswordView {
        objectName: "forgotPasswordView"
        anchors.fill: parent
        visible: gate.visible && !gate.browserOnly && gate.route === "forgot"
        emailVM: gate.emailVM
        onBack: gate.route = "signIn"
        onSubmitted: email => {
            gate.resetEmail = email
            gate.route = "signIn"
        }
    }

    Text {
        objectName: "legacySignInNotice"
        visible: gate.browserOnly
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 64)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTrId("Auth.Legacy.Notice")
        font.family: VdFont.vdBody.family
        font.pixelSize: 15
        color: Theme.vdTextSecondary
    }
}
