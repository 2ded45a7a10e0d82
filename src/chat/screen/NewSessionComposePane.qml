import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.Chat

// What the chat column shows in place of the transcript while the task has
// no conversation yet: the logo and the welcome line, the voice-call pill
// and the composer, centred in the free space, the pill and the composer at
// most 820 wide and 36 from either side. The pane only places them: the
// column builds the composer, the host hands down the pill.
Rectangle {
    id: pane
    objectName: "NewSessionComposePane"

    // Builds the composer to show.
    property Component composer: null
    // The home dashboard's voice-call pill (its module lies above this one);
    // none, or one with no height, leaves its place out.
    property Component voiceCallPill: null
    // The name in the greeting: the stored "userDisplayName" unless the
    // host gives one.
    property string userDisplayName: greetingSource.userDisplayName
    readonly property string greeting: greetingSource.greeting(userDisplayName)
    readonly property Item composerItem: composerLoader.item

    readonly property real contentMaxWidth: 820
    readonly property real sideMargin: 36
    readonly property real minTopSpace: 60
    readonly property real minBottomSpace: 80

    // The composer was built; the column sets its lines on it.
    signal composerLoaded(Item item)

    color: Theme.vdSurface
    clip: true

    NewSessionGreeting {
        id: greetingSource
    }

    ColumnLayout {
        id: stack
        x: pane.sideMargin
        width: Math.max(0, pane.width - 2 * pane.sideMargin)
        // The free height is shared by the two spaces above and below. A
        // composer grown taller than the room left (a long message, what it
        // says under the text) keeps its controls in sight: the stack moves
        // up, the greeting going out of the top first.
        readonly property real centredY: pane.minTopSpace
                + Math.max(0, (pane.height - pane.minTopSpace - pane.minBottomSpace
                               - implicitHeight) / 2)
        y: Math.min(centredY, pane.height - 12 - implicitHeight)
        spacing: 18

        RowLayout {
            objectName: "NewSessionHeader"
            Layout.alignment: Qt.AlignHCenter
            spacing: 14

            Image {
                id: logo
                objectName: "NewSessionLogo"
                source: "qrc:/Vantor/Design/bundle/AppLogo.svg"
                Layout.preferredHeight: 44
                Layout.preferredWidth: implicitHeight > 0 ? implicitWidth * 44 / implicitHeight : 44
                sourceSize.height: 88
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "NewSessionGreeting"
                // Its own width, so that the row stays centred; a name too
                // long for the window is cut short.
                Layout.maximumWidth: Math.max(0, stack.width - logo.width - 14)
                text: pane.greeting
                font.pixelSize: 30
                color: Theme.vdTextPrimary
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }

        Loader {
            id: pillLoader
            objectName: "NewSessionVoicePill"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(stack.width, pane.contentMaxWidth)
            sourceComponent: pane.voiceCallPill
            // A pill that draws nothing (it has no height) takes no room and
            // no spacing. Not the pill's own `visible`: hidden here, the pill
            // reads as hidden too, and it would never show.
            visible: item !== null && item.implicitHeight > 0
        }

        Loader {
            id: composerLoader
            objectName: "newSessionComposer"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(stack.width, pane.contentMaxWidth)
            sourceComponent: pane.composer
            onLoaded: pane.composerLoaded(item)
        }
    }
}
