import QtQuick
import Vantor.Design

// A step's question and its explanation. A long question wraps.
Column {
    id: block

    property string title: ""
    property string subtitle: ""

    spacing: 8

    Text {
        objectName: "onboardingTitleText"
        width: block.width
        text: block.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 27
        font.weight: Font.DemiBold
        color: Theme.vdTextPrimary
    }
    Text {
        width: block.width
        text: block.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 15
        color: Theme.vdTextSecondary
    }
}
