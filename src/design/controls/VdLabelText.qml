import QtQuick
import Vantor.Design

// Text in the label style: the label font in upper case, tracking 0.5.
Text {
    font.family: VdFont.vdLabel.family
    font.pixelSize: VdFont.vdLabel.pixelSize
    font.weight: VdFont.vdLabel.weight
    font.letterSpacing: 0.5
    font.capitalization: Font.AllUppercase
    color: Theme.vdTextSecondary
}
