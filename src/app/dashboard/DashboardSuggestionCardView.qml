import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantor.Design

// One suggestion card: icon, badge, title and subtitle on a rounded tile
// that brightens under the pointer, with a small dismiss button in its
// top-right corner. Clicks are reported; the tile changes nothing itself.
Item {
    id: tile

    // DashboardCardListModel's roles: the card is its delegate.
    required property string cardID
    required property string title
    required property string subtitle
    required property bool hasSubtitle
    // "symbol" or "asset".
    required property string iconKind
    required property string iconName
    required property string iconUrl
    // A colour token name, or "brand".
    required property string tint
    // The badge's raw value, or "".
    required property string badge
    required property string badgeText
    // The system symbol to draw; none for a card with its own artwork.
    readonly property string symbolName: iconKind === "asset" ? "" : iconName
    readonly property bool isHovered: tileHover.hovered
    readonly property bool isDismissHovered: dismissHover.hovered
    // The brand tint is the same in every theme.
    readonly property color brandColor: Qt.rgba(0.957, 0.027, 0.322, 1)

    signal tapped
    signal dismissed

    objectName: "suggestionCard_" + cardID
    implicitWidth: 220
    implicitHeight: Math.max(132, content.implicitHeight + 24)

    Rectangle {
        id: cardFill
        anchors.fill: parent
        radius: 10
        color: Theme.faded(Theme.vdSurfaceSecondary, tile.isHovered ? 1 : 0.6)
    }

    component Capsule: Rectangle {
        property string text: ""
        property color tone: Theme.vdAccent
        property real hPadding: 6
        property real vPadding: 2
        property font textFont: VdFont.poppins(12)
        // What the capsule lies on: the card.
        property color under: "transparent"
        implicitWidth: capsuleText.implicitWidth + hPadding * 2
        implicitHeight: capsuleText.implicitHeight + vPadding * 2
        radius: height / 2
        color: Theme.faded(tone, 0.15)
        Text {
            id: capsuleText
            anchors.centerIn: parent
            text: parent.text
            font: parent.textFont
            // The tone as it reads on its tint, over the card.
            color: Theme.readableText(parent.tone, parent.color, parent.under)
            maximumLineCount: 1
        }
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Item {
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                VantorIcon {
                    anchors.centerIn: parent
                    visible: tile.symbolName !== ""
                    name: tile.symbolName
                    size: 14
                    // A token the theme lacks (none yet) draws in the accent.
                    color: tile.tint === "brand" ? tile.brandColor : (Theme[tile.tint] ?? Theme.vdAccent)
                }
                Image {
                    anchors.fill: parent
                    visible: tile.iconKind === "asset"
                    source: tile.iconUrl
                    sourceSize: Qt.size(32, 32)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                }
            }
            Capsule {
                under: cardFill.color
                objectName: "cardBetaBadge"
                visible: tile.badge === "beta"
                text: tile.badge === "beta" ? tile.badgeText : ""
                tone: Theme.vdAccent
                hPadding: 5
                vPadding: 1
                textFont.pixelSize: 9
                textFont.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
            Capsule {
                under: cardFill.color
                objectName: "cardStatusBadge"
                visible: tile.badge !== "" && tile.badge !== "beta"
                text: visible ? tile.badgeText : ""
                tone: tile.badge === "needsSetup" ? Theme.vdWarning : Theme.vdSuccess
            }
            Item { Layout.preferredWidth: 16; Layout.preferredHeight: 16 }
        }
        Text {
            objectName: "cardTitle"
            Layout.fillWidth: true
            text: tile.title
            textFormat: Text.PlainText
            font: VdFont.poppins(13)
            color: Theme.vdTextPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "cardSubtitle"
            visible: tile.hasSubtitle
            Layout.fillWidth: true
            text: tile.subtitle
            textFormat: Text.PlainText
            font: VdFont.poppins(12)
            color: Theme.vdTextSecondary
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }

    HoverHandler {
        id: tileHover
        cursorShape: Qt.PointingHandCursor
    }
    MouseArea {
        objectName: "cardTapArea"
        anchors.fill: parent
        onClicked: tile.tapped()
    }
    // The keyboard's and assistive technology's way to the card; the mouse
    // area above keeps the pointer's.
    VdClickable {
        anchors.fill: parent
        tapEnabled: false
        accessibleName: tile.title
        accessibleDescription: tile.subtitle
        focusRadius: 12
        onClicked: tile.tapped()
    }

    Rectangle {
        id: dismiss
        objectName: "cardDismiss"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: 16
        height: 16
        radius: 8
        color: tile.isDismissHovered ? Theme.vdSurfaceSecondary : "transparent"
        ToolTip.visible: dismissHover.hovered
        ToolTip.delay: 500
        ToolTip.text: qsTrId("Dashboard.Card.Dismiss.Tooltip")
        VantorIcon {
            anchors.centerIn: parent
            name: "xmark"
            size: 9
            color: Theme.faded(Theme.vdTextSecondary, tile.isDismissHovered ? 0.9 : 0.4)
        }
        HoverHandler {
            id: dismissHover
            cursorShape: Qt.PointingHandCursor
        }
        // Above the tile's area: the click is the button's alone.
        MouseArea {
            objectName: "cardDismissArea"
            anchors.fill: parent
            onClicked: tile.dismissed()
        }
        VdClickable {
            anchors.fill: parent
            tapEnabled: false
            accessibleName: qsTrId("Dashboard.Card.Dismiss.Tooltip")
            // Each card has one: the card's title tells them apart.
            accessibleDescription: tile.title
            focusRadius: parent.radius
            onClicked: tile.dismissed()
        }
    }
}
