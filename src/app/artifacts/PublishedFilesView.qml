import QtQuick
import Vantor.App

// The Artifacts page (placeholder until it exists).
PlaceholderPage {
    objectName: "publishedFilesPage"
    property var toast: null
    // sessionID -> the loaded session's title, or undefined.
    property var sessionTitleLookup: function(sessionID) { return undefined }
}
