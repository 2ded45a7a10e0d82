import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vantor.Design
import Vantor.Chat

// A sent attachment with an embedded thumbnail: the picture (at most
// 200 x 200), a placeholder with a spinner while it is decoded, and a
// larger preview in a popover on click. A thumbnail that is no picture
// shows the pill instead; a changed thumbnail is decoded again.
Item {
    id: root

    property string filename
    property real byteSize: 0
    // Empty without a file.
    property string filePath
    // Base64 of the thumbnail.
    property string thumbnailData
    property bool isExpanded: false

    readonly property bool hasThumbnailData: thumbnailData !== ""
    readonly property int status: hasThumbnailData ? thumbnail.status : AttachmentThumbnailImage.Failed
    readonly property bool showsPill: status === AttachmentThumbnailImage.Failed

    implicitWidth: showsPill ? pill.implicitWidth
                             : status === AttachmentThumbnailImage.Ready ? thumbnail.implicitWidth : 120
    implicitHeight: showsPill ? pill.implicitHeight
                              : status === AttachmentThumbnailImage.Ready ? thumbnail.implicitHeight : 120

    AttachmentPillView {
        id: pill
        visible: root.showsPill
        filename: root.filename
        byteSize: root.byteSize
        filePath: root.filePath
    }

    // Waiting: the placeholder and its spinner.
    Rectangle {
        visible: root.status === AttachmentThumbnailImage.Decoding
        width: 120
        height: 120
        radius: Theme.cornerRadius
        color: Theme.faded(Theme.vdSurfaceSecondary, 0.6)
        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: parent.visible
        }
    }

    T.AbstractButton {
        id: thumbButton
        objectName: "thumbnailButton"
        visible: root.status === AttachmentThumbnailImage.Ready
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.isExpanded = true
        contentItem: Item {
            AttachmentThumbnailImage {
                id: thumbnail
                anchors.fill: parent
                maxSize: 200
                thumbnailData: root.thumbnailData
                cornerRadius: Theme.cornerRadius
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: Theme.cornerRadius
            color: "transparent"
            border.width: 0.5
            border.color: Theme.vdBorderColor
        }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: ComposerPickerSupport.attachmentTooltip(root.filename,
                                                              root.byteSize)
    }

    Popup {
        id: preview
        visible: root.isExpanded
        onClosed: root.isExpanded = false
        x: root.width + 6
        y: (root.height - height) / 2
        padding: 8
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // Takes the keyboard while open, so that Escape reaches it.
        focus: true
        VdFocusReturn { popup: preview }
        background: Rectangle {
            color: Theme.vdSurface
            radius: 8
            border.width: 0.5
            border.color: Theme.vdBorderColor
        }
        contentItem: AttachmentThumbnailImage {
            objectName: "previewImage"
            maxSize: 600
            thumbnailData: root.thumbnailData
            // Loaded while the popover is open, forgotten when it closes.
            previewFile: root.isExpanded && root.filePath !== ""
                         ? ComposerPickerSupport.fileURL(root.filePath) : ""
        }
    }
}
