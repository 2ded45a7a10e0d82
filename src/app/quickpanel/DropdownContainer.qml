import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.App

// The frame of every quick bar dropdown: 260 wide, the content scrolling
// once it is taller than the window, the dark menu fill clipped to rounded
// corners with a fine white edge. It reports the content's natural height
// whenever it changes, the first layout included.
Item {
    id: container

    // The dropdown's content: one item, laid out at 260 wide.
    default property alias content: column.data
    readonly property real naturalHeight: column.implicitHeight

    signal contentHeightReported(real height)

    onNaturalHeightChanged: container.contentHeightReported(naturalHeight)
    Component.onCompleted: container.contentHeightReported(naturalHeight)

    Rectangle {
        id: clip
        anchors.fill: parent
        radius: 10
        color: "transparent"
        clip: true
        layer.enabled: false

        MenuMaterialBackground {
            anchors.fill: parent
            alwaysDark: true
            radius: 10
        }

        Flickable {
            id: scroller
            objectName: "quickBarDropdownScroller"
            anchors.fill: parent
            contentWidth: 260
            contentHeight: column.implicitHeight
            clip: true
            // Bounces only when there is something to scroll.
            boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds
                                                   : Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded
                                                                 : ScrollBar.AlwaysOff
            }

            Column {
                id: column
                width: 260
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.10)
    }
}
