import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One app integration of the MCP servers page: the service's logo, its
// title and status line, the button or spinner of its connect flow and its
// switch. The card draws one entry of the page's integrationRows and hands
// every gesture to the page; it changes nothing itself.
Rectangle {
    id: card

    // One row of the page's integrationRows (AppIntegrationListModel's roles).
    required property string integrationId
    required property string title
    required property string icon
    required property bool isOn
    required property bool switchEnabled
    required property bool needsEngineUpdate
    required property string status
    required property string tone
    required property string element
    property MCPServersPageState page: null
    readonly property color statusColor: {
        switch (card.tone) {
        case "warning": return Theme.vdWarning
        case "destructive": return Theme.vdDestructive
        case "success": return Theme.vdSuccess
        }
        return Theme.vdTextSecondary
    }

    objectName: "mcpIntegration_" + card.integrationId
    implicitHeight: content.implicitHeight + 28
    radius: 10
    color: Theme.vdSurface
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.5)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        IntegrationIcon {
            Layout.alignment: Qt.AlignVCenter
            name: card.icon
            size: 22
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "mcpIntegrationTitle_" + card.integrationId
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                objectName: "mcpIntegrationStatus_" + card.integrationId
                Layout.fillWidth: true
                text: card.status
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.statusColor
                font: VdFont.poppins(12)
            }
        }
        VdButton {
            objectName: "mcpIntegrationRetry_" + card.integrationId
            visible: card.element === "retry"
            variant: VdButton.Ghost
            text: qsTrId("Retry")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.retryIntegrationTools(card.integrationId)
        }
        VdButton {
            objectName: "mcpIntegrationReconnect_" + card.integrationId
            visible: card.element === "reconnect"
            enabled: !card.needsEngineUpdate
            variant: VdButton.Ghost
            text: qsTrId("Reconnect")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.reconnectIntegration(card.integrationId)
        }
        VdButton {
            objectName: "mcpIntegrationCancel_" + card.integrationId
            visible: card.element === "cancel"
            variant: VdButton.Ghost
            text: qsTrId("Cancel")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.cancelIntegration(card.integrationId)
        }
        BusyIndicator {
            objectName: "mcpIntegrationSpinner_" + card.integrationId
            visible: card.element === "spinner"
            running: visible
            padding: 0
            palette.dark: Theme.vdTextSecondary
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Layout.alignment: Qt.AlignVCenter
        }
        VdSwitch {
            objectName: "mcpIntegrationSwitch_" + card.integrationId
            // The card's title says what the switch turns on and off.
            Accessible.name: card.title
            Layout.alignment: Qt.AlignVCenter
            checked: card.isOn
            enabled: card.switchEnabled
            onToggled: {
                const wanted = checked
                // The shown value follows the model, never the click.
                checked = Qt.binding(() => card.isOn)
                if (card.page)
                    card.page.toggleIntegration(card.integrationId, wanted)
            }
        }
    }
}
