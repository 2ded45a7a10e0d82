import QtQuick
import Vantor.Design

// A page of the detail column that is not built yet: its title and nothing
// else. Each page that stands on it declares the values and callbacks the
// shell hands the real page, so the real page only takes its place.
Rectangle {
    id: page

    // The page's title, already translated.
    property string title: ""

    color: Theme.vdSurface

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        text: page.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: VdFont.vdHeadline
        color: Theme.vdTextPrimary
    }
}
