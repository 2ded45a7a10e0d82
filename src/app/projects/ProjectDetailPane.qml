import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// One project's detail: its tile, name and description. The sessions, the
// instructions and the task entry join it later.
Item {
    id: pane

    // The page's selected-project map: the record with displayColor and glyph.
    property var project: ({})
    property var daemonViewModel: null

    objectName: "projectDetailPane"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 10
        RowLayout {
            spacing: 12
            ProjectGlyph {
                objectName: "projectDetailGlyph"
                size: 44
                color: pane.project.displayColor || Theme.vdTextSecondary
                icon: pane.project.glyph || "folderKanban"
            }
            Text {
                objectName: "projectDetailName"
                Layout.fillWidth: true
                text: pane.project.name || ""
                textFormat: Text.PlainText
                font: VdFont.poppinsMedium(17)
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
            }
        }
        Text {
            objectName: "projectDetailDescription"
            visible: text !== ""
            Layout.fillWidth: true
            text: pane.project.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: VdFont.poppins(13)
            color: Theme.vdTextSecondary
        }
        Item { Layout.fillHeight: true }
    }
}
