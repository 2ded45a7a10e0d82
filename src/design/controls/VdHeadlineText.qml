import QtQuick
import Vantor.Design

// Text in the headline style: the headline font, tracking -0.3.
Text {
    font.family: VdFont.vdHeadline.family
    font.pixelSize: VdFont.vdHeadline.pixelSize
    font.weight: VdFont.vdHeadline.weight
    font.letterSpacing: -0.3
    color: Theme.vdTextPrimary
}
