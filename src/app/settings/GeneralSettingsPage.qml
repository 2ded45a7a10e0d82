import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The General pane: a scrolling settings form that scrolls to its
// Intelligence section when the settings view asks for it.
Flickable {
    id: page
    objectName: "generalSettingsPage"

    property UpdaterViewModel updater: null
    property DaemonManager daemonManager: null
    // The settings view's state: its focus request is read and cleared here.
    property SettingsViewState viewState: null
    property ToastManager toast: null
    // The settings view's memory restart state: outlives this pane.
    property MemoryRestartState restartState: null
    readonly property alias generalTab: tab
    readonly property Item intelligenceSection: tab.intelligenceSection

    signal signOut()

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { }

    // The scroll task: once per pending generation, one turn after the
    // request, eased over 0.2 s; the request is cleared when no newer one
    // came meanwhile.
    readonly property var pendingGeneration: viewState ? viewState.pendingIntelligenceGeneration
                                                       : undefined
    onPendingGenerationChanged: scrollLater.restart()
    Component.onCompleted: scrollLater.restart()

    Timer {
        id: scrollLater
        interval: 0
        onTriggered: page.scrollToIntelligence()
    }

    function scrollToIntelligence() {
        if (!viewState)
            return
        const generation = viewState.beginScroll()
        if (generation < 0)
            return
        const top = intelligenceSection.mapToItem(form, 0, 0).y
        const target = Math.max(0, Math.min(top, contentHeight - height))
        scrollAnimation.to = target
        scrollAnimation.restart()
        viewState.finishScroll(generation)
    }

    NumberAnimation {
        id: scrollAnimation
        target: page
        property: "contentY"
        duration: 200
        easing.type: Easing.OutQuad
    }

    Item {
        id: form
        width: page.width
        implicitHeight: tab.implicitHeight + 48

        GeneralTab {
            id: tab
            objectName: "generalTabContent"
            x: 24
            y: 24
            width: form.width - 48
            updater: page.updater
            daemonManager: page.daemonManager
            toast: page.toast
            restartState: page.restartState
            onSignOut: page.signOut()
        }
    }
}
