import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design
import Vantor.Chat

// The native message table: one MessageRow per message of `dataSource`, each
// as high as its estimate. It follows the bottom while the view is near it,
// jumps to a message on the outline's request and reports the first user
// message in view 100 ms after scrolling pauses (MessageTableModel).
Item {
    id: table

    property MessageTableDataSource dataSource: null
    // Every change asks for one scroll to the bottom.
    property int scrollTrigger: 0
    property ApprovalAction approvalAction: null
    property ApprovalResolvedCheck approvalResolvedCheck: null
    property QuestionAction questionAction: null
    property QuestionResolvedCheck questionResolvedCheck: null
    readonly property alias model: tableModel
    // A card of a row answered from the keyboard let go of it.
    signal keyboardReturned()
    readonly property alias listView: list

    MessageTableModel {
        id: tableModel
        dataSource: table.dataSource
        scrollTrigger: table.scrollTrigger
        viewWidth: list.width
        onScrollToBottomRequested: list.toEnd()
        onScrollToRowRequested: (row) => list.animateToRow(row)
    }

    ListView {
        id: list
        objectName: "messageTable"
        anchors.fill: parent
        clip: true
        topMargin: 8
        bottomMargin: 8
        model: tableModel
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Item {
            id: cell
            required property var rowContent
            required property real rowHeight
            required property string messageID
            width: ListView.view.width
            // The estimate, or the row's own height where it is taller: a
            // row made in view never cuts its content off.
            height: Math.max(rowHeight, messageRow.implicitHeight)
            MessageRow {
                id: messageRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                rowContent: cell.rowContent
                approvalAction: table.approvalAction
                approvalResolvedCheck: table.approvalResolvedCheck
                questionAction: table.questionAction
                questionResolvedCheck: table.questionResolvedCheck
                onKeyboardReturned: table.keyboardReturned()
            }
        }

        // Offsets from the top of the content, margins included.
        function scrolledY() { return contentY - originY + topMargin }
        function extent(contentSize) { return contentSize + topMargin + bottomMargin }
        function reportGeometry() {
            tableModel.setScrollGeometry(scrolledY(), height, extent(contentHeight))
        }
        // Rows made in view may end taller than their estimates: a view that
        // was near the end before a row grew stays at the end.
        property real lastContentHeight: 0
        function reportScroll() {
            const first = indexAt(0, contentY + topMargin)
            const last = indexAt(0, contentY + height - 1)
            tableModel.noteScrolled(first, last < 0 ? count - 1 : last)
        }
        // The jump: an animated move of 0.3 s to where the row is in view.
        function animateToRow(row) {
            if (VdMotion.reduceMotion) {
                positionViewAtIndex(row, ListView.Contain)
                return
            }
            const from = contentY
            positionViewAtIndex(row, ListView.Contain)
            const to = contentY
            contentY = from
            jump.row = row
            jump.from = from
            jump.to = to
            jump.restart()
        }
        NumberAnimation {
            id: jump
            property int row: -1
            target: list
            property: "contentY"
            duration: 300
            easing.type: Easing.InOutQuad
            // Rows made on the way may differ from their estimates: settle
            // on the row itself.
            onFinished: list.positionViewAtIndex(row, ListView.Contain)
        }

        onContentYChanged: {
            reportGeometry()
            reportScroll()
        }
        // The end, its bottom margin included: positionViewAtEnd alone stops
        // that margin short of it.
        function toEnd() {
            positionViewAtEnd()
            const end = originY + contentHeight + bottomMargin - height
            if (contentY < end)
                contentY = end
        }
        // After a change of size: a view that was at (or near) the end goes
        // back to it, unless a jump or the user is moving it.
        function followEnd(wasThere) {
            reportGeometry()
            if (wasThere && count > 0 && !jump.running && !moving)
                Qt.callLater(toEnd)
        }
        // A view at the end stays there as it gets shorter or taller (the
        // window resized, the composer below it growing a line).
        property real lastHeight: 0
        onHeightChanged: {
            const wasAtEnd = lastHeight > 0
                    && scrolledY() + lastHeight >= extent(contentHeight) - 1
            lastHeight = height
            followEnd(wasAtEnd)
        }
        onContentHeightChanged: {
            const wasNear = scrolledY() + height >= extent(lastContentHeight) - 96
            lastContentHeight = contentHeight
            followEnd(wasNear)
        }
        Component.onCompleted: reportGeometry()
        Component.onDestruction: tableModel.detachView()
    }
}
