import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The editor's scrolling grouped form: its sections one under another, then
// 20 points of space under the last one. Clipped to its bounds.
Flickable {
    id: form

    default property alias sections: column.data
    readonly property alias column: column

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: form.width - 40
        spacing: 18
    }
}
