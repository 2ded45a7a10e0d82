import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The Connectors page's browser pane: a header with the status pill, then
// the Connection card (Chrome row, setup block) and the Profile & Behavior
// card (keep-alive switch, source profile, clone), side by side from 900
// points on and stacked below. The popover flags are the page's; every value
// and action is the shared model's, through BrowserPaneState.
ScrollView {
    id: pane

    property IntegrationsViewModel viewModel: null
    property IntegrationsPageState page: null
    readonly property BrowserPaneState browser: browserState
    readonly property bool sideBySide: browserState.isSideBySide(width)

    objectName: "browserPane"
    clip: true
    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AsNeeded

    BrowserPaneState {
        id: browserState
        viewModel: pane.viewModel
    }

    component PaneCard: Rectangle {
        id: card
        property string title: ""
        property string icon: ""
        default property alias content: cardColumn.data
        radius: 12
        color: Theme.vdSurface
        border.width: 1
        border.color: Theme.faded(Theme.vdBorderColor, 0.55)
        implicitHeight: cardColumn.implicitHeight + 36
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 1
        SoftShadow {
            anchors.fill: parent
            z: -1
            radius: 12
            blur: 8
            offsetY: 2
            strength: 0.035
        }
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 18
            spacing: 16
            RowLayout {
                spacing: 6
                VantorIcon { name: card.icon; size: 17; color: Theme.vdTextPrimary }
                Text {
                    text: card.title
                    color: Theme.vdTextPrimary
                    font: VdFont.poppinsMedium(17)
                }
            }
        }
    }
    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.faded(Theme.vdBorderColor, 0.6)
    }
    component Dot: Rectangle {
        property real fade: 0.45
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: browserState.isBrowserConnected ? Theme.vdSuccess
                                               : Theme.faded(Theme.vdTextSecondary, fade)
    }

    ColumnLayout {
        width: pane.availableWidth
        spacing: 20

        // ---- Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 28
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            spacing: 14
            Rectangle {
                implicitWidth: 50
                implicitHeight: 50
                radius: 12
                color: Theme.vdSurface
                border.width: 1
                border.color: Theme.faded(Theme.vdBorderColor, 0.55)
                IntegrationIcon {
                    anchors.centerIn: parent
                    name: "ChromeIcon"
                    size: 30
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    objectName: "browserTitle"
                    text: qsTrId("Browser Automation")
                    color: Theme.vdTextPrimary
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTrId("Give agents a dedicated Chrome workspace for reliable browser tasks.")
                    wrapMode: Text.WordWrap
                    color: Theme.vdTextSecondary
                    font: VdFont.poppins(13)
                }
            }
            Rectangle {
                objectName: "browserStatusPill"
                Layout.alignment: Qt.AlignVCenter
                Layout.maximumWidth: 320
                implicitWidth: pillRow.implicitWidth + 22
                implicitHeight: pillRow.implicitHeight + 14
                radius: height / 2
                color: Theme.vdSurface
                border.width: 1
                border.color: Theme.faded(Theme.vdBorderColor, 0.55)
                RowLayout {
                    id: pillRow
                    anchors.fill: parent
                    anchors.leftMargin: 11
                    anchors.rightMargin: 11
                    spacing: 7
                    Dot { objectName: "browserPillDot"; fade: 0.45 }
                    Text {
                        objectName: "browserStatusPillText"
                        Layout.fillWidth: true
                        text: browserState.statusText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.vdTextPrimary
                        font.family: VdFont.poppins(13).family
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                }
            }
        }

        // ---- The two cards.
        GridLayout {
            objectName: pane.sideBySide ? "browserCardsSideBySide" : "browserCardsStacked"
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.bottomMargin: 28
            columns: pane.sideBySide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            PaneCard {
                objectName: "browserConnectionCard"
                title: qsTrId("Connection")
                icon: "link"

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    IntegrationIcon { name: "ChromeIcon"; size: 22 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            spacing: 4
                            Text {
                                text: qsTrId("Chrome Control")
                                color: Theme.vdTextPrimary
                                font: VdFont.poppins(15)
                            }
                            BrowserInfoButton {
                                objectName: "browserChromeInfoButton"
                                size: 11
                                textWidth: 280
                                text: qsTrId("Agents use a dedicated Chrome automation clone built from one selected Chrome profile. This keeps Playwright stable without taking over your full multi-profile browser.")
                                isOpen: pane.page !== null && pane.page.showChromeInfo
                                onToggled: if (pane.page) pane.page.showChromeInfo = !pane.page.showChromeInfo
                                onDismissed: if (pane.page) pane.page.showChromeInfo = false
                            }
                        }
                        Text {
                            objectName: "browserChromeRowStatus"
                            Layout.fillWidth: true
                            text: browserState.statusText
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                    }
                    Dot { objectName: "browserChromeRowDot"; fade: 0.4 }
                }
                Divider {}
                BrowserSetupBlock {
                    Layout.fillWidth: true
                    setup: browserState
                    inPane: true
                }
            }

            PaneCard {
                objectName: "browserProfileCard"
                title: qsTrId("Profile & Behavior")
                icon: "slider.horizontal.3"

                // Nothing to choose before the setup has configured Playwright.
                Item {
                    objectName: "browserProfilePlaceholder"
                    visible: !browserState.isPlaywrightConfigured
                    Layout.fillWidth: true
                    implicitHeight: Math.max(120, placeholderColumn.implicitHeight)
                    ColumnLayout {
                        id: placeholderColumn
                        anchors.centerIn: parent
                        width: Math.min(parent.width, implicitWidth)
                        spacing: 10
                        VantorIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: "slider.horizontal.3"
                            size: 24
                            color: Theme.faded(Theme.vdTextSecondary, 0.45)
                        }
                        Text {
                            Layout.maximumWidth: placeholderColumn.parent.width
                            text: qsTrId("Set up Browser Automation to choose a source profile and connection behavior.")
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(13)
                        }
                    }
                }

                ColumnLayout {
                    objectName: "browserProfileSettings"
                    visible: browserState.isPlaywrightConfigured
                    Layout.fillWidth: true
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            id: keepAliveLabel
                            text: qsTrId("Keep browser connection alive")
                            color: Theme.vdTextPrimary
                            font: VdFont.poppins(13)
                        }
                        BrowserInfoButton {
                            objectName: "browserKeepAliveInfoButton"
                            size: 10
                            textWidth: 220
                            text: browserState.keepAliveInfoText
                            isOpen: pane.page !== null && pane.page.showKeepAliveInfo
                            onToggled: if (pane.page) pane.page.showKeepAliveInfo = !pane.page.showKeepAliveInfo
                            onDismissed: if (pane.page) pane.page.showKeepAliveInfo = false
                        }
                        Item { Layout.fillWidth: true }
                        VdSwitch {
                            id: keepAliveSwitch
                            objectName: "browserKeepAliveSwitch"
                            // Named by the label it stands beside.
                            Accessible.name: keepAliveLabel.text
                            checked: browserState.isKeepAlive
                            onToggled: {
                                const wanted = checked
                                // The switch shows the model's value again,
                                // so a refused change shows the true state.
                                checked = Qt.binding(() => browserState.isKeepAlive)
                                browserState.setKeepAlive(wanted)
                            }
                        }
                    }
                    Divider {}
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                text: qsTrId("Source Profile")
                                color: Theme.vdTextPrimary
                                font.family: VdFont.poppins(13).family
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                            }
                            BrowserInfoButton {
                                objectName: "browserProfileInfoButton"
                                size: 10
                                textWidth: 280
                                text: qsTrId("Pick the Chrome profile that should be cloned into the dedicated automation browser. Automatic mode follows Chrome's last used profile; explicit mode pins one source profile until you change it.")
                                isOpen: pane.page !== null && pane.page.showProfileCloneInfo
                                onToggled: if (pane.page) pane.page.showProfileCloneInfo = !pane.page.showProfileCloneInfo
                                onDismissed: if (pane.page) pane.page.showProfileCloneInfo = false
                            }
                            Item { Layout.fillWidth: true }
                            BusyIndicator {
                                objectName: "browserProfileBusy"
                                visible: browserState.isUpdatingChromeProfile
                                running: visible
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: qsTrId("Agents do not reuse your entire Chrome app. They use one chosen profile cloned into a dedicated automation browser.")
                            wrapMode: Text.WordWrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                        ChannelMenu {
                            objectName: "browserProfilePicker"
                            Accessible.name: qsTrId("Source Profile")
                            menuWidth: 260
                            enabled: !browserState.isUpdatingChromeProfile
                            options: browserState.profileOptions
                            currentLabel: browserState.profileSelectionLabel
                            onChosen: value => browserState.selectSourceProfile(value)
                        }
                        Text {
                            objectName: "browserSourceProfileDescription"
                            Layout.fillWidth: true
                            text: browserState.sourceProfileDescription
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                        Text {
                            objectName: "browserCloneStatusDescription"
                            Layout.fillWidth: true
                            text: browserState.cloneStatusDescription
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Theme.vdTextSecondary
                            font: VdFont.poppins(12)
                        }
                        RowLayout {
                            objectName: "browserProfileWarning"
                            visible: browserState.profileWarning !== ""
                            Layout.fillWidth: true
                            spacing: 6
                            VantorIcon {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 2
                                name: "exclamationmark.triangle"
                                size: 13
                                color: Theme.vdWarning
                            }
                            Text {
                                Layout.fillWidth: true
                                text: browserState.profileWarning
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                color: Theme.vdWarning
                                font: VdFont.poppins(13)
                            }
                        }
                        VdButton {
                            objectName: "browserRefreshCloneButton"
                            variant: VdButton.Ghost
                            iconName: "arrow.clockwise"
                            text: qsTrId("Refresh Clone")
                            enabled: browserState.canRefreshClone
                            onClicked: browserState.refreshClone()
                        }
                    }
                }
            }
        }
    }
}
