import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The server-setup sheet: the endpoint and API key, "Test Connection" against
// the server's health route and "Get Started", which also hands the pair to
// the engine. Only its close button (or Escape) dismisses it, and not while
// the pair is being handed over: the engine would take it (and restart on
// it) after the sheet was left. The presenter makes it anew for each
// presentation.
VdSheet {
    id: sheet
    accessibleName: qsTrId("Connect to Server")

    readonly property alias model: setup

    signal completed
    signal skipped

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: 32
    background: Rectangle {
        radius: 12
        color: Theme.vdSurface
        border.color: Theme.faded(Theme.vdTextSecondary, 0.2)
    }

    SetupSheetModel {
        id: setup
        onCompleted: sheet.completed()
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight
        Keys.onEscapePressed: if (!setup.isSaving) sheet.skipped()

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 24

            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                VdButton {
                    objectName: "setupCloseButton"
                    variant: VdButton.Icon
                    iconName: "xmark"
                    iconSize: 12
                    foregroundOverride: Theme.vdTextSecondary
                    Accessible.name: qsTrId("Close")
                    enabled: !setup.isSaving
                    onClicked: sheet.skipped()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "link.badge.plus"
                    size: 36
                    color: Theme.vdAccent
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("Connect to Server")
                    font: VdFont.poppinsMedium(17)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTrId("Enter your API endpoint and key to get started.")
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 12
                rowSpacing: 10
                Text {
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    text: qsTrId("Endpoint URL")
                    font: VdFont.vdBody
                    color: Theme.vdTextPrimary
                }
                VdTextField {
                    objectName: "setupEndpointField"
                    Accessible.name: qsTrId("Endpoint URL")
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    focus: true
                    selectByMouse: true
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                    text: setup.endpoint
                    onTextEdited: setup.endpoint = text
                }
                Text {
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    text: qsTrId("API Key")
                    font: VdFont.vdBody
                    color: Theme.vdTextPrimary
                }
                VdTextField {
                    objectName: "setupKeyField"
                    Layout.fillWidth: true
                    variant: VdFieldChrome.Subtle
                    selectByMouse: true
                    echoMode: TextInput.Password
                    // Named by its label, masked or not.
                    accessibleName: qsTrId("API Key")
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    placeholderText: qsTrId("Paste your API key")
                    text: setup.apiKey
                    onTextEdited: setup.apiKey = text
                }
            }

            RowLayout {
                objectName: "setupResult"
                visible: setup.hasResult
                Layout.fillWidth: true
                spacing: 6
                readonly property color tint: setup.resultSucceeded ? Theme.vdSuccess : Theme.vdDestructive
                VantorIcon {
                    Layout.alignment: Qt.AlignTop
                    name: setup.resultSucceeded ? "checkmark.circle.fill" : "exclamationmark.triangle"
                    size: 14
                    color: parent.tint
                }
                Text {
                    objectName: "setupResultText"
                    Layout.fillWidth: true
                    text: setup.resultMessage
                    wrapMode: Text.Wrap
                    font: VdFont.poppins(13)
                    color: parent.tint
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 12
                VdButton {
                    objectName: "setupTestButton"
                    variant: VdButton.Secondary
                    enabled: setup.buttonsEnabled
                    text: setup.isTesting ? qsTrId("Testing…") : qsTrId("Test Connection")
                    font: VdFont.poppins(13)
                    onClicked: setup.test()
                }
                VdButton {
                    objectName: "setupGetStartedButton"
                    variant: VdButton.Primary
                    enabled: setup.buttonsEnabled
                    text: setup.isSaving ? qsTrId("Connecting…") : qsTrId("Get Started")
                    font: VdFont.poppins(13)
                    onClicked: setup.getStarted()
                }
            }
        }
    }
}
