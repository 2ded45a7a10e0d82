import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.Island

// An approval under its row: what is asked, the computer-use explanation,
// and Deny, Allow Once and Always Allow, with the spinner while the decision
// is sent and the error of a failed one. A decision taken in a window of its
// own has one button, which brings that window back.
Rectangle {
    id: card

    property string requestID
    property string toolName
    property string title
    property string subtitle
    property string denyLabel
    property string allowOnceLabel
    // What the allow button sends; a button without a label is not shown.
    property string allowDecision: "allow"
    property string alwaysAllowLabel
    property bool alwaysAllowDisabled: false
    property string alwaysAllowTooltip
    property bool inFlight: false
    property string error
    property IslandController controller: null
    readonly property color amber: Qt.rgba(0.96, 0.64, 0.36, 1)

    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Qt.rgba(0.96, 0.64, 0.36, 0.10)
    border.width: 1
    border.color: Qt.rgba(0.96, 0.64, 0.36, 0.35)

    function decide(decision) {
        card.controller?.decide(card.requestID, decision, card.toolName)
    }

    component DecisionButton: IslandActionButton {
        id: decision
        property alias label: text.text
        property color textColor: "white"
        property color fill: "transparent"
        property color stroke: "transparent"
        accessibleName: text.text
        implicitWidth: text.implicitWidth + 24
        implicitHeight: text.implicitHeight + 10
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: decision.fill
            border.width: decision.stroke.a > 0 ? 1 : 0
            border.color: decision.stroke
        }
        Text {
            id: text
            anchors.centerIn: parent
            color: decision.textColor
            font.pixelSize: 12
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
    }

    ColumnLayout {
        id: column
        x: 10; y: 10
        width: card.width - 20
        spacing: 8

        Text {
            objectName: "approvalTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            color: card.amber
            font.pixelSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Text {
            visible: text !== ""
            Layout.fillWidth: true
            text: card.subtitle
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.62)
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            DecisionButton {
                objectName: "denyButton"
                visible: card.denyLabel !== ""
                label: card.denyLabel
                busy: card.inFlight
                // The island is always dark: the dark appearance's deny colours.
                textColor: Theme.tokenHex("vdApprovalDenyForeground", true)
                fill: Theme.faded(Theme.tokenHex("vdApprovalDenyBase", true), 0.22)
                stroke: Theme.faded(Theme.tokenHex("vdApprovalDenyBase", true), 0.55)
                onActivated: card.decide("deny")
            }
            DecisionButton {
                objectName: "allowButton"
                label: card.allowOnceLabel
                busy: card.inFlight
                textColor: Qt.rgba(1, 1, 1, 0.92)
                fill: Qt.rgba(1, 1, 1, 0.10)
                stroke: Qt.rgba(1, 1, 1, 0.18)
                visible: card.allowOnceLabel !== ""
                onActivated: card.decide(card.allowDecision)
            }
            DecisionButton {
                id: always
                objectName: "alwaysAllowButton"
                visible: card.alwaysAllowLabel !== ""
                label: card.alwaysAllowLabel
                busy: card.inFlight || card.alwaysAllowDisabled
                tooltip: card.alwaysAllowTooltip
                fill: Qt.rgba(0.16, 0.42, 0.27, 1)
                onActivated: card.decide("always_allow")
            }
            BusyIndicator {
                objectName: "approvalSpinner"
                visible: card.inFlight
                running: visible
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }
            Text {
                objectName: "approvalError"
                visible: text !== ""
                Layout.fillWidth: true
                text: card.error
                textFormat: Text.PlainText
                color: Qt.rgba(1, 0.23, 0.19, 0.85)
                font.pixelSize: 11
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { Layout.fillWidth: true; visible: card.error === "" }
        }
    }
}
