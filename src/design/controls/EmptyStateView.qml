import QtQuick
import Vantor.Design

// The centred placeholder of a page with nothing to show: the animated mark
// or an icon, a title and an optional subtitle (translation ids).
Item {
    id: root

    // Name of an icon of the name table; ignored while heartMode is set.
    property string icon: ""
    // A HeartAnimationView mode, or -1 for none.
    property int heartMode: -1
    property string title: ""
    property string subtitle: ""
    // True: take all the height offered; false: keep the natural height.
    property bool fillsAvailableSpace: true

    readonly property bool showsHeart: heartMode >= 0
    readonly property bool showsIcon: !showsHeart && icon !== ""
    // The widest the title and the subtitle may be: longer ones wrap. The
    // host sets it from a width of its own (the page's, a column's), never
    // from a size that follows this view's.
    property real maximumTextWidth: Infinity

    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight
    height: fillsAvailableSpace && parent ? parent.height : implicitHeight

    Column {
        id: stack
        anchors.centerIn: parent
        spacing: 8

        Item {
            visible: root.showsHeart
            anchors.horizontalCenter: parent.horizontalCenter
            width: heartLoader.item ? heartLoader.item.implicitWidth : 0
            height: heartLoader.item ? heartLoader.item.implicitHeight + 4 : 0
            Loader {
                id: heartLoader
                active: root.showsHeart
                sourceComponent: HeartAnimationView {
                    mode: root.heartMode
                }
            }
        }
        VantorIcon {
            visible: root.showsIcon
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 28
            color: Theme.faded(Theme.vdTextSecondary, 0.5)
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Math.max(1, root.maximumTextWidth))
            wrapMode: Text.Wrap
            text: root.title === "" ? "" : qsTrId(root.title)
            textFormat: Text.PlainText
            font: VdFont.vdBody
            color: Theme.vdTextSecondary
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            visible: root.subtitle !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Math.max(1, root.maximumTextWidth))
            wrapMode: Text.Wrap
            text: root.subtitle === "" ? "" : qsTrId(root.subtitle)
            textFormat: Text.PlainText
            font: VdFont.vdCaption
            // The dimmer shade, as it reads on the page.
            color: Theme.readableText(Theme.faded(Theme.vdTextSecondary, 0.7), "transparent")
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
