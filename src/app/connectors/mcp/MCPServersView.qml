import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The MCP servers page: the header with search and "Add Server", the
// counters, the app integrations as rows with their switches, then the
// server rows or the loading, empty or no-match block; over it the editor,
// the address sheet and the delete and enable confirmations. The state and
// decisions are MCPServersPageState's.
Rectangle {
    id: root

    property IntegrationsViewModel viewModel: null
    readonly property MCPServersPageState page: pageState
    readonly property mcpServersOverviewState overview: pageState.overview

    objectName: "mcpServersPage"
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)

    MCPServersPageState {
        id: pageState
        viewModel: root.viewModel
    }
    Component.onCompleted: Qt.callLater(pageState.appeared)
    Component.onDestruction: pageState.disappeared()

    component AddServerButton: VdButton {
        objectName: "mcpAddServer"
        text: qsTrId("Add Server")
        iconName: "plus"
        font: VdFont.poppins(13)
        variant: VdButton.Primary
        onClicked: pageState.addServer()
    }

    component CounterPill: Rectangle {
        property int count: 0
        property string label: ""
        property color tint: Theme.vdTextPrimary
        implicitWidth: pillRow.implicitWidth + 22
        implicitHeight: pillRow.implicitHeight + 14
        radius: height / 2
        color: Theme.vdSurface
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.5)
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            spacing: 7
            Text {
                text: qsTrId("%L1").arg(count)
                // The status colour as it reads on the pill.
                color: Theme.readableText(tint, Theme.vdSurface)
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                text: label
                color: Theme.vdTextSecondary
                font: VdFont.poppins(13)
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- Header bar.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 32
            color: Theme.vdSurface
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 28
                anchors.topMargin: 16
                anchors.bottomMargin: 16
                spacing: 14

                Rectangle {
                    implicitWidth: 42
                    implicitHeight: 42
                    radius: 11
                    color: Theme.faded(Theme.vdAccent, 0.10)
                    VantorIcon {
                        anchors.centerIn: parent
                        name: "server.rack"
                        color: Theme.vdAccent
                        size: 20
                    }
                }
                // The title gives way first in a narrow window, then the
                // search field, so Add Server always stays in view.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    spacing: 2
                    Text {
                        objectName: "mcpTitle"
                        Layout.fillWidth: true
                        text: qsTrId("MCP Servers")
                        color: Theme.vdTextPrimary
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    // Onto more lines before it loses its end: the text
                    // sits in an item of its wrapped height, as the layout
                    // would give it one line's.
                    Item {
                        Layout.fillWidth: true
                        implicitWidth: subtitle.implicitWidth
                        implicitHeight: subtitle.implicitHeight
                        Text {
                            id: subtitle
                            objectName: "mcpSubtitle"
                            width: parent.width
                            text: qsTrId("Extend every agent with external tools and services.")
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(13)
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                        }
                    }
                }
                Rectangle {
                    objectName: "mcpSearchField"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 150
                    Layout.maximumWidth: 220
                    implicitWidth: 220
                    implicitHeight: searchRow.implicitHeight + 14
                    radius: 8
                    color: Theme.vdSurfaceSecondary
                    border.width: 1
                    border.color: Theme.faded(Theme.vdBorderColor, 0.55)
                    VdFocusRing {
                        shown: searchInput.activeFocus
                        targetRadius: parent.radius
                    }
                    RowLayout {
                        id: searchRow
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        anchors.topMargin: 7
                        anchors.bottomMargin: 7
                        spacing: 7
                        VantorIcon {
                            name: "magnifyingglass"
                            color: Theme.vdTextSecondary
                            size: 11
                        }
                        TextField {
                            id: searchInput
                            objectName: "mcpSearchInput"
                            Layout.fillWidth: true
                            padding: 0
                            background: null
                            placeholderText: qsTrId("Search MCP servers")
                            Accessible.name: placeholderText
                            placeholderTextColor: Theme.readableText(
                                    Theme.faded(Theme.vdTextSecondary, 0.7), Theme.vdSurfaceSecondary)
                            color: Theme.vdTextPrimary
                            font: VdFont.poppins(13)
                            text: pageState.searchText
                            onTextEdited: pageState.searchText = text
                        }
                        VdButton {
                            objectName: "mcpClearSearch"
                            visible: pageState.searchText.length > 0
                            variant: VdButton.Icon
                            iconName: "xmark.circle.fill"
                            iconSize: 11
                            Accessible.name: qsTrId("Clear")
                            onClicked: pageState.clearSearch()
                        }
                    }
                }
                AddServerButton {}
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.6)
        }

        // ---- Content.
        ScrollView {
            id: scroller
            objectName: "mcpContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            Item {
                width: scroller.availableWidth
                implicitHeight: content.implicitHeight + 56

                ColumnLayout {
                    id: content
                    width: Math.min(1100, parent.width - 56)
                    x: (parent.width - width) / 2
                    y: 28
                    spacing: 18

                    // The counters.
                    RowLayout {
                        objectName: "mcpCounters"
                        Layout.fillWidth: true
                        spacing: 10
                        CounterPill {
                            objectName: "mcpCounterConfigured"
                            count: root.overview.configured
                            label: qsTrId("Configured")
                            tint: Theme.vdTextPrimary
                        }
                        CounterPill {
                            objectName: "mcpCounterEnabled"
                            count: root.overview.enabled
                            label: qsTrId("Enabled")
                            tint: Theme.vdInfo
                        }
                        CounterPill {
                            objectName: "mcpCounterConnected"
                            count: root.overview.connected
                            label: qsTrId("Connected")
                            tint: Theme.vdSuccess
                        }
                        CounterPill {
                            objectName: "mcpCounterAttention"
                            visible: root.overview.needsAttention > 0
                            count: root.overview.needsAttention
                            label: qsTrId("Needs attention")
                            tint: Theme.vdWarning
                        }
                        Item { Layout.fillWidth: true }
                    }

                    // The app integrations, a card each.
                    ColumnLayout {
                        objectName: "mcpIntegrations"
                        visible: integrationCards.count > 0
                        Layout.fillWidth: true
                        spacing: 12
                        Repeater {
                            id: integrationCards
                            model: pageState.integrationRows
                            delegate: AppIntegrationCard {
                                Layout.fillWidth: true
                                page: pageState
                            }
                        }
                    }

                    // Where the server rows stand.
                    Item {
                        objectName: "mcpLoading"
                        visible: root.overview.placeholder === "loading"
                        Layout.fillWidth: true
                        implicitHeight: 220
                        BusyIndicator {
                            anchors.centerIn: parent
                            running: parent.visible
                        }
                    }
                    Rectangle {
                        objectName: "mcpEmpty"
                        visible: root.overview.placeholder === "empty"
                        Layout.fillWidth: true
                        implicitHeight: Math.max(260, emptyColumn.implicitHeight + 48)
                        radius: 12
                        color: Theme.vdSurface
                        border.width: 1
                        border.color: Theme.faded(Theme.vdBorderColor, 0.5)
                        ColumnLayout {
                            id: emptyColumn
                            anchors.centerIn: parent
                            spacing: 12
                            VantorIcon {
                                Layout.alignment: Qt.AlignHCenter
                                name: "server.rack"
                                color: Theme.faded(Theme.vdTextSecondary, 0.35)
                                size: 42
                            }
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTrId("Add your first MCP server")
                                color: Theme.vdTextPrimary
                                font: VdFont.poppinsMedium(17)
                            }
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTrId("Add a server to extend agents with external tools and services.")
                                color: Theme.vdTextSecondary
                                font: VdFont.poppins(13)
                            }
                            AddServerButton {
                                objectName: "mcpEmptyAddServer"
                                Layout.alignment: Qt.AlignHCenter
                                Layout.topMargin: 4
                            }
                        }
                    }
                    Item {
                        objectName: "mcpNoMatch"
                        visible: root.overview.placeholder === "noSearchResults"
                        Layout.fillWidth: true
                        implicitHeight: Math.max(220, noMatchColumn.implicitHeight + 40)
                        ColumnLayout {
                            id: noMatchColumn
                            anchors.centerIn: parent
                            spacing: 8
                            VantorIcon {
                                Layout.alignment: Qt.AlignHCenter
                                name: "magnifyingglass"
                                color: Theme.faded(Theme.vdTextSecondary, 0.4)
                                size: 28
                            }
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTrId("No matching servers")
                                color: Theme.vdTextPrimary
                                font: VdFont.poppinsMedium(17)
                            }
                            Text {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTrId("Try a different server name, command, or URL.")
                                color: Theme.vdTextSecondary
                                font: VdFont.poppins(13)
                            }
                        }
                    }
                    ColumnLayout {
                        objectName: "mcpServerList"
                        visible: root.overview.placeholder === "none"
                                 && serverCards.count > 0
                        Layout.fillWidth: true
                        spacing: 12
                        Repeater {
                            id: serverCards
                            model: pageState.serverCards
                            delegate: MCPServerCard {
                                Layout.fillWidth: true
                                page: pageState
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- Sheets.
    MCPServerEditor {
        page: pageState
    }
    IntegrationAddressSheet {
        page: pageState
        viewModel: root.viewModel
    }

    // ---- Confirmations: delete first, then enable.
    ConnectorConfirmation {
        id: deleteConfirmation
        kind: "deleteMCPServer"
        isOpen: pageState.deleteTarget !== ""
        title: qsTrId("Delete MCP Server?")
        message: qsTrId("This will remove the server configuration.")
        buttonText: qsTrId("Delete")
        // The page's own actions instead of the connectors page's.
        page: QtObject {
            function confirm(kind) { pageState.confirmDelete() }
            function dismissConfirmation(kind) { pageState.dismissDelete() }
        }
    }
    VdAlertDialog {
        id: enableConfirmation
        objectName: "confirm_enableMCPServer"
        width: 380
        visible: pageState.isEnableConfirmOpen
        title: qsTrId("MCPServers.EnableAuth.Title").arg(pageState.pendingAuthServerDisplayName)
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTrId("MCPServers.EnableAuth.Body").arg(pageState.pendingAuthServerDisplayName)
        }
        footer: VdAlertButtons {
            VdButton {
                objectName: "confirmCancel_enableMCPServer"
                variant: VdButton.Ghost
                text: qsTrId("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            VdButton {
                objectName: "confirmButton_enableMCPServer"
                variant: VdButton.Primary
                text: qsTrId("MCPServers.EnableAuth.Enable")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: pageState.confirmEnable()
            }
        }
        onClosed: if (pageState.isEnableConfirmOpen) pageState.dismissEnable()
    }
}
