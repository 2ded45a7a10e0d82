import QtQuick

// Tells a screen reader something without moving the keyboard: each
// `announce(text)` shows a notice (an alert when `alert` is set) with the
// text as its name, and the desktop's screen readers read a notice as it
// shows. It takes no room and nothing sees it. A notice shows only as it is
// told, while the announcer shows: left standing, it would show again with
// the page that holds it (a "Completed" of long ago read out as the chat
// comes back), and something told while the page is hidden is for no one:
// it is not told at all, not even as a new name on a hidden notice. Once
// read, the notice leaves the tree's showing things: after `holdMs`, or at
// once when what it told is settled (`settle()`, a card answered).
Item {
    id: announcer

    property bool alert: false
    property string spoken: ""
    // How long a notice stays showing after it is told: long enough for a
    // screen reader to read it as it shows, not standing in the tree as if
    // it were still news.
    property int holdMs: 5000

    function announce(text) {
        if (text === "" || !announcer.visible)
            return
        // The name first, on the hidden notice, then the notice shown: a
        // screen reader hears it once, already named.
        notice.visible = false
        spoken = text
        notice.visible = true
        hold.restart()
    }
    // What was told is over (answered, undone): the notice no longer shows.
    function settle() {
        hold.stop()
        notice.visible = false
    }
    onVisibleChanged: if (!visible) settle()

    width: 0
    height: 0

    Timer {
        id: hold
        interval: announcer.holdMs
        onTriggered: notice.visible = false
    }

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
