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

    // One entry of the page's integrationRows.
    property var integration: ({})
    property MCPServersPageState page: null
    readonly property color statusColor: {
        switch (integration.tone) {
        case "warning": return Theme.vdWarning
        case "destructive": return Theme.vdDestructive
        case "success": return Theme.vdSuccess
        }
        return Theme.vdTextSecondary
    }

    objectName: "mcpIntegration_" + integration.id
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
            name: card.integration.icon || ""
            size: 22
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "mcpIntegrationTitle_" + card.integration.id
                Layout.fillWidth: true
                text: card.integration.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                objectName: "mcpIntegrationStatus_" + card.integration.id
                Layout.fillWidth: true
                text: card.integration.status || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: card.statusColor
                font: VdFont.poppins(12)
            }
        }
        VdButton {
            objectName: "mcpIntegrationRetry_" + card.integration.id
            visible: card.integration.element === "retry"
            variant: VdButton.Ghost
            text: qsTrId("Retry")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.retryIntegrationTools(card.integration.id)
        }
        VdButton {
            objectName: "mcpIntegrationReconnect_" + card.integration.id
            visible: card.integration.element === "reconnect"
            enabled: card.integration.needsEngineUpdate !== true
            variant: VdButton.Ghost
            text: qsTrId("Reconnect")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.reconnectIntegration(card.integration.id)
        }
        VdButton {
            objectName: "mcpIntegrationCancel_" + card.integration.id
            visible: card.integration.element === "cancel"
            variant: VdButton.Ghost
            text: qsTrId("Cancel")
            font: VdFont.poppins(13)
            onClicked: if (card.page) card.page.cancelIntegration(card.integration.id)
        }
        BusyIndicator {
            objectName: "mcpIntegrationSpinner_" + card.integration.id
            visible: card.integration.element === "spinner"
            running: visible
            padding: 0
            palette.dark: Theme.vdTextSecondary
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            Layout.alignment: Qt.AlignVCenter
        }
        VdSwitch {
            objectName: "mcpIntegrationSwitch_" + card.integration.id
            // The card's title says what the switch turns on and off.
            Accessible.name: card.integration.title || ""
            Layout.alignment: Qt.AlignVCenter
            checked: card.integration.isOn === true
            enabled: card.integration.switchEnabled === true
            onToggled: {
                const wanted = checked
                // The shown value follows the model, never the click.
                checked = Qt.binding(() => card.integration.isOn === true)
                if (card.page)
                    card.page.toggleIntegration(card.integration.id, wanted)
            }
        }
    }
}
