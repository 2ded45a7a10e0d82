import QtQuick

// Tells a screen reader something without moving the keyboard: each
// `announce(text)` shows a notice (an alert when `alert` is set) with the
// text as its name, and the desktop's screen readers read a notice as it
// shows. It takes no room and nothing sees it. A notice shows only as it is
// told, while the announcer shows: left standing, it would show again with
// the page that holds it (a "Completed" of long ago read out as the chat
// comes back), and something told while the page is hidden is for no one.
Item {
    id: announcer

    property bool alert: false
    property string spoken: ""

    function announce(text) {
        if (text === "")
            return
        notice.visible = false
        spoken = text
        notice.visible = announcer.visible
    }
    onVisibleChanged: if (!visible) notice.visible = false

    width: 0
    height: 0

    Item {
        id: notice
        objectName: "vdAnnouncerNotice"
        visible: false
        width: 1
        height: 1
        Accessible.role: announcer.alert ? Accessible.AlertMessage : Accessible.Notification
        Accessible.name: announcer.spoken
    }
}
