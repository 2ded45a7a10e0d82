import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One section of the editor's grouped form: an optional header, its rows in
// a rounded group, and an optional footer in the small type. A section whose
// content belongs to a later part of the editor shows only its header.
ColumnLayout {
    id: section

    // Which section this is, for the form's order ("name", "memory", ...).
    property string sectionKey: ""
    // Already localized; empty for a section without a header.
    property string title: ""
    property string footer: ""
    property bool footerIsMarkdown: false
    // False: the header alone, without the group.
    property bool hasBody: true
    property real bodyPadding: 10
    default property alias content: body.data

    objectName: "agentEditorSection_" + sectionKey
    spacing: 6

    Text {
        objectName: "sectionHeader"
        visible: section.title !== ""
        Layout.leftMargin: 4
        text: section.title
        textFormat: Text.PlainText
        font.family: VdFont.vdBody.family
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.vdTextPrimary
    }
    Rectangle {
        visible: section.hasBody
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 2 * section.bodyPadding
        radius: 8
        color: Theme.vdSurfaceSecondary
        border.width: 0.5
        border.color: Theme.vdBorderColor
        ColumnLayout {
            id: body
            x: section.bodyPadding
            y: section.bodyPadding
            width: parent.width - 2 * section.bodyPadding
            spacing: 6
        }
    }
    Text {
        objectName: "sectionFooter"
        visible: section.footer !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 4
        text: section.footer
        textFormat: section.footerIsMarkdown ? Text.MarkdownText : Text.PlainText
        wrapMode: Text.Wrap
        font.family: VdFont.vdBody.family
        font.pixelSize: 11
        color: Theme.vdTextSecondary
    }
}
