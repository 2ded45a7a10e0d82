import QtQuick
import QtQuick.Controls.Basic

// Bounds the tooltip every control of this window's QML engine shares (the
// one `ToolTip.text` and `ToolTip.visible` show): at most `maximumWidth`
// wide, its lines wrapped, and at most `maximumLines` of them, the rest cut
// with an ellipsis. Qt's own grows with its text: a title of thousands of
// characters covered the whole window. Put one in a window; it takes no
// room and shows nothing itself.
Item {
    id: bounds

    property real maximumWidth: 420
    property int maximumLines: 8

    width: 0
    height: 0

    Component {
        id: boundedText
        Text {
            // The window's tooltip, of whichever style made it.
            property var tip: null
            text: tip ? tip.text : ""
            font: tip ? tip.font : Qt.application.font
            color: tip ? tip.palette.toolTipText : "black"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: bounds.maximumLines
            elide: Text.ElideRight
        }
    }

    Component.onCompleted: {
        const tip = bounds.ToolTip.toolTip
        if (!tip)
            return
        // Made where the tooltip draws its content, which it then is.
        const holder = tip.contentItem ? tip.contentItem.parent : null
        if (!holder)
            return
        const label = boundedText.createObject(holder, { tip: tip })
        tip.contentItem = label
        // As wide as the text's one line, up to the bound; then it wraps.
        tip.contentWidth = Qt.binding(() => Math.min(bounds.maximumWidth, label.implicitWidth))
    }
}
