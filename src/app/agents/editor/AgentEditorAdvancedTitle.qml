import QtQuick
import Vantor.Design

// The title of one of the editor's advanced sections: the body font at 13
// points, semibold, in the primary text colour.
Text {
    objectName: "advancedGroupTitle"
    textFormat: Text.PlainText
    font.family: VdFont.vdBody.family
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: Theme.vdTextPrimary
}
