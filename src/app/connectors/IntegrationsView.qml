import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Connectors, Browser and MCP Servers page: one of three panes, fixed
// when the page is made. The connectors pane puts the connector list (3/7)
// beside the selected connector's tinted card (4/7): provider header with
// its status pill, the connector's section, the experience preview. Over
// every pane the connect and registration sheets, then the eight
// confirmations. The state and decisions are IntegrationsPageState's.
Rectangle {
    id: root

    // The page's title, already translated.
    property string title: ""
    required property IntegrationsViewModel viewModel
    property bool isDaemonConnected: false
    // "connectors", "browser" or "mcp".
    property string pane: "connectors"
    property ToastManager toast: null
    readonly property IntegrationsPageState page: pageState

    function toneColor(tone) {
        switch (tone) {
        case "success": return Theme.vdSuccess
        case "pending": return Theme.vdWarning
        case "failed": return Theme.vdDestructive
        }
        return Theme.faded(Theme.vdTextSecondary, 0.5)
    }

    objectName: "integrationsPage_" + pane
    color: Theme.faded(Theme.vdSurfaceSecondary, 0.25)

    IntegrationsPageState {
        id: pageState
        pane: root.pane
        viewModel: root.viewModel
        toast: root.toast
        isDaemonConnected: root.isDaemonConnected
    }

    // ---- The connectors pane.
    Item {
        id: connectorsPane
        objectName: "connectorsPane"
        anchors.fill: parent
        visible: root.pane === "connectors"
        Component.onCompleted: if (visible) Qt.callLater(pageState.connectorsPaneAppeared)
        Component.onDestruction: pageState.connectorsPaneDisappeared()

        RowLayout {
            anchors.fill: parent
            spacing: 0

            // The connections could not be read: why, and Retry, in place
            // of connectors that would all read "Not connected".
            SkillsListFailure {
                objectName: "connectorListFailed"
                Layout.fillHeight: true
                Layout.preferredWidth: connectorsPane.width * 3 / 7
                visible: pageState.connectorsLoadFailure !== ""
                iconName: "exclamationmark.triangle"
                iconColor: Theme.vdDestructive
                text: pageState.connectorsLoadFailure
                onRetry: pageState.retryConnectors()
            }
            ScrollView {
                id: listColumn
                objectName: "connectorList"
                visible: pageState.connectorsLoadFailure === ""
                Layout.fillHeight: true
                Layout.preferredWidth: connectorsPane.width * 3 / 7
                ScrollBar.vertical.policy: ScrollBar.AsNeeded
                contentWidth: availableWidth

                Column {
                    width: listColumn.availableWidth - 16
                    x: 8
                    y: 10
                    spacing: 0
                    Repeater {
                        model: pageState.connectorRows
                        delegate: Column {
                            id: connector
                            // ConnectorListModel's roles.
                            required property string raw
                            required property string name
                            required property string icon
                            required property string summary
                            required property string tone
                            required property bool isSelected
                            required property int index
                            width: parent.width
                            ConnectorListRow {
                                width: parent.width
                                provider: connector.raw
                                iconName: connector.icon
                                name: connector.name
                                summary: connector.summary
                                statusColor: root.toneColor(connector.tone)
                                isSelected: connector.isSelected
                                onTapped: pageState.selectConnector(connector.raw)
                            }
                            // A divider after every row but the last.
                            Rectangle {
                                visible: connector.index < 6
                                objectName: "connectorDivider_" + connector.index
                                x: 14
                                width: parent.width - 28
                                height: 1
                                color: Theme.faded(Theme.vdBorderColor, 0.6)
                            }
                        }
                    }
                }
            }

            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: connectorsPane.width * 4 / 7

                // The tinted card (the skills page's card: a diagonal
                // three-stop wash, radius 14, outline and soft shadow).
                SkillsCard {
                    id: card
                    objectName: "connectorCard"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    stops: [pageState.panelTint.start, pageState.panelTint.middle,
                        pageState.panelTint.end]

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 0

                        // The provider header.
                        RowLayout {
                            objectName: "providerHeader"
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            Layout.topMargin: 14
                            Layout.bottomMargin: 14
                            spacing: 12
                            IntegrationIcon {
                                name: pageState.header.icon
                                size: 42
                            }
                            // A column of its own, not a layout: the tagline's
                            // height follows the width the row gives it. A nested
                            // layout keeps the height the sentence had wrapped at
                            // an earlier, narrower width (the card's first one).
                            Column {
                                spacing: 3
                                Layout.fillWidth: true
                                Layout.preferredWidth: Math.max(providerName.implicitWidth,
                                                                providerTagline.implicitWidth)
                                Text {
                                    id: providerName
                                    objectName: "providerName"
                                    width: parent.width
                                    text: pageState.header.name
                                    wrapMode: Text.Wrap
                                    color: Theme.vdTextPrimary
                                    font: VdFont.poppinsMedium(17)
                                }
                                Text {
                                    id: providerTagline
                                    objectName: "providerTagline"
                                    width: parent.width
                                    text: pageState.header.tagline
                                    // A narrow card wraps the sentence rather than cut it.
                                    wrapMode: Text.Wrap
                                    color: Theme.vdTextSecondary
                                    font: VdFont.poppins(13)
                                }
                            }
                            Rectangle {
                                objectName: "statusPill"
                                readonly property color tone: root.toneColor(pageState.header.tone)
                                implicitWidth: pillRow.implicitWidth + 18
                                implicitHeight: pillRow.implicitHeight + 8
                                radius: height / 2
                                color: Theme.faded(tone, 0.12)
                                Row {
                                    id: pillRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    Rectangle {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 7
                                        height: 7
                                        radius: 3.5
                                        color: parent.parent.tone
                                    }
                                    Text {
                                        objectName: "statusPillWord"
                                        text: pageState.header.word
                                        color: Theme.vdTextPrimary
                                        font: VdFont.poppins(12)
                                    }
                                }
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            height: 1
                            color: Theme.faded(Theme.vdBorderColor, 0.35)
                        }
                        ScrollView {
                            id: formScroll
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            contentWidth: availableWidth
                            ColumnLayout {
                                width: formScroll.availableWidth - 32
                                x: 16
                                spacing: 16
                                Item { implicitHeight: 4 }
                                SlackSection {
                                    visible: pageState.selectedConnector === "slack"
                                    Layout.fillWidth: true
                                    page: pageState
                                }
                                LineSection {
                                    visible: pageState.selectedConnector === "line"
                                    Layout.fillWidth: true
                                    page: pageState
                                }
                                WeComSection {
                                    visible: pageState.selectedConnector === "wecom"
                                    Layout.fillWidth: true
                                    page: pageState
                                }
                                WeChatSection {
                                    visible: pageState.selectedConnector === "wechat"
                                    Layout.fillWidth: true
                                    page: pageState
                                }
                                TeamsSection {
                                    visible: pageState.selectedConnector === "teams"
                                    Layout.fillWidth: true
                                    page: pageState
                                }
                                FeishuSection {
                                    visible: pageState.selectedConnector === "lark"
                                    Layout.fillWidth: true
                                    page: pageState
                                    platform: "lark"
                                }
                                FeishuSection {
                                    visible: pageState.selectedConnector === "feishu"
                                    Layout.fillWidth: true
                                    page: pageState
                                    platform: "feishu"
                                }
                                ConnectorExperiencePreview {
                                    objectName: "connectorPreviewSection"
                                    Layout.fillWidth: true
                                    // The card's wash where the preview begins.
                                    backdrop: Qt.tint(Theme.vdSurface, pageState.panelTint.start)
                                    provider: pageState.selectedConnector
                                }
                                Item { implicitHeight: 8 }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- The MCP servers page.
    Loader {
        anchors.fill: parent
        active: root.pane === "mcp"
        sourceComponent: MCPServersView {
            viewModel: root.viewModel
        }
    }

    // ---- The browser automation pane.
    Loader {
        anchors.fill: parent
        active: root.pane === "browser"
        sourceComponent: BrowserPane {
            viewModel: root.viewModel
            page: pageState
        }
    }

    // ---- Sheets over every pane.
    WeComRegistrationSheet {
        page: pageState
        viewModel: root.viewModel
        isShown: root.viewModel !== null && root.viewModel.isShowingWeComRegistration
    }
    WeChatConnectSheet {
        page: pageState
        viewModel: root.viewModel
        isShown: root.viewModel !== null && root.viewModel.isShowingWeChatConnect
    }
    CodeLinkSheet {
        page: pageState
        viewModel: root.viewModel
        channel: "line"
        isShown: root.viewModel !== null && root.viewModel.isShowingLineConnect
    }
    FeishuAppRegistrationSheet {
        page: pageState
        viewModel: root.viewModel
    }
    CodeLinkSheet {
        page: pageState
        viewModel: root.viewModel
        channel: "teams"
        isShown: root.viewModel !== null && root.viewModel.isShowingTeamsConnect
    }
    TeamsRegistrationSheet {
        page: pageState
        viewModel: root.viewModel
        isShown: root.viewModel !== null && root.viewModel.isShowingTeamsRegistration
    }

    // ---- The confirmations, after the sheets.
    ConnectorConfirmation {
        page: pageState
        kind: "deleteFeishuApp"
        isOpen: pageState.deleteFeishuAppTarget !== ""
        title: qsTrId("Delete bot?")
        message: qsTrId("This removes the bot install and stops inbound subscriptions for it.")
        buttonText: qsTrId("Delete")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "disconnectSlack"
        isOpen: pageState.disconnectTarget !== ""
        title: qsTrId("Disconnect workspace?")
        message: qsTrId("This will remove the Slack connection and all channel mappings for this workspace.")
        buttonText: qsTrId("Disconnect")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "disconnectFeishu"
        isOpen: pageState.disconnectFeishuTarget !== ""
        title: qsTrId("Disconnect Feishu workspace?")
        message: qsTrId("This will remove the Feishu connection and all channel mappings for this workspace.")
        buttonText: qsTrId("Disconnect")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "deleteWeCom"
        isOpen: pageState.deleteWeComTarget !== ""
        title: qsTrId("Delete WeCom bot?")
        message: qsTrId("This removes the bot install and stops inbound WeCom subscriptions for it.")
        buttonText: qsTrId("Delete")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "deleteWeChat"
        isOpen: pageState.deleteWeChatTarget !== ""
        title: qsTrId("Disconnect WeChat account?")
        message: qsTrId("This unlinks the WeChat account and stops inbound messages for it. You can reconnect anytime.")
        buttonText: qsTrId("Disconnect")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "deleteTeamsInstall"
        isOpen: pageState.deleteTeamsInstallTarget !== ""
        title: qsTrId("Delete Teams bot?")
        message: qsTrId("This removes the bot registration and disconnects every Teams conversation bound to it.")
        buttonText: qsTrId("Delete")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "unbindTeams"
        isOpen: pageState.unbindTeamsTarget !== ""
        title: qsTrId("Disconnect conversation?")
        message: qsTrId("Messages from this Teams conversation will no longer reach Vantor. You can reconnect anytime.")
        buttonText: qsTrId("Disconnect")
    }
    ConnectorConfirmation {
        page: pageState
        kind: "disconnectLine"
        isOpen: pageState.isShowingLineDisconnect
        title: qsTrId("Disconnect LINE?")
        message: qsTrId("This unlinks your LINE account from Vantor. You can reconnect anytime.")
        buttonText: qsTrId("Disconnect")
    }
}
