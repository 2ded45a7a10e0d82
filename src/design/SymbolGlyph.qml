import QtQuick

// A symbol by its name, drawn as a text glyph until the icon set stands in
// for it. Unknown names draw nothing.
Text {
    property string symbol: ""
    property real size: 12

    readonly property var glyphs: ({
        "exclamationmark.triangle": "\u26A0",
        "exclamationmark.triangle.fill": "\u26A0",
        "arrow.triangle.2.circlepath": "\u27F3",
        "wifi.slash": "\u2298",
        "doc.on.doc": "\u2750",
        "xmark": "\u2715",
        "chevron.down": "\u25BE",
        "chevron.up": "\u25B4"
    })

    text: glyphs[symbol] !== undefined ? glyphs[symbol] : ""
    font.pixelSize: size
    verticalAlignment: Text.AlignVCenter
}
