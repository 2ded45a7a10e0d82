import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One channel of the connectors list: its logo and name, the page's summary
// line and status dot. Selected rows are filled at 12 %, hovered ones at
// 6 %; the whole rounded row is the hit area of the page's click. A row of a
// list to the keyboard and to assistive technology: Tab enters the list, the
// arrow keys walk it, Space and Return choose the row.
VdClickable {
    id: row

    property string provider: ""
    property string iconName: ""
    // The display name, already in the current language.
    property string name: ""
    property string summary: ""
    property color statusColor: Theme.vdTextSecondary
    property bool isSelected: false
    readonly property bool isHovering: hover.hovered

    signal tapped

    objectName: "connectorRow_" + provider
    implicitHeight: content.implicitHeight + 20
    accessibleRole: Accessible.ListItem
    accessibleName: name
    accessibleDescription: summary
    selected: isSelected
    focusRadius: 8
    onClicked: row.tapped()

    // The row's fill.
    readonly property color color: isSelected ? Theme.faded(Theme.vdTextPrimary, 0.12)
                                 : isHovering ? Theme.faded(Theme.vdTextPrimary, 0.06)
                                              : "transparent"

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.color
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        IntegrationIcon {
            Layout.alignment: Qt.AlignVCenter
            name: row.iconName
            size: 32
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "connectorRowName_" + row.provider
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.vdTextPrimary
                font: VdFont.poppins(15)
            }
            Text {
                objectName: "connectorRowSummary_" + row.provider
                Layout.fillWidth: true
                text: row.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                // As it reads on the row's fill (a selected row's too).
                color: Theme.readableText(Theme.vdTextSecondary, row.color)
                font: VdFont.poppins(12)
            }
        }
        Rectangle {
            objectName: "connectorRowDot_" + row.provider
            Layout.alignment: Qt.AlignVCenter
            width: 8
            height: 8
            radius: 4
            color: row.statusColor
        }
    }
}
