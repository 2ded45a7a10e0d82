import QtQuick
import Vantor.App

// The main window's sign-in screens: the sign-in gate and the browser
// login. The window loads this file the first time one of them is to show
// (most starts never need them) and keeps it.
Item {
    id: screens

    // The window's root view (RootView).
    required property var rootView

    AuthGateView {
        objectName: "signInScreen"
        anchors.fill: parent
        visible: screens.rootView.content === RootView.SignInGate
        session: screens.rootView.authSession
        emailVM: screens.rootView.emailAuth
        authVM: screens.rootView.browserAuth
        toastManager: screens.rootView.toastManager
    }
    LoginView {
        objectName: "loginView"
        anchors.fill: parent
        visible: screens.rootView.content === RootView.BrowserLogin
        authVM: screens.rootView.browserAuth
    }
}
