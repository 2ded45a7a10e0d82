import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// One resource of the Artifacts grid: a 120-point square with a picture
// that suits its kind. A double click jumps to its message; a single click,
// once no second one follows, opens it; the pencil on an image puts it in
// the composer; a right click offers the resource's actions.
Item {
    id: root
    objectName: "resourceCard"

    property ResourcesInspectorModel inspector: null
    // What the card shows (ResourceCardPresentation::cardState).
    property resourceCardState card
    readonly property string resourceID: card.id
    readonly property bool isImage: card.kind === "image"
    property bool isHovered: hover.hovered
    property bool isPencilHovered: false

    signal singleTapped()
    signal doubleTapped()

    onSingleTapped: inspector.handleCardTap(resourceID)
    onDoubleTapped: inspector.jumpToResourceMessage(resourceID)

    function runMenuAction(action) {
        switch (action) {
        case "paste": inspector.pasteToComposer(resourceID); break
        case "copy": inspector.copyURL(resourceID); break
        case "openOriginal": inspector.openOriginal(resourceID); break
        case "open": inspector.openLocalFile(resourceID); break
        case "show": inspector.showInFileManager(resourceID); break
        case "jump": inspector.jumpToResourceMessage(resourceID); break
        }
    }

    width: 120
    height: 120
    scale: isHovered ? 1.02 : 1.0
    Behavior on scale {
        NumberAnimation { duration: VdMotion.duration(120); easing.type: Easing.OutQuad }
    }

    // The picture, in the card's rounded square.
    Item {
        id: frame
        anchors.fill: parent

        Item {
            id: thumbnail
            anchors.fill: parent

            // Link: the symbol, no load.
            Rectangle {
                anchors.fill: parent
                visible: root.card.kind !== "image"
                radius: 10
                color: Theme.vdSurfaceSecondary
            }
            VantorIcon {
                objectName: "linkSymbol"
                anchors.centerIn: parent
                visible: root.card.kind === "link"
                name: "link"
                size: 22
                color: Theme.vdTextSecondary
            }

            // File: the kind's symbol and name until a rendered thumbnail comes.
            Column {
                objectName: "fileFallback"
                anchors.centerIn: parent
                visible: root.card.kind === "file" && !image.hasImage
                spacing: 4
                width: parent.width
                VantorIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: root.card.fileIcon || "doc.fill"
                    size: 26
                    color: Theme.vdTextSecondary
                }
                Text {
                    objectName: "fileName"
                    visible: root.card.hasDisplayName
                    width: parent.width
                    leftPadding: 6
                    rightPadding: 6
                    text: root.card.displayName
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    color: Theme.vdTextSecondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 2
                    elide: Text.ElideMiddle
                }
            }

            // Image: the cached thumbnail, else a placeholder while it loads.
            Rectangle {
                anchors.fill: parent
                visible: root.isImage && !image.hasImage
                radius: 10
                color: Theme.vdSurfaceSecondary
                VantorIcon {
                    objectName: "imagePlaceholder"
                    anchors.centerIn: parent
                    readonly property bool failed: image.loadState === "failed"
                    name: failed ? "photo.badge.exclamationmark" : "photo"
                    size: 22
                    color: Theme.vdTextSecondary
                    opacity: 0.7
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: image.loadState !== "failed"
                    running: visible
                }
            }
            // The picture of an image or a file; a link loads none.
            ResourceImageItem {
                id: image
                objectName: "cardImage"
                anchors.fill: parent
                visible: root.card.kind !== "link"
                inspector: root.inspector
                resourceID: root.card.kind !== "link" ? root.resourceID : ""
                mode: root.isImage ? "thumbnail" : "file"
                radius: 10
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 0.5
        border.color: Theme.faded(Theme.vdBorderColor, root.isHovered ? 0.9 : 0.5)
    }

    // Single and double clicks: a single click waits for the double-click
    // interval; clicks over the pencil never reach the card.
    Timer {
        id: singleClick
        interval: Qt.styleHints.mouseDoubleClickInterval
        onTriggered: root.singleTapped()
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: (eventPoint, button) => {
            if (root.isPencilHovered)
                return
            if (tapCount >= 2) {
                singleClick.stop()
                root.doubleTapped()
            } else {
                singleClick.restart()
            }
        }
    }
    // The keyboard's click is a single one; the menu key opens the menu.
    VdClickable {
        id: cardKeys
        anchors.fill: parent
        tapEnabled: false
        accessibleName: root.card.displayName || root.card.helpText
        focusRadius: 10
        onClicked: root.singleTapped()
        Keys.onMenuPressed: {
            menuLoader.active = true
            (menuLoader.item as VdMenu).openFor(cardKeys)
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            menuLoader.active = true
            menuLoader.item.popup()
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    ToolTip.visible: hover.hovered && !root.isPencilHovered
    ToolTip.delay: 700
    ToolTip.text: card.helpText

    // The pencil: puts the image in the composer.
    Item {
        id: pencil
        objectName: "pasteButton"
        visible: root.isImage && root.isHovered
        opacity: visible ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: VdMotion.duration(120); easing.type: Easing.OutQuad }
        }
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: 22
        height: 22
        z: 2
        Rectangle {
            anchors.fill: parent
            radius: 11
            color: Qt.rgba(0, 0, 0, pencilHover.hovered ? 0.75 : 0.55)
        }
        VantorIcon {
            anchors.centerIn: parent
            name: "pencil"
            size: 11
            strokeWidth: 2.2
            color: "white"
        }
        HoverHandler {
            id: pencilHover
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: root.isPencilHovered = hovered
        }
        VdClickable {
            anchors.fill: parent
            accessibleName: qsTrId("Resources.Action.PasteToComposer")
            onClicked: root.inspector.pasteToComposer(root.resourceID)
        }
        ToolTip.visible: pencilHover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTrId("Resources.Action.PasteToComposer")
    }

    // Each entry shows where the resource offers it, in the menu's fixed order
    // (the order cardState gives them).
    component CardMenuItem: MenuItem {
        property string entry: ""
        objectName: "menu_" + entry
        visible: root.card.offers(entry)
        height: visible ? implicitHeight : 0
        text: root.card.menuTitle(entry)
        onTriggered: root.runMenuAction(entry)
    }
    // Made on the first right click: a grid of cards costs no menus.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: Component {
            VdMenu {
                objectName: "resourceCardMenu"
                CardMenuItem { entry: "paste" }
                MenuSeparator {
                    visible: root.isImage
                    height: visible ? implicitHeight : 0
                }
                CardMenuItem { entry: "copy" }
                CardMenuItem { entry: "openOriginal" }
                CardMenuItem { entry: "open" }
                CardMenuItem { entry: "show" }
                MenuSeparator {}
                CardMenuItem { entry: "jump" }
            }
        }
    }
}
