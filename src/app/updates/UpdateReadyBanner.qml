import QtQuick

// The banner that offers a downloaded update (an empty item until it exists).
Item {
    objectName: "updateReadyBanner"
    property var updater: null
    // Sessions whose work still runs.
    property int runningWorkCount: 0
    implicitWidth: 0
    implicitHeight: 0
}
