import QtQuick

// Takes a translation id and looks it up itself.
Text {
    id: root
    property string title: ""
    text: root.title === "" ? "" : qsTrId(root.title)
}
