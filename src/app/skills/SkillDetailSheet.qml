import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// A marketplace skill in full: name and author line, description, the facts
// with the security verdicts, the preview once installed, the registry link
// and the buttons by state (installing: Cancel the install; installed:
// Close and Uninstall; else Cancel and Install). It holds no state and only
// reports presses; its host rebuilds it with new values.
Item {
    id: sheet

    // As SkillsPresentation::storeDetailForView (the link only a safe
    // http(s) address, the preview only once installed), and its facts.
    property storeSkillDetail detail
    property SkillFactListModel facts: null
    property bool isInstalling: false
    readonly property bool installed: detail.installed

    signal install()
    signal uninstall()
    signal cancelInstall()
    signal close()
    signal openLink(string url)

    objectName: "skillDetailSheet"
    implicitWidth: 520
    implicitHeight: Math.min(640, column.implicitHeight)

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 4
            Text {
                objectName: "skillDetailSheetName"
                Layout.fillWidth: true
                text: sheet.detail.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 22
                font.bold: true
                color: Theme.vdTextPrimary
            }
            Text {
                objectName: "skillDetailSheetAuthor"
                Layout.fillWidth: true
                text: sheet.detail.authorLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: VdFont.vdCaption
                color: Theme.vdTextSecondary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.8)
        }
        // The body grows with its content up to the sheet's limit; in a
        // window too low for it, it scrolls between the header and the
        // buttons, which stay in view.
        Flickable {
            id: bodyScroll
            objectName: "skillDetailSheetBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight + 40
            contentWidth: width
            contentHeight: body.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: bodyScroll.contentHeight > bodyScroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }
            ColumnLayout {
                id: body
                x: 20
                y: 20
                width: bodyScroll.width - 40
                spacing: 18
                Text {
                    Layout.fillWidth: true
                    text: sheet.detail.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: VdFont.vdBody
                    color: Theme.vdTextPrimary
                }
                GridLayout {
                    objectName: "skillDetailSheetFacts"
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 16
                    rowSpacing: 8
                    Repeater {
                        model: sheet.facts
                        delegate: Text {
                            id: factLabel
                            // SkillFactListModel's roles.
                            required property string label
                            required property int index
                            Layout.row: index
                            Layout.column: 0
                            text: factLabel.label
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            color: Theme.vdTextSecondary
                        }
                    }
                    Repeater {
                        model: sheet.facts
                        delegate: Text {
                            id: factValue
                            required property string value
                            required property int index
                            objectName: "skillDetailSheetFact" + index
                            Layout.row: index
                            Layout.column: 1
                            Layout.fillWidth: true
                            text: factValue.value
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            font: VdFont.vdCaption
                            color: Theme.vdTextPrimary
                        }
                    }
                }
                ColumnLayout {
                    objectName: "skillDetailSheetPreview"
                    Layout.fillWidth: true
                    visible: sheet.installed && sheet.detail.preview !== ""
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
                        Layout.preferredHeight: Math.min(180, previewText.implicitHeight + 24)
                        radius: 6
                        color: Qt.rgba(0, 0, 0, 0.2)
                        clip: true
                        ScrollView {
                            id: previewScroll
                            anchors.fill: parent
                            contentWidth: availableWidth
                            ScrollBar.vertical.policy: ScrollBar.AsNeeded
                            Text {
                                id: previewText
                                objectName: "skillDetailSheetPreviewText"
                                width: previewScroll.availableWidth
                                padding: 12
                                text: sheet.detail.preview
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.family: "monospace"
                                font.pixelSize: 11
                                color: Theme.vdTextPrimary
                            }
                        }
                        // The fade at the bottom; presses and scrolling pass.
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 24
                            gradient: Gradient {
                                GradientStop { position: 0; color: Theme.faded(Theme.vdSurface, 0) }
                                GradientStop { position: 1; color: Theme.faded(Theme.vdSurface, 0.85) }
                            }
                        }
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.faded(Theme.vdBorderColor, 0.8)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8
            Text {
                objectName: "skillDetailSheetLink"
                visible: sheet.detail.link !== ""
                text: qsTrId("Skills.Detail.ViewOnPondrix")
                textFormat: Text.PlainText
                font: VdFont.vdCaption
                color: Theme.vdAccent
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                // Tab reaches it, Space and Return open it.
                VdClickable {
                    anchors.fill: parent
                    accessibleRole: Accessible.Link
                    accessibleName: parent.text
                    focusRadius: 4
                    onClicked: sheet.openLink(sheet.detail.link)
                }
            }
            Item {
                Layout.fillWidth: true
            }
            VdButton {
                objectName: "skillDetailSheetLeft"
                variant: VdButton.Ghost
                text: sheet.isInstalling || !sheet.installed ? qsTrId("Skills.Detail.Cancel") : qsTrId("Skills.Detail.Close")
                onClicked: {
                    if (sheet.isInstalling)
                        sheet.cancelInstall()
                    else
                        sheet.close()
                }
            }
            RowLayout {
                objectName: "skillDetailSheetInstalling"
                visible: sheet.isInstalling
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 6
                ActivitySpinner {
                    size: 12
                }
                Text {
                    text: qsTrId("Skills.Store.Action.Installing")
                    textFormat: Text.PlainText
                    font: VdFont.vdCaption
                    color: Theme.vdTextSecondary
                }
            }
            VdButton {
                objectName: "skillDetailSheetRight"
                visible: !sheet.isInstalling
                variant: sheet.installed ? VdButton.Destructive : VdButton.Primary
                text: sheet.installed ? qsTrId("Skills.Detail.Uninstall") : qsTrId("Skills.Store.Action.Install")
                onClicked: {
                    if (sheet.installed)
                        sheet.uninstall()
                    else
                        sheet.install()
                }
            }
        }
    }
}
