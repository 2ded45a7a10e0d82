import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The disclosure row under the main sidebar's sections: folds the secondary
// sections in and out and turns its chevron while open. While one of the
// folded sections is shown the owner passes it locked: it stays open and
// ignores clicks.
VdClickable {
    id: row

    property bool isExpanded: false
    property bool isLocked: false
    // Asks the owner to flip the expanded state.
    signal toggle()

    accessibleName: qsTrId("Sidebar.More")
    accessibleDescription: toolTipText
    accessibleExpandable: true
    accessibleExpanded: isExpanded
    focusRadius: height / 2
    actionable: !isLocked
    onClicked: press()

    readonly property bool isHovered: hover.hovered
    readonly property bool reduceMotion: VdMotion.reduceMotion
    readonly property string toolTipText: isLocked ? qsTrId("Sidebar.More.LockedHelp") : ""

    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 12

    function press() {
        if (isLocked)
            return
        toggle()
    }

    Rectangle {
        objectName: "moreRowBackground"
        anchors.fill: parent
        radius: height / 2
        color: row.isHovered ? Theme.vdHoverBackground : "transparent"
        Behavior on color {
            enabled: !row.reduceMotion
            ColorAnimation { duration: 140; easing.type: Easing.OutQuad }
        }
    }

    Row {
        id: content
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 20
        spacing: 8
        Item {
            width: 22
            height: 22
            VantorIcon {
                anchors.centerIn: parent
                name: "ellipsis"
                size: 17
                strokeWidth: 1.25
                color: Theme.vdTextSecondary
            }
        }
        Text {
            objectName: "moreRowTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 22 - 8 - 12 - 8
            text: qsTrId("Sidebar.More")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            color: Theme.vdTextPrimary
        }
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        VantorIcon {
            objectName: "moreRowChevron"
            anchors.centerIn: parent
            name: "chevronRight"
            size: 12
            strokeWidth: 1.25
            color: Theme.vdTextSecondary
            rotation: row.isExpanded ? 90 : 0
            Behavior on rotation {
                enabled: !row.reduceMotion
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }
        }
    }

    // A locked row keeps its hover and tooltip; only its pointing hand goes.
    HoverHandler {
        id: hover
        cursorShape: row.isLocked ? Qt.ArrowCursor : Qt.PointingHandCursor
    }
    ToolTip.visible: hover.hovered && toolTipText !== ""
    ToolTip.delay: 600
    ToolTip.text: toolTipText
}
