import QtQuick
import Vantor.App

// The main window's questionnaire, loaded by its file each time it shows (a
// first start only), with the root view that takes its answers.
OnboardingView {
    id: onboarding

    // The window's root view (RootView); null only in a test that loads
    // the file alone.
    property RootView rootView: null

    objectName: "onboardingView"
    client: rootView ? rootView.cloudClient : null
    onCompleted: (role, roleCustom, useCases, useCasesCustom) => {
        if (onboarding.rootView)
            onboarding.rootView.onboardingCompleted(role, roleCustom, useCases, useCasesCustom)
    }
}
