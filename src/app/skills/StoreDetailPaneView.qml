import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The selected marketplace listing: a spinner while its record loads, the
// record once there (even after a failed reload), the failure with a retry
// when there is none, else nothing. The record shows its install control
// (install, installing with cancel, or uninstall), the registry link, the
// facts, the description and, once installed, the preview.
Item {
    id: pane

    // The record as the split view publishes it, and its facts.
    property storeSkillDetail detail
    property SkillFactListModel facts: null
    property bool hasDetail: false
    property bool isLoading: false
    property bool loadFailed: false
    property bool isInstalling: false
    property color accentColor: Qt.rgba(1.0, 0.78, 0.40, 1)

    signal install()
    signal uninstall()
    signal cancelInstall()
    signal retry()
    // The registry link was pressed; the host opens the address.
    signal openLink(string url)

    objectName: "storeDetailPane"
    readonly property string state_: isLoading ? "loading" : hasDetail ? "detail" : loadFailed ? "failed" : "blank"

    ActivitySpinner {
        objectName: "storeDetailSpinner"
        anchors.centerIn: parent
        visible: pane.state_ === "loading"
        size: 28
    }

    Column {
        objectName: "storeDetailFailure"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        visible: pane.state_ === "failed"
        VantorIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            size: 28
            color: Theme.vdWarning
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("Skills.Store.Detail.LoadFailed")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextSecondary
        }
        VdButton {
            objectName: "storeDetailRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            variant: VdButton.Ghost
            text: qsTrId("Skills.Store.Empty.Retry")
            onClicked: pane.retry()
        }
    }

    SkillPaneScrollView {
        id: scroll
        objectName: "storeDetailScroll"
        anchors.fill: parent
        visible: pane.state_ === "detail"

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 18

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 28
                spacing: 12
                SkillBadge {
                    Layout.alignment: Qt.AlignHCenter
                    diameter: 110
                    tint: pane.accentColor
                    iconName: "bag.fill"
                    iconSize: 44
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "storeDetailName"
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: pane.detail.name
                        textFormat: Text.PlainText
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                        color: Theme.vdTextPrimary
                    }
                    SubtitleTag {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Skills.Tab.PublicStore"
                        font: VdFont.poppins(13)
                    }
                    Text {
                        objectName: "storeDetailAuthor"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: pane.detail.authorLine
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.vdTextSecondary
                        elide: Text.ElideRight
                    }
                }
            }

            // The install control and the link: side by side where they fit,
            // else each centred on a line of its own (the installing line
            // with its cancel is the longest), so that none is cut at the
            // pane's edges.
            GridLayout {
                id: actions
                objectName: "storeDetailActions"
                readonly property real room: scroll.availableWidth - 24
                readonly property int shown: {
                    let count = 0
                    for (let i = 0; i < children.length; ++i)
                        count += children[i].visible ? 1 : 0
                    return count
                }
                // Each piece as the layout sizes it: in whole pixels.
                readonly property real naturalWidth: {
                    let width = 0
                    for (let i = 0; i < children.length; ++i)
                        width += children[i].visible ? Math.ceil(children[i].implicitWidth) : 0
                    return width + Math.max(0, shown - 1) * columnSpacing
                }
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: false
                Layout.preferredWidth: Math.min(naturalWidth, room)
                Layout.maximumWidth: room
                columns: naturalWidth <= room ? Math.max(1, shown) : 1
                columnSpacing: 10
                rowSpacing: 10
                Row {
                    objectName: "storeInstallingRow"
                    Layout.alignment: Qt.AlignHCenter
                    visible: pane.isInstalling
                    spacing: 6
                    ActivitySpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 14
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("Skills.Store.Action.Installing")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.vdTextSecondary
                    }
                    VdButton {
                        objectName: "storeCancelInstall"
                        anchors.verticalCenter: parent.verticalCenter
                        variant: VdButton.Ghost
                        text: qsTrId("Skills.Detail.Cancel")
                        onClicked: pane.cancelInstall()
                    }
                }
                VdButton {
                    objectName: "storeUninstall"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !pane.isInstalling && pane.detail.installed
                    variant: VdButton.Destructive
                    iconName: "trash"
                    text: qsTrId("Skills.Detail.Uninstall")
                    onClicked: pane.uninstall()
                }
                VdButton {
                    objectName: "storeInstall"
                    Layout.alignment: Qt.AlignHCenter
                    visible: !pane.isInstalling && !pane.detail.installed
                    variant: VdButton.Primary
                    text: qsTrId("Skills.Store.Action.Install")
                    onClicked: pane.install()
                }
                // Plain text in the accent colour; the trailing glyph marks it
                // as a link that leaves the application.
                VdClickable {
                    objectName: "storeRegistryLink"
                    Layout.alignment: Qt.AlignHCenter
                    visible: pane.detail.link !== ""
                    implicitWidth: linkRow.implicitWidth
                    implicitHeight: linkRow.implicitHeight
                    accessibleRole: Accessible.Link
                    accessibleName: linkLabel.text
                    focusRadius: 4
                    onClicked: pane.openLink(pane.detail.link)
                    Row {
                        id: linkRow
                        spacing: 4
                        Text {
                            id: linkLabel
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTrId("Skills.Detail.ViewOnPondrix")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.underline: linkHover.hovered
                            color: Theme.vdAccent
                        }
                        VantorIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.up.right.square"
                            size: 12
                            color: Theme.vdAccent
                        }
                    }
                    HoverHandler {
                        id: linkHover
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.bottomMargin: 24
                spacing: 14

                Rectangle {
                    objectName: "storeFacts"
                    Layout.fillWidth: true
                    implicitHeight: facts.implicitHeight + 24
                    radius: 8
                    color: Theme.faded(Theme.vdSurface, 0.55)
                    border.width: 0.5
                    border.color: Theme.faded(Theme.vdBorderColor, 0.6)
                    Column {
                        id: facts
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 6
                        Repeater {
                            model: pane.facts
                            delegate: Row {
                                id: fact
                                // SkillFactListModel's roles.
                                required property string label
                                required property string value
                                width: facts.width
                                spacing: 8
                                Text {
                                    width: 80
                                    text: fact.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 10
                                    font.weight: Font.DemiBold
                                    color: Theme.vdTextSecondary
                                    elide: Text.ElideRight
                                    topPadding: 2
                                }
                                Text {
                                    width: parent.width - 88
                                    text: fact.value
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: Theme.vdTextPrimary
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }

                SkillPaneSection {
                    Layout.fillWidth: true
                    title: qsTrId("Skills.Detail.Description")
                    Text {
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: pane.detail.description === "" ? qsTrId("Skills.Detail.NoDescription")
                                                                      : pane.detail.description
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.vdTextPrimary
                    }
                }

                ColumnLayout {
                    objectName: "storePreview"
                    Layout.fillWidth: true
                    visible: pane.detail.installed && pane.detail.preview !== ""
                    spacing: 6
                    Text {
                        text: qsTrId("Skills.Detail.PreviewLabel")
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: Theme.vdTextSecondary
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Math.min(previewText.implicitHeight, 200)
                        radius: 6
                        color: Qt.rgba(0, 0, 0, 0.2)
                        clip: true
                        ScrollView {
                            id: previewScroll
                            anchors.fill: parent
                            contentWidth: availableWidth
                            Text {
                                id: previewText
                                width: previewScroll.availableWidth
                                padding: 12
                                wrapMode: Text.Wrap
                                text: pane.detail.preview
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 11
                                color: Theme.vdTextPrimary
                            }
                        }
                    }
                }
            }
        }
    }
}
