import QtQuick

// The voice-call pill of the home dashboard, also placed under the welcome
// line of a new task. Voice calls are not available yet, and while they are
// switched off the pill draws nothing.
Item {
    visible: false
    implicitWidth: 0
    implicitHeight: 0
}
