import QtQuick
import Vantor.Design

// A hairline in the border colour along one edge of its parent, over the
// parent's content. Place it as the last child: `ShadowBorder { edge: ShadowBorder.Bottom }`.
Rectangle {
    id: root

    enum Edge {
        Top,
        Bottom,
        Leading,
        Trailing
    }

    property int edge: ShadowBorder.Bottom
    readonly property bool horizontal: edge === ShadowBorder.Top || edge === ShadowBorder.Bottom
    readonly property bool rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft

    z: 1000
    color: Theme.vdBorderColor
    width: horizontal ? (parent ? parent.width : 0) : 0.5
    height: horizontal ? 0.5 : (parent ? parent.height : 0)
    x: {
        if (horizontal || !parent)
            return 0
        const leadingEdge = (edge === ShadowBorder.Leading) !== rightToLeft
        return leadingEdge ? 0 : parent.width - width
    }
    y: edge === ShadowBorder.Bottom && parent ? parent.height - height : 0
}
