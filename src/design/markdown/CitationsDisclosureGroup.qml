import QtQuick
import Vantor.Design

// The citations taken off a reply as a collapsible list: a label
// ("1 Source" / "N Sources") and, when opened, one link per citation.
Column {
    id: root

    property CitationListModel citations: null
    property bool isExpanded: false
    // The citation under the pointer; empty for none.
    property string hoveredID: ""
    property bool isLabelHovered: false

    readonly property int count: citations ? citations.count : 0

    spacing: 0

    function toggle() {
        isExpanded = !isExpanded
    }

    Item {
        id: labelButton
        implicitWidth: labelRow.implicitWidth
        implicitHeight: labelRow.implicitHeight

        Row {
            id: labelRow
            spacing: 4
            VantorIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                size: 8
                strokeWidth: 1.4
                color: root.isLabelHovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
                rotation: root.isExpanded ? 90 : 0
                Behavior on rotation {
                    NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.count === 1
                      ? qsTrId("1 Source")
                      : qsTrId("%lld Sources").replace("%lld", Number(root.count).toLocaleString(Qt.locale(), "f", 0))
                textFormat: Text.PlainText
                font: VdFont.poppins(13)
                color: root.isLabelHovered ? Theme.vdTextPrimary : Theme.vdTextSecondary
            }
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: root.isLabelHovered = true
            onExited: root.isLabelHovered = false
            onClicked: root.toggle()
        }
        VdClickable {
            anchors.fill: parent
            tapEnabled: false
            accessibleName: root.count === 1
                            ? qsTrId("1 Source")
                            : qsTrId("%lld Sources").replace("%lld", Number(root.count).toLocaleString(Qt.locale(), "f", 0))
            // It shows and hides the sources, and says which.
            accessibleExpandable: true
            accessibleExpanded: root.isExpanded
            onClicked: root.toggle()
        }
    }

    // Slides down while fading in when opened, and back up when closed.
    Item {
        id: listContainer
        width: root.width
        height: root.isExpanded ? list.implicitHeight : 0
        opacity: root.isExpanded ? 1 : 0
        visible: height > 0
        clip: true
        Behavior on height {
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        Column {
            id: list
            x: 14
            topPadding: 4
            width: parent.width - 14
            spacing: 4
            y: root.isExpanded ? 0 : -implicitHeight
            Behavior on y {
                NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
            }

            Repeater {
                model: root.citations
                Text {
                    id: link
                    // CitationListModel's roles.
                    required property string citationID
                    required property string title
                    required property string url
                    width: list.width
                    text: qsTrId("[%1] %2").arg(citationID).arg(title)
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: VdFont.poppins(13)
                    color: root.hoveredID === citationID ? Theme.vdTextPrimary : Theme.vdTextSecondary

                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onEntered: root.hoveredID = link.citationID
                        onExited: root.hoveredID = ""
                        onClicked: Markdown.openLink(link.url)
                    }
                    VdClickable {
                        anchors.fill: parent
                        tapEnabled: false
                        visible: root.isExpanded
                        accessibleRole: Accessible.Link
                        accessibleName: link.text
                        onClicked: Markdown.openLink(link.url)
                    }
                }
            }
        }
    }
}
