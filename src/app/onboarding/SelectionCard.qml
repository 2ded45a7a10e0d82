import QtQuick
import Vantor.Design

// One option of a step: an optional icon badge, the label and the check
// circle. A label too long for the card is set smaller, down to 12 px (the
// step sets all its cards' labels at the size the longest of them fits in);
// one that does not fit even then takes two lines at 13 px. Selected cards
// carry a faint tint and a stronger edge; hovered ones a fainter tint.
// Colour changes ease out over 0.18 s. Tab reaches it, Space and Return
// choose it; a click leaves the keyboard where it is.
VdClickable {
    id: card

    property string label: ""
    property string iconName: ""
    property bool isSelected: false
    // Lower cards for windows too low for the step at full size.
    property bool compact: false
    // The label's size, given by the step; never more than this card's own
    // label fits in.
    property real labelPixelSize: 15
    // Whether the label fits on one line at the smallest size, and the
    // largest size (12 to 15 px) at which it does.
    readonly property bool labelFitsOneLine: narrowest.advanceWidth <= labelText.width
    // Whole pixels: a font's pixel size is a whole number, and a half one
    // would be rounded up past what fits.
    readonly property real fittingPixelSize: Math.max(12, Math.min(15,
            Math.floor(15 * (labelText.width - 1) / Math.max(1, widest.advanceWidth))))
    readonly property bool isHovered: hover.hovered
    readonly property int fade: VdMotion.duration(180)

    implicitWidth: 240
    implicitHeight: Math.max(compact ? 46 : 56, labelText.implicitHeight + (compact ? 14 : 20))
    // A card of a step that takes one answer reads as a radio button, one
    // of a step that takes any number as a check box; either is checked
    // while chosen.
    accessibleRole: Accessible.CheckBox
    accessibleName: label
    checkable: true
    checked: isSelected
    focusRadius: 8

    PointerCursor {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: card.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.045)
                               : card.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.035)
                                                : Theme.vdSurface
        border.width: card.isSelected ? 1.25 : 1
        border.color: card.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.32)
                                      : card.isHovered ? Theme.faded(Theme.vdTextPrimary, 0.18)
                                                       : Theme.vdBorderColor
        Behavior on color {
            ColorAnimation {
                duration: card.fade
                easing.type: Easing.OutQuad
            }
        }
        Behavior on border.color {
            ColorAnimation {
                duration: card.fade
                easing.type: Easing.OutQuad
            }
        }
    }

    Item {
        anchors.fill: parent
        Row {
            id: leading
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Rectangle {
                objectName: "cardIconBadge"
                visible: card.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 7
                color: card.isSelected ? Theme.faded(Theme.vdTextPrimary, 0.075)
                                       : Theme.vdSurfaceSecondary
                VantorIcon {
                    anchors.centerIn: parent
                    name: card.iconName
                    size: 15
                    color: card.isSelected ? Theme.vdTextPrimary : Theme.vdTextSecondary
                }
            }
            Text {
                id: labelText
                objectName: "cardLabel"
                anchors.verticalCenter: parent.verticalCenter
                // Up to the flexible gap of 8 before the state mark.
                width: Math.max(0, card.width - 14 - 14 - 16 - 8
                                - (card.iconName !== "" ? 30 + leading.spacing : 0))
                text: card.label
                textFormat: Text.PlainText
                wrapMode: card.labelFitsOneLine ? Text.NoWrap : Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: card.labelFitsOneLine ? 1 : 2
                font.pixelSize: card.labelFitsOneLine
                        ? Math.min(card.labelPixelSize, card.fittingPixelSize) : 13
                font.weight: Font.Medium
                color: Theme.vdTextPrimary
                TextMetrics {
                    id: narrowest
                    text: card.label
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    font.family: labelText.font.family
                }
                TextMetrics {
                    id: widest
                    text: card.label
                    font.pixelSize: 15
                    font.weight: Font.Medium
                    font.family: labelText.font.family
                }
            }
        }

        // The state mark: a filled circle with a check, or an empty ring.
        Item {
            objectName: "cardCheck"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                visible: card.isSelected
                color: Theme.vdTextPrimary
                VantorIcon {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 11
                    strokeWidth: 2.4
                    color: Theme.vdSurface
                }
            }
            VantorIcon {
                anchors.centerIn: parent
                visible: !card.isSelected
                name: "circle"
                size: 17
                color: Theme.vdBorderColor
            }
        }
    }
}
