pragma ComponentBehavior: Bound

import QtQuick
import Vantor.Chat

// The attachments of a sent message in rows that wrap, in order: a
// thumbnail for an attachment with an embedded thumbnail, a pill otherwise.
FlowLayout {
    id: strip

    property SentAttachmentListModel attachments: null

    spacing: 6

    Repeater {
        model: strip.attachments
        delegate: Loader {
            id: entry
            // SentAttachmentListModel's roles.
            required property string filename
            required property double byteSize
            required property string filePath
            required property string thumbnailData
            required property bool hasThumbnail
            // By their files: a Loader may not make a bound file's components.
            source: hasThumbnail ? "AttachmentThumbnailView.qml" : "AttachmentPillView.qml"
            // The loaded view follows the row as it changes in place.
            onLoaded: {
                const thumbnail = item as AttachmentThumbnailView
                const pill = item as AttachmentPillView
                if (thumbnail) {
                    thumbnail.filename = Qt.binding(() => entry.filename)
                    thumbnail.byteSize = Qt.binding(() => entry.byteSize)
                    thumbnail.filePath = Qt.binding(() => entry.filePath)
                    thumbnail.thumbnailData = Qt.binding(() => entry.thumbnailData)
                } else if (pill) {
                    pill.filename = Qt.binding(() => entry.filename)
                    pill.byteSize = Qt.binding(() => entry.byteSize)
                    pill.filePath = Qt.binding(() => entry.filePath)
                }
            }
        }
    }
}
