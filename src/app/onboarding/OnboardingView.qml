import QtQuick
import QtQuick.Controls.Basic as Basic
import Vantor.Design
import Vantor.App

// The first-run questionnaire, filling the window: the brand panel on the
// left and the current step, centred, on the right. The window's root view
// shows it with a new model and its cloud client, which the screen hands
// the model once it is shown; `completed` carries the answers the cloud
// took.
Rectangle {
    id: view

    property OnboardingViewModel viewModel: OnboardingViewModel {}
    // The root view's cloud client handle, or null.
    property MorvaneClientHandle client: null

    signal completed(string role, string roleCustom, var useCases, string useCasesCustom)

    readonly property real padding: OnboardingLayout.outerPadding(width)
    readonly property real contentWidth: width - 2 * padding
    readonly property real contentHeight: Math.max(0, height - 2 * padding)
    readonly property real brandWidth: OnboardingLayout.brandWidth(contentWidth)
    readonly property real gap: OnboardingLayout.gap(contentWidth)
    readonly property real stepWidth: OnboardingLayout.stepWidth(contentWidth)
    // Below this height the role step with its description field would not
    // fit with 24 above and below: the steps tighten their vertical
    // spacing and cards, so the whole step stays in view in the default
    // window; anything still taller scrolls.
    readonly property bool compact: contentHeight < 714

    color: Theme.vdSurface

    Component.onCompleted: Qt.callLater(() => {
        if (view.viewModel)
            view.viewModel.adoptClient(view.client)
    })
    // Signed in again while the questionnaire waited: the answers go with the
    // new session's client, not with the one the cloud refused.
    onClientChanged: if (view.viewModel && view.client) view.viewModel.adoptClient(view.client)

    // Whether the keyboard is on the step: Next and Back, pressed from it,
    // replace the step, and the keyboard goes on to the new one instead of
    // being left on nothing.
    property bool keyboardInStep: false
    function isInStep(item) {
        for (let p = item; p; p = p.parent) {
            if (p === stepLoader)
                return true
        }
        return false
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const item = view.Window.activeFocusItem
            if (view.isInStep(item)) {
                view.keyboardInStep = true
                return
            }
            // Left alone when the keyboard only fell back to what holds the
            // step, its control being gone.
            for (let p = stepLoader; p; p = p.parent) {
                if (p === item)
                    return
            }
            if (item)
                view.keyboardInStep = false
        }
    }

    Connections {
        target: view.viewModel
        function onCompleted(role, roleCustom, useCases, useCasesCustom) {
            view.completed(role, roleCustom, useCases, useCasesCustom)
        }
    }

    OnboardingBrandPanel {
        objectName: "onboardingBrandPanel"
        x: view.padding
        y: view.padding
        width: view.brandWidth
        height: view.contentHeight
        visible: width > 0
        backdrop: view.color
    }

    // The step area: the rest of the row, with the step column centred in
    // it and the step centred in the column, at least 24 from its ends. A
    // window too low for the step scrolls it, with the bar showing.
    Flickable {
        id: stepArea
        objectName: "onboardingStepArea"
        x: view.padding + view.brandWidth + view.gap
        y: view.padding
        width: Math.max(0, view.contentWidth - view.brandWidth - view.gap)
        height: view.contentHeight
        contentWidth: width
        contentHeight: Math.max(height, stepLoader.height + 48)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        Basic.ScrollBar.vertical: Basic.ScrollBar {
            id: stepBar
            policy: stepArea.contentHeight > stepArea.height ? Basic.ScrollBar.AlwaysOn
                                                             : Basic.ScrollBar.AsNeeded
        }
        // Room beside the column for the cards' focus rings and, while the
        // step scrolls, for the bar, which is never drawn over a card.
        readonly property bool scrolls: stepBar.policy === Basic.ScrollBar.AlwaysOn
        readonly property real ringRoom: scrolls ? 6 : 0
        readonly property real barRoom: scrolls ? stepBar.width + 2 : 0

        Item {
            id: stepColumn
            objectName: "onboardingStepColumn"
            x: Math.max(stepArea.ringRoom,
                        (stepArea.width - stepArea.barRoom - width) / 2)
            width: Math.min(view.stepWidth,
                            stepArea.width - stepArea.barRoom - 2 * stepArea.ringRoom)
            height: stepArea.contentHeight

            Loader {
                id: stepLoader
                width: stepColumn.width
                y: Math.max(24, (stepColumn.height - height) / 2)
                sourceComponent: view.viewModel && view.viewModel.stepNumber === 2 ? useCasesStep
                                                                                  : roleStep
                // Each step opens at its top, its header in view; the
                // keyboard starts on the first step's first control and goes
                // on with Next and Back.
                property bool started: false
                onLoaded: {
                    stepArea.contentY = 0
                    if (started && !view.keyboardInStep)
                        return
                    started = true
                    const role = item as RoleStep
                    if (role)
                        role.takeKeyboard()
                    const useCases = item as UseCasesStep
                    if (useCases)
                        useCases.takeKeyboard()
                }
            }
        }
    }

    Component {
        id: roleStep
        RoleStep {
            objectName: "roleStep"
            viewModel: view.viewModel
            compact: view.compact
        }
    }
    Component {
        id: useCasesStep
        UseCasesStep {
            objectName: "useCasesStep"
            viewModel: view.viewModel
            compact: view.compact
        }
    }
}
