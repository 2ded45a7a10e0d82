import QtQuick

// The bar above the chat while a meeting is recorded, sealed or finalized
// (an empty item until the meeting status bar exists).
Item {
    objectName: "meetingRecordingStatus"
    property var controller: null
    implicitHeight: 0
}
