import QtQuick
import QtQuick.Layouts
import Vantor.Design

// The disclosure label of the Teams and Lark/Feishu sections: the
// indicator and the label across the full width, the whole row clickable.
Rectangle {
    id: disclosure

    property bool open: false
    // What assistive technology reads: the label's text.
    property string accessibleName: ""
    default property alias label: labelRow.data
    signal toggled

    Layout.fillWidth: true
    implicitHeight: 30
    radius: 8
    color: disclosureHover.hovered ? Theme.vdHoverBackground : "transparent"
    HoverHandler { id: disclosureHover; cursorShape: Qt.PointingHandCursor }
    // Tab reaches it, Space and Return open or close it.
    VdClickable {
        anchors.fill: parent
        accessibleName: disclosure.accessibleName
        // Read as a disclosure, expanded or collapsed, not as a check box.
        accessibleExpandable: true
        accessibleExpanded: disclosure.open
        focusRadius: disclosure.radius
        onClicked: disclosure.toggled()
    }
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
