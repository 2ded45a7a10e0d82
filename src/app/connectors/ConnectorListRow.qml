import QtQuick
import QtQuick.Layouts
import Vantor.Design

// One connector of the list: icon, name, status line and status dot; a
// click anywhere selects it.
Rectangle {
    id: row

    property string provider: ""
    property string iconName: ""
    property string name: ""
    property string summary: ""
    property color statusColor: Theme.vdTextSecondary
    property bool isSelected: false
    readonly property bool isHovered: hover.hovered

    signal tapped

    objectName: "connectorRow_" + provider
    implicitHeight: 56
    radius: 10
    color: isSelected ? Theme.faded(Theme.vdTextPrimary, 0.08)
         : isHovered ? Theme.vdHoverBackground : "transparent"

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: row.tapped() }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 12
        spacing: 10

        IntegrationIcon {
            name: row.iconName
            provider: row.provider
            size: 30
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                objectName: "connectorRowName_" + row.provider
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextPrimary
                font: VdFont.poppinsMedium(14)
            }
            Text {
                objectName: "connectorRowSummary_" + row.provider
                Layout.fillWidth: true
                text: row.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.vdTextSecondary
                font: VdFont.poppins(12)
            }
        }
        Rectangle {
            objectName: "connectorRowDot_" + row.provider
            width: 8
            height: 8
            radius: 4
            color: row.statusColor
        }
    }
}
