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

    property var updater: null
    property var daemonManager: null
    // The settings view's state: its focus request is read and cleared here.
    property var viewState: null
    readonly property alias intelligenceSection: intelligence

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
        const target = Math.max(0, Math.min(intelligence.y, contentHeight - height))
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

    ColumnLayout {
        id: form
        width: page.width
        spacing: 0

        // The General tab's own sections come with the General settings.
        Item {
            objectName: "generalTabContent"
            Layout.fillWidth: true
            Layout.preferredHeight: 0
        }
        // The scroll anchor of the Intelligence section; its rows come with
        // the intelligence settings.
        Item {
            id: intelligence
            objectName: "intelligenceSection"
            Layout.fillWidth: true
            Layout.preferredHeight: 0
        }
    }
}
