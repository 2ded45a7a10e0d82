import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The side panel that shows one published file in place: a header with its
// title, type, agent and publication time and the file's actions, and below
// it the file in the page's one web view (images, pages and PDF documents
// alike) under a veil while it loads, or a note that it cannot be shown
// here with a download button. Every action but reload calls back into the
// page.
Rectangle {
    id: panel

    // The page state's preview.
    property publishedFilePreview file
    property PublishedFilePreviewModel model: null

    signal closeRequested()
    signal openInBrowser()
    signal download()
    signal quickLook()
    signal revealInFinder()
    signal openTask()

    objectName: "publishedPreviewPanel"
    color: Theme.vdSurface
    readonly property bool supported: file.isSupported

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 0
                spacing: 2
                Text {
                    id: title
                    objectName: "publishedPreviewTitle"
                    Layout.fillWidth: true
                    text: panel.file.displayTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font: VdFont.poppinsMedium(13)
                    color: Theme.vdTextPrimary
                    ToolTip.visible: titleHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: title.text
                    HoverHandler { id: titleHover }
                }
                TextEdit {
                    id: details
                    objectName: "publishedPreviewDetails"
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    // Beside the buttons of a narrow panel the facts go on
                    // as many lines as they need.
                    wrapMode: TextEdit.Wrap
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                    selectionColor: Theme.faded(Theme.vdAccent, 0.3)
                    text: {
                        const parts = [panel.file.typeLabel]
                        if (panel.file.hasAgent)
                            parts.push(panel.file.agentName)
                        parts.push(panel.file.dateText)
                        return parts.join("  ·  ")
                    }
                    ToolTip.visible: detailsHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: panel.file.url
                    HoverHandler { id: detailsHover }
                }
            }

            PanelAction {
                objectName: "publishedPreviewOpenTask"
                visible: panel.file.hasSession
                iconName: "checklist"
                tip: qsTrId("PublishedFiles.OpenTask")
                onClicked: panel.openTask()
            }
            PanelAction {
                objectName: "publishedPreviewQuickLook"
                iconName: "eye"
                tip: qsTrId("PublishedFiles.QuickLook")
                onClicked: panel.quickLook()
            }
            PanelAction {
                objectName: "publishedPreviewReveal"
                iconName: "folder"
                tip: qsTrId("PublishedFiles.ShowInFinder")
                onClicked: panel.revealInFinder()
            }
            PanelAction {
                objectName: "publishedPreviewReload"
                visible: panel.supported
                iconName: "arrow.clockwise"
                tip: qsTrId("PublishedFiles.Preview.Reload")
                onClicked: if (panel.model) panel.model.reload()
            }
            PanelAction {
                objectName: "publishedPreviewOpen"
                iconName: "arrow.up.right.square"
                tip: qsTrId("PublishedFiles.Row.Open")
                onClicked: panel.openInBrowser()
            }
            PanelAction {
                objectName: "publishedPreviewClose"
                iconName: "xmark"
                iconSize: 11
                tip: qsTrId("PublishedFiles.Preview.Close")
                onClicked: panel.closeRequested()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.vdBorderColor
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                anchors.fill: parent
                color: Theme.vdSurface
            }
            PublishedFileWebView {
                anchors.fill: parent
                visible: panel.supported
                model: panel.model
            }
            // The veil lets clicks through to the page below it.
            Rectangle {
                objectName: "publishedPreviewVeil"
                anchors.fill: parent
                visible: panel.supported && panel.model !== null && panel.model.isLoading
                color: Theme.faded(Theme.vdSurface, 0.75)
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 32
                    height: 32
                    running: parent.visible
                }
            }

            ColumnLayout {
                objectName: "publishedPreviewUnsupported"
                anchors.centerIn: parent
                width: parent.width
                visible: !panel.supported
                spacing: 12
                VantorIcon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 4
                    name: "doc.badge.questionmark"
                    size: 42
                    color: Theme.faded(Theme.vdTextSecondary, 0.45)
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("PublishedFiles.Preview.Unsupported.Title")
                    textFormat: Text.PlainText
                    font: VdFont.poppinsMedium(15)
                    color: Theme.vdTextPrimary
                }
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 36
                    Layout.rightMargin: 36
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: qsTrId("PublishedFiles.Preview.Unsupported.Message")
                    textFormat: Text.PlainText
                    font: VdFont.poppins(13)
                    color: Theme.vdTextSecondary
                }
                VdButton {
                    objectName: "publishedPreviewDownload"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    variant: VdButton.Secondary
                    iconName: "arrow.down.circle"
                    text: qsTrId("PublishedFiles.Preview.Download")
                    onClicked: panel.download()
                }
            }
        }
    }

    component PanelAction: VdButton {
        property string tip: ""
        variant: VdButton.Icon
        iconSize: 12
        implicitWidth: 24
        implicitHeight: 24
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: tip
    }
}
