import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App
import Vantor.Chat

// The Memory Atlas page: the graph of the engine's episodic memory once one
// is ready, or the state that stands in for it (unsupported, switched off,
// being built, in need of repair, too sparse, failed).
Rectangle {
    id: page
    objectName: "memoryAtlasPage"

    // The page's title, already translated.
    property string title: ""
    property DaemonManager daemonManager: null
    readonly property alias model: pageModel
    readonly property int phase: pageModel.phase

    color: Theme.vdSurface

    MemoryAtlasPageModel {
        id: pageModel
        daemonManager: page.daemonManager
    }
    onVisibleChanged: visible ? pageModel.start() : pageModel.stop()
    Component.onCompleted: if (visible) pageModel.start()
    Component.onDestruction: pageModel.stop()

    // loading
    ColumnLayout {
        objectName: "memoryAtlasLoading"
        anchors.centerIn: parent
        visible: page.phase === MemoryAtlasPageModel.Loading
        spacing: 8
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 24
            implicitHeight: 24
            running: parent.visible
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("MemoryAtlas.NativeLoading")
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.vdTextSecondary
        }
    }

    // unsupported and sparse: one empty state filling the page
    EmptyStateView {
        objectName: "memoryAtlasUnsupported"
        anchors.fill: parent
        maximumTextWidth: width - 48
        visible: page.phase === MemoryAtlasPageModel.Unsupported
        icon: "cpu"
        title: qsTrId("MemoryAtlas.Unsupported.Title")
        subtitle: pageModel.unsupportedDetail
    }
    EmptyStateView {
        objectName: "memoryAtlasSparse"
        anchors.fill: parent
        maximumTextWidth: width - 48
        visible: page.phase === MemoryAtlasPageModel.Sparse
        icon: "brain"
        title: qsTrId("MemoryAtlas.Sparse.Title")
        subtitle: qsTrId("MemoryAtlas.Sparse.Subtitle")
    }

    // onboarding (memory off): the way into the settings at the top trailing
    // corner, the empty state filling the rest of the page
    Item {
        objectName: "memoryAtlasOnboarding"
        anchors.fill: parent
        visible: page.phase === MemoryAtlasPageModel.Onboarding
        RowLayout {
            id: onboardingBar
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.topMargin: 12
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 0
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "memoryAtlasOpenSettings"
                variant: VdButton.Primary
                text: qsTrId("MemoryAtlas.Empty.OpenSettings")
                ToolTip.visible: hovered
                ToolTip.text: qsTrId("MemoryAtlas.Empty.Hint")
                onClicked: pageModel.openMemorySettings()
            }
        }
        EmptyStateView {
            anchors.top: onboardingBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            maximumTextWidth: Math.min(page.width - 48, 420)
            icon: "brain"
            title: qsTrId("MemoryAtlas.Empty.Title")
            subtitle: qsTrId("MemoryAtlas.Empty.Subtitle")
        }
    }

    // building, repair and failed: centred, 16 apart
    ColumnLayout {
        objectName: "memoryAtlasBuilding"
        anchors.centerIn: parent
        visible: page.phase === MemoryAtlasPageModel.Building
        spacing: 16
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 24
            implicitHeight: 24
            running: parent.visible
        }
        EmptyStateView {
            Layout.alignment: Qt.AlignHCenter
            maximumTextWidth: page.width - 48
            icon: "brain"
            title: qsTrId("MemoryAtlas.Building.Title")
            subtitle: qsTrId("MemoryAtlas.Building.Subtitle")
            fillsAvailableSpace: false
        }
    }
    ColumnLayout {
        objectName: "memoryAtlasRepair"
        anchors.centerIn: parent
        visible: page.phase === MemoryAtlasPageModel.Repair
        spacing: 16
        EmptyStateView {
            Layout.alignment: Qt.AlignHCenter
            maximumTextWidth: page.width - 48
            icon: "exclamationmark.triangle"
            title: qsTrId("Memory engine needs reinstall")
            fillsAvailableSpace: false
        }
        VdButton {
            objectName: "memoryAtlasRepairSettings"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Secondary
            text: qsTrId("MemoryAtlas.Repair.OpenSettings")
            onClicked: pageModel.openMemorySettings()
        }
    }
    ColumnLayout {
        objectName: "memoryAtlasFailed"
        anchors.centerIn: parent
        visible: page.phase === MemoryAtlasPageModel.Failed
        spacing: 16
        EmptyStateView {
            Layout.alignment: Qt.AlignHCenter
            maximumTextWidth: page.width - 48
            icon: "exclamationmark.triangle"
            title: qsTrId("MemoryAtlas.Failed.Title")
            subtitle: qsTrId("MemoryAtlas.Failed.Subtitle")
            fillsAvailableSpace: false
        }
        VdButton {
            objectName: "memoryAtlasRetry"
            Layout.alignment: Qt.AlignHCenter
            variant: VdButton.Secondary
            text: qsTrId("MemoryAtlas.Failed.Retry")
            onClicked: pageModel.reload()
        }
    }

    // ready: the graph below, the memory-off banner and the refresh chip above it
    Item {
        id: readyLayer
        objectName: "memoryAtlasReady"
        anchors.fill: parent
        visible: page.phase === MemoryAtlasPageModel.Ready

        // A new pane for every ready graph: every load leaves the ready
        // phase first, so the page is never updated in place.
        WebViewLoader {
            id: webLoader
            objectName: "memoryAtlasWebLoader"
            anchors.fill: parent
            wanted: page.phase === MemoryAtlasPageModel.Ready
            file: Qt.resolvedUrl("MemoryAtlasWebPane.qml")
            onLoaded: item.dataScript = Qt.binding(() => pageModel.dataScript)
        }
        Connections {
            target: webLoader.item
            function onFailed() { pageModel.showFailure() }
        }

        ColumnLayout {
            anchors.top: parent.top
            anchors.topMargin: 56
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Rectangle {
                objectName: "memoryAtlasOffBanner"
                Layout.alignment: Qt.AlignHCenter
                visible: pageModel.memoryOffBannerShown
                implicitWidth: bannerRow.implicitWidth + 28
                implicitHeight: bannerRow.implicitHeight + 14
                radius: height / 2
                color: Qt.rgba(Theme.vdSurfaceSecondary.r, Theme.vdSurfaceSecondary.g,
                               Theme.vdSurfaceSecondary.b, 0.94)
                border.width: 1
                border.color: Theme.vdBorderColor
                RowLayout {
                    id: bannerRow
                    anchors.centerIn: parent
                    spacing: 10
                    Text {
                        text: qsTrId("MemoryAtlas.OffBanner")
                        font.pixelSize: 12
                        color: Theme.vdTextSecondary
                    }
                    VdButton {
                        objectName: "memoryAtlasBannerSettings"
                        variant: VdButton.Ghost
                        text: qsTrId("MemoryAtlas.Empty.OpenSettings")
                        onClicked: pageModel.openMemorySettings()
                    }
                }
            }
            VdButton {
                objectName: "memoryAtlasRefreshChip"
                Layout.alignment: Qt.AlignHCenter
                visible: pageModel.newBundleAvailable
                variant: VdButton.Primary
                text: qsTrId("MemoryAtlas.RefreshChip")
                onClicked: pageModel.reload()
            }
        }
    }
}
