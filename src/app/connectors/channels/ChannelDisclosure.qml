import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The disclosure label of the Teams and Lark/Feishu sections: the
// indicator and the label across the full width, the whole row clickable.
Rectangle {
    id: disclosure

    property bool open: false
    default property alias label: labelRow.data
    signal toggled

    Layout.fillWidth: true
    implicitHeight: 30
    radius: 8
    color: disclosureHover.hovered ? Theme.vdHoverBackground : "transparent"
    HoverHandler { id: disclosureHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: disclosure.toggled() }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 8
        Text {
            text: disclosure.open ? "▾" : "▸"
            color: Theme.vdTextSecondary
            font: VdFont.poppins(13)
        }
        RowLayout {
            id: labelRow
            Layout.fillWidth: true
            spacing: 8
        }
    }
}
