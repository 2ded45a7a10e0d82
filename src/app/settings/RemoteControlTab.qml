import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Remote Control pane: pairs a phone with this computer through a
// short-lived code, lists the paired phones and revokes the pairing.
Flickable {
    id: tab
    objectName: "remoteControlTab"

    property bool didCopyCode: false
    property bool showingDisconnectConfirmation: false
    readonly property alias model: pairing
    readonly property bool codeShown: pairing.stateName === "code" || pairing.stateName === "expired"
    readonly property bool expired: pairing.stateName === "expired"
    readonly property bool requesting: pairing.stateName === "loading"

    clip: true
    contentWidth: width
    contentHeight: form.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { }

    RemotePairingViewModel { id: pairing }

    Component.onCompleted: pairing.refresh()

    function copyCode() {
        pairing.copyCode()
        didCopyCode = true
        copyReset.restart()
    }
    // The confirmation ends 1.5 s after the first copy, or at once when the
    // code card goes away.
    Timer {
        id: copyReset
        interval: 1500
        onTriggered: tab.didCopyCode = false
    }
    onCodeShownChanged: { copyReset.stop(); didCopyCode = false }
    onExpiredChanged: { copyReset.stop(); didCopyCode = false }

    component SectionHeader: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        textFormat: Text.PlainText
        font: VdFont.poppinsMedium(13)
        color: Theme.vdTextSecondary
    }

    ColumnLayout {
        id: form
        x: 24
        y: 24
        width: tab.width - 48
        spacing: 12

        SectionHeader { text: qsTrId("Remote Control") }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: qsTrId("Use your iPhone to control this computer through Vantor.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(15)
                color: Theme.vdTextPrimary
            }
            Text {
                Layout.fillWidth: true
                text: qsTrId("Generate a short-lived code on this computer, then scan or enter it on your iPhone.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "pairButton"
                variant: VdButton.Primary
                iconName: tab.requesting ? "" : "iphone"
                text: tab.requesting ? "" : qsTrId("Pair iPhone")
                enabled: pairing.stateName !== "loading" && !pairing.hasPairedControllers
                onClicked: pairing.pair()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16; height: 16
                    running: pairing.stateName === "loading"
                    visible: running
                }
            }
        }

        SectionHeader {
            visible: pairing.stateName !== "idle"
            text: qsTrId("Pairing")
        }
        RowLayout {
            visible: pairing.stateName === "loading"
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            BusyIndicator { implicitWidth: 16; implicitHeight: 16; running: parent.visible }
            Text {
                text: qsTrId("Generating code…")
                font: VdFont.poppins(13)
                color: Theme.vdTextSecondary
            }
        }
        ColumnLayout {
            visible: pairing.stateName === "error"
            Layout.fillWidth: true
            spacing: 10
            TextEdit {
                objectName: "pairingErrorText"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                textFormat: TextEdit.PlainText
                text: pairing.message
                font: VdFont.poppins(13)
                color: Theme.vdDestructive
            }
            VdButton {
                variant: VdButton.Tinted
                iconName: "arrow.clockwise"
                text: qsTrId("Try Again")
                onClicked: pairing.pair()
            }
        }
        ColumnLayout {
            objectName: "codeCard"
            visible: tab.codeShown
            Layout.fillWidth: true
            Layout.preferredWidth: form.width
            spacing: 14

            VdQrCode {
                objectName: "pairingQRCode"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 168
                Layout.preferredHeight: 168
                text: pairing.pairingLink
                Accessible.name: qsTrId("Remote pairing QR code")
                visible: tab.codeShown && valid
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: codeRow.implicitWidth + 28
                implicitHeight: codeRow.implicitHeight + 16
                radius: 8
                color: Theme.faded(Theme.vdTextSecondary, 0.08)
                RowLayout {
                    id: codeRow
                    anchors.centerIn: parent
                    spacing: 8
                    TextEdit {
                        objectName: "pairingCodeText"
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        text: pairing.code
                        font.family: "monospace"
                        font.pixelSize: 30
                        font.weight: Font.DemiBold
                        color: tab.expired ? Theme.vdTextSecondary : Theme.vdTextPrimary
                    }
                    VdButton {
                        objectName: "copyCodeButton"
                        variant: VdButton.Icon
                        iconName: tab.didCopyCode ? "checkmark" : "doc.on.doc"
                        enabled: !tab.expired
                        ToolTip.visible: hovered
                        ToolTip.text: tab.didCopyCode ? qsTrId("Copied") : qsTrId("Copy code")
                        Accessible.name: ToolTip.text
                        onClicked: tab.copyCode()
                    }
                }
            }
            Text {
                objectName: "expiryLine"
                Layout.alignment: Qt.AlignHCenter
                text: tab.expired ? qsTrId("Code expired")
                                  : qsTrId("Expires in %@").replace("%@", pairing.countdownText)
                font: VdFont.poppins(tab.expired ? 13 : 12)
                color: Theme.vdTextSecondary
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                VdButton {
                    variant: VdButton.Tinted
                    iconName: "arrow.clockwise"
                    text: tab.expired ? qsTrId("Generate new code") : qsTrId("Regenerate")
                    onClicked: pairing.pair()
                }
                VdButton {
                    variant: VdButton.Ghost
                    text: qsTrId("Clear")
                    onClicked: pairing.clear()
                }
            }
        }

        SectionHeader { text: qsTrId("Paired iPhone") }
        RowLayout {
            Layout.fillWidth: true
            BusyIndicator {
                implicitWidth: 16; implicitHeight: 16
                running: pairing.isLoadingPairings && !pairing.hasPairedControllers
                visible: running
            }
            Item { Layout.fillWidth: true }
            VdButton {
                objectName: "refreshPairingsButton"
                variant: VdButton.Tinted
                iconName: "arrow.clockwise"
                text: qsTrId("Refresh")
                enabled: !pairing.isLoadingPairings
                onClicked: pairing.refresh()
            }
        }
        TextEdit {
            objectName: "pairingsErrorText"
            visible: pairing.pairingsError !== ""
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            textFormat: TextEdit.PlainText
            text: pairing.pairingsError
            font: VdFont.poppins(13)
            color: Theme.vdDestructive
        }
        Repeater {
            model: pairing.pairedDevices
            delegate: RowLayout {
                id: device
                // PairedDeviceListModel's roles.
                required property string title
                required property string subtitle
                required property string pairedAt
                Layout.fillWidth: true
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 12
                Item {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    VantorIcon { anchors.centerIn: parent; name: "iphone"; size: 18; color: Theme.vdAccent }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        objectName: "pairedDeviceTitle"
                        Layout.fillWidth: true
                        text: device.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: VdFont.poppins(15)
                        color: Theme.vdTextPrimary
                    }
                    Text {
                        objectName: "pairedDeviceSubtitle"
                        Layout.fillWidth: true
                        text: device.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: VdFont.poppins(12)
                        color: Theme.vdTextSecondary
                    }
                }
                Text {
                    text: device.pairedAt
                    textFormat: Text.PlainText
                    font: VdFont.poppins(12)
                    color: Theme.vdTextSecondary
                }
            }
        }
        VdButton {
            objectName: "revokeButton"
            visible: pairing.hasPairedControllers
            variant: VdButton.Ghost
            iconName: pairing.isRevokingRemote ? "" : "link.badge.minus"
            text: pairing.isRevokingRemote ? "" : qsTrId("Revoke iPhone")
            enabled: !pairing.isRevokingRemote
            onClicked: tab.showingDisconnectConfirmation = true
        }
        Text {
            objectName: "noPairedPhone"
            visible: !pairing.hasPairedControllers
            text: qsTrId("No iPhone paired yet.")
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
    }

    VdAlertDialog {
        id: revokeDialog
        objectName: "revokeDialog"
        width: 420
        visible: tab.showingDisconnectConfirmation
        title: qsTrId("Revoke paired iPhone?")
        onClosed: tab.showingDisconnectConfirmation = false
        contentItem: Text {
            wrapMode: Text.Wrap
            text: qsTrId("This revokes the current iPhone pairing for this computer. Pair again to reconnect.")
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            VdButton {
                text: qsTrId("Cancel")
                variant: VdButton.Ghost
                onClicked: revokeDialog.close()
            }
            VdButton {
                objectName: "confirmRevokeButton"
                text: qsTrId("Revoke iPhone")
                variant: VdButton.Destructive
                onClicked: { revokeDialog.close(); pairing.revoke() }
            }
        }
    }
}
