import QtQuick
import Vantor.Chat

// The attachments of a sent message in rows that wrap, in order: a
// thumbnail for an attachment with an embedded thumbnail, a pill otherwise.
// `attachments` is a list of maps (id, filename, byteSize, filePath,
// thumbnailData).
FlowLayout {
    id: strip

    property var attachments: []

    spacing: 6

    Repeater {
        model: strip.attachments
        delegate: Loader {
            required property var modelData
            sourceComponent: modelData.thumbnailData !== undefined && modelData.thumbnailData !== null
                             ? thumbnailComponent : pillComponent
            Component {
                id: thumbnailComponent
                AttachmentThumbnailView {
                    attachment: modelData
                }
            }
            Component {
                id: pillComponent
                AttachmentPillView {
                    attachment: modelData
                }
            }
        }
    }
}
