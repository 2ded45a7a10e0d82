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

    // The keyboard stays on the link and the buttons; what the sheet cannot
    // show at once scrolls from the keys as well, by the body's lines and
    // pages: the body first (in a window too low for it), then the preview
    // inside it.
    VdKeyScroller { id: keyScroller }
    Keys.onPressed: (event) => {
        const by = keyScroller.stepFor(event, bodyScroll)
        if (by === undefined)
            return
        event.accepted = true
        if (!keyScroller.scrollBy(bodyScroll, by) && previewScroll.visible)
            keyScroller.scrollBy(previewScroll.contentItem as Flickable, by)
    }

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
                // One row per fact, the label beside its value, so that a
                // screen reader reads each label with its value; the labels
                // share the width of the widest, as a grid's column would.
                ColumnLayout {
                    id: factRows
                    objectName: "skillDetailSheetFacts"
                    Layout.fillWidth: true
                    spacing: 8
                    readonly property real labelWidth: {
                        let widest = 0
                        for (let i = 0; i < children.length; ++i) {
                            const row = children[i]
                            if (row.labelWidth !== undefined)
                                widest = Math.max(widest, row.labelWidth)
                        }
                        return widest
                    }
                    Repeater {
                        model: sheet.facts
                        onItemAdded: (index, item) => item.labelColumnWidth = Qt.binding(() => factRows.labelWidth)
                        delegate: RowLayout {
                            id: fact
                            // SkillFactListModel's roles.
                            required property string label
                            required property string value
                            required property int index
                            readonly property real labelWidth: factLabel.implicitWidth
                            // The widest label's, given by the column.
                            property real labelColumnWidth: 0
                            Layout.fillWidth: true
                            spacing: 16
                            Text {
                                id: factLabel
                                Layout.preferredWidth: fact.labelColumnWidth
                                // On the first line of the value.
                                Layout.alignment: Qt.AlignBaseline
                                text: fact.label
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                Accessible.focusable: false
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                color: Theme.vdTextSecondary
                            }
                            Text {
                                objectName: "skillDetailSheetFact" + fact.index
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignBaseline
                                text: fact.value
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                Accessible.focusable: false
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                font: VdFont.vdCaption
                                color: Theme.vdTextPrimary
                            }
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
                        objectName: "skillDetailSheetPreviewBox"
                        Layout.fillWidth: true
                        // As high as the text with its padding (the text's
                        // own), up to the most the box takes; more scrolls.
                        Layout.preferredHeight: Math.min(180, previewText.implicitHeight)
                        radius: 6
                        color: Qt.rgba(0, 0, 0, 0.2)
                        clip: true
                        ScrollView {
                            id: previewScroll
                            objectName: "skillDetailSheetPreviewScroll"
                            anchors.fill: parent
                            contentWidth: availableWidth
                            ScrollBar.vertical.policy: ScrollBar.AsNeeded
                            Text {
                                id: previewText
                                objectName: "skillDetailSheetPreviewText"
                                // The body's width, which the box takes whole
                                // (the scroll bar lies over the text): set
                                // before the body places its rows, so that the
                                // text has wrapped when the box's height is
                                // read. The scroll view's own width comes from
                                // that placing, and a height changed by it
                                // would be read on the next pass only, an
                                // empty band left under a short text.
                                width: body.width
                                padding: 12
                                // Without the line break a file ends in: it
                                // would be an empty line under the last one.
                                text: sheet.detail.preview.replace(/[\r\n]+$/, "")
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
            // The link is the control itself, its text inside: a screen
            // reader reads it once, as a link. Tab reaches it, Space and
            // Return open it.
            VdClickable {
                objectName: "skillDetailSheetLink"
                visible: sheet.detail.link !== ""
                implicitWidth: linkLabel.implicitWidth
                implicitHeight: linkLabel.implicitHeight
                accessibleRole: Accessible.Link
                accessibleName: linkLabel.text
                focusRadius: 4
                onClicked: sheet.openLink(sheet.detail.link)
                Text {
                    id: linkLabel
                    text: qsTrId("Skills.Detail.ViewOnPondrix")
                    textFormat: Text.PlainText
                    font: VdFont.vdCaption
                    color: Theme.vdAccent
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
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
