import QtQuick
import Vantor.App

// The main window's sign-in screens: the sign-in gate and the browser
// login. The window loads this file the first time one of them is to show
// (most starts never need them) and keeps it.
Item {
    id: screens

    // The window's root view (RootView); null only in a test that loads
    // the file alone.
    property RootView rootView: null
    readonly property bool hasRootView: rootView !== null

    AuthGateView {
        objectName: "signInScreen"
        anchors.fill: parent
        visible: screens.hasRootView && screens.rootView.content === RootView.SignInGate
        session: screens.hasRootView ? screens.rootView.authSession : null
        emailVM: screens.hasRootView ? screens.rootView.emailAuth : null
        authVM: screens.hasRootView ? screens.rootView.browserAuth : null
        toastManager: screens.hasRootView ? screens.rootView.toastManager : null
        notice: screens.hasRootView ? screens.rootView.signInNotice : ""
    }
    LoginView {
        objectName: "loginView"
        anchors.fill: parent
        visible: screens.hasRootView && screens.rootView.content === RootView.BrowserLogin
        authVM: screens.hasRootView ? screens.rootView.browserAuth : null
    }
}
