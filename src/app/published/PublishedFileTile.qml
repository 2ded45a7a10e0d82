import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The 36 × 36 tile at a row's start: the application's logo for a shared
// conversation, the thumbnail of an image (a spinner while it loads, the
// photo tile when it fails), or the tile of the file's kind.
Item {
    id: tile

    // "logo", "thumbnail" or "kind".
    property string mode: "kind"
    property url thumbnailUrl
    property string symbol: "doc"
    // "purple", "blue", "red", "orange" or "secondary".
    property string tint: "secondary"
    property url logoUrl

    implicitWidth: 36
    implicitHeight: 36

    function colorOf(name) {
        switch (name) {
        case "purple": return Theme.systemPurple
        case "blue": return Theme.systemBlue
        case "red": return Theme.systemRed
        case "orange": return Theme.systemOrange
        }
        return Theme.vdTextSecondary
    }

    readonly property bool thumbnailFailed: mode === "thumbnail"
                                            && (thumbnail.status === VdRoundedImage.Error
                                                || thumbnail.status === VdRoundedImage.Null)
    // A failed thumbnail falls back to the image kind's tile.
    readonly property string shownSymbol: thumbnailFailed ? "photo" : symbol
    readonly property color shownColor: colorOf(thumbnailFailed ? "purple" : tint)

    Rectangle {
        objectName: "publishedTileLogo"
        anchors.fill: parent
        visible: tile.mode === "logo"
        radius: 10
        color: Theme.faded(Theme.vdBrandAccent, 0.12)
        Image {
            anchors.centerIn: parent
            width: 14
            height: 18
            source: tile.mode === "logo" ? tile.logoUrl : ""
            sourceSize: Qt.size(28, 36)
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
    }

    Rectangle {
        objectName: "publishedTileKind"
        anchors.fill: parent
        visible: tile.mode === "kind" || tile.thumbnailFailed
        radius: 10
        color: Theme.faded(tile.shownColor, 0.12)
        VantorIcon {
            anchors.centerIn: parent
            name: tile.shownSymbol
            size: 16
            color: tile.shownColor
        }
    }

    Rectangle {
        objectName: "publishedTilePlaceholder"
        anchors.fill: parent
        visible: tile.mode === "thumbnail" && thumbnail.status === VdRoundedImage.Loading
        radius: 10
        color: Theme.vdSurfaceSecondary
        BusyIndicator {
            anchors.centerIn: parent
            width: 16
            height: 16
            running: parent.visible
        }
    }

    // Fetched in the background with a time limit, cropped to fill the tile.
    VdRoundedImage {
        id: thumbnail
        objectName: "publishedTileThumbnail"
        anchors.fill: parent
        visible: tile.mode === "thumbnail" && status === VdRoundedImage.Ready
        cornerRadius: 10
        source: tile.mode === "thumbnail" ? tile.thumbnailUrl : ""
    }
}
