import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One configured MCP server: its status dot, name and detail line, the
// missing-credentials warning, one progress hint, Edit and delete (not for
// built-in servers), the setup-guide link and the enable switch. The card
// draws one entry of the page's serverCards and hands every gesture to the
// page; it changes nothing itself.
Rectangle {
    id: card

    // One row of the page's serverCards (MCPServerListModel's roles).
    required property string serverId
    required property string name
    required property string title
    required property string detail
    required property bool hasDetail
    required property bool missingCredentials
    required property string tone
    required property string hint
    required property bool switchOn
    required property bool hasGuide
    required property bool isBuiltin
    property MCPServersPageState page: null
    readonly property bool editable: !isBuiltin
    // The warning orange of the theme, for the warnings of the card.
    readonly property color warningOrange: Theme.warningOrange
    readonly property color statusColor: {
        switch (card.tone) {
        case "success": return Theme.vdSuccess
        case "destructive": return Theme.vdDestructive
        case "secondary": return Theme.vdTextSecondary
        }
        return Theme.faded(Theme.vdWarning, 0.6)
    }

    function edit() {
        if (page && editable)
            page.editServer(card.serverId)
    }
    function remove() {
        if (page && editable)
            page.requestDelete(card.serverId)
    }

    objectName: "mcpServer_" + card.name
    implicitHeight: content.implicitHeight + 28
    radius: 10
    color: Theme.vdSurface
    border.width: 1
    border.color: Theme.faded(Theme.vdBorderColor, 0.5)

    // The whole card is the area of the double click and the menu.
    TapHandler {
        enabled: card.editable
        acceptedButtons: Qt.LeftButton
        onDoubleTapped: card.edit()
    }
    TapHandler {
        enabled: card.editable
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.popup(card, point.position)
    }
    // The menu key on the card's controls opens it too.
    Keys.onMenuPressed: if (card.editable) menu.openFor(card)
    VdMenu {
        id: menu
        objectName: "mcpServerMenu_" + card.name
        VdMenuItem {
            objectName: "mcpServerMenuEdit_" + card.name
            text: qsTrId("Edit")
            onTriggered: card.edit()
        }
        VdMenuSeparator {}
        VdMenuItem {
            objectName: "mcpServerMenuDelete_" + card.name
            text: qsTrId("Delete")
            destructive: true
            onTriggered: card.remove()
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        Rectangle {
            objectName: "mcpServerDot_" + card.name
            Layout.alignment: Qt.AlignVCenter
            width: 8
            height: 8
            radius: 4
            color: card.statusColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "mcpServerTitle_" + card.name
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                objectName: "mcpServerDetail_" + card.name
                Layout.fillWidth: true
                visible: card.hasDetail
                text: card.detail
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                color: Theme.vdTextSecondary
                font: VdFont.poppins(12)
            }
            VantorIconLabel {
                objectName: "mcpServerMissing_" + card.name
                visible: card.missingCredentials
                vantorIcon: "exclamationmark.triangle.fill"
                text: qsTrId("Missing credentials")
                color: card.warningOrange
                font: VdFont.poppins(12)
                size: 12
            }
            VantorIconLabel {
                objectName: "mcpServerMark_" + card.name
                readonly property string hint: card.hint
                readonly property bool failed: hint === "applyFailed"
                readonly property bool waitsForBrowser: hint === "enabling"
                visible: hint !== "" && hint !== "timedOut"
                vantorIcon: failed ? "exclamationmark.triangle.fill"
                          : waitsForBrowser ? "globe" : "arrow.triangle.2.circlepath"
                text: {
                    switch (hint) {
                    case "applying": return qsTrId("MCPServers.Applying.Hint")
                    case "enablingAuthorized": return qsTrId("MCPServers.Enabling.HintAuthorized")
                    case "enabling": return qsTrId("MCPServers.Enabling.Hint")
                    case "applyFailed": return qsTrId("MCPServers.Applying.Failed")
                    }
                    return ""
                }
                color: failed ? card.warningOrange : Theme.vdTextSecondary
                font: VdFont.poppins(12)
                size: 12
            }
            RowLayout {
                visible: card.hint === "timedOut"
                spacing: 6
                Text {
                    objectName: "mcpServerTimeout_" + card.name
                    text: qsTrId("MCPServers.Enabling.Timeout")
                    textFormat: Text.PlainText
                    color: Theme.vdWarning
                    font: VdFont.poppins(12)
                }
                VdButton {
                    objectName: "mcpServerRetry_" + card.name
                    variant: VdButton.Ghost
                    text: qsTrId("MCPServers.Enabling.Retry")
                    font: VdFont.poppins(11)
                    topPadding: 2
                    bottomPadding: 2
                    onClicked: if (card.page) card.page.retryServer(card.serverId)
                }
            }
        }
        RowLayout {
            visible: card.editable
            spacing: 8
            VdButton {
                objectName: "mcpServerEdit_" + card.name
                variant: VdButton.Ghost
                text: qsTrId("Edit")
                font: VdFont.poppins(13)
                onClicked: card.edit()
            }
            VdButton {
                objectName: "mcpServerDelete_" + card.name
                variant: VdButton.Icon
                iconName: "trash"
                iconSize: 13
                foregroundOverride: Theme.vdDestructive
                Accessible.name: qsTrId("Delete")
                onClicked: card.remove()
            }
        }
        VdButton {
            objectName: "mcpServerGuide_" + card.name
            visible: card.hasGuide
            variant: VdButton.Icon
            iconName: "questionmark.circle"
            iconSize: 15
            foregroundOverride: Theme.vdAccent
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("Open the setup guide")
            onClicked: if (card.page) card.page.openSetupGuide(card.serverId)
        }
        VdSwitch {
            objectName: "mcpServerSwitch_" + card.name
            // The card's title says what the switch turns on and off.
            Accessible.name: card.title || card.name || ""
            checked: card.switchOn
            onToggled: {
                const wanted = checked
                // The shown state follows the model, never the click.
                checked = Qt.binding(() => card.switchOn)
                if (card.page)
                    card.page.switchServer(card.serverId, wanted)
            }
        }
    }
}
