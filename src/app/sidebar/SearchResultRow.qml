import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One search hit: the session's title, the folder and agent line and the
// snippet with its matches emphasised (styled-text markup whose every
// character of engine text is escaped), on a capsule that shows selection
// and hover. A click anywhere on the row chooses it.
VdClickable {
    id: row

    property string title
    property string metaLine
    property string snippetMarkup
    property bool isSelected: false
    readonly property bool isHovered: hover.hovered

    signal chosen()

    implicitHeight: column.implicitHeight + 8 + 4

    Rectangle {
        objectName: "searchResultCapsule"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: Math.min(height / 2, 14)
        color: row.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
             : row.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.06) : "transparent"
    }

    ColumnLayout {
        id: column
        x: 6 + 14
        y: 2 + 4
        width: row.width - 12 - 28
        spacing: 2

        Text {
            objectName: "searchResultTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.vdTextPrimary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "searchResultMeta"
            Layout.fillWidth: true
            text: row.metaLine
            textFormat: Text.PlainText
            font.pixelSize: 9
            font.weight: Font.Medium
            color: Theme.vdTextSecondary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "searchResultSnippet"
            Layout.fillWidth: true
            text: row.snippetMarkup
            textFormat: Text.StyledText
            font.pixelSize: 12
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    accessibleRole: Accessible.ListItem
    accessibleName: title
    accessibleDescription: metaLine
    selected: isSelected
    focusRadius: 14
    // Round the capsule, inside the row: the list clips at the row's sides.
    focusGap: -2
    onClicked: row.chosen()
}
