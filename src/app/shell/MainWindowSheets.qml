import QtQuick
import Vantor.App

// The main window's sheets: the setup chain (server setup, permissions,
// browser setup) and the release notes. The window loads this file the first
// time one of them is to show, so that none of their parts is compiled or
// made on an ordinary start.
Item {
    id: sheets

    // The window's root view (RootView); null only in a test that loads
    // the file alone.
    property var rootView: null
    readonly property bool hasRootView: rootView !== null

    // Made anew for each presentation, so it starts from empty fields.
    Loader {
        objectName: "setupSheetLoader"
        active: sheets.hasRootView && sheets.rootView.showSetup
        sourceComponent: Item {
            SetupSheet {
                objectName: "setupSheet"
                visible: true
                onCompleted: sheets.rootView.setupCompleted()
                onSkipped: sheets.rootView.setupSkipped()
            }
        }
    }
    // The others are made the first time they show and kept.
    Loader {
        active: (sheets.hasRootView && sheets.rootView.showPermissions) || item !== null
        sourceComponent: PermissionsSheet {
            objectName: "permissionsSheet"
            visible: sheets.hasRootView && sheets.rootView.showPermissions
            onCompleted: sheets.rootView.permissionsCompleted()
        }
    }
    Loader {
        active: (sheets.hasRootView && sheets.rootView.showBrowserSetup) || item !== null
        sourceComponent: BrowserSetupSheet {
            objectName: "browserSetupSheet"
            visible: sheets.hasRootView && sheets.rootView.showBrowserSetup
            onCompleted: sheets.rootView.browserSetupCompleted()
        }
    }
    Loader {
        active: (sheets.hasRootView && sheets.rootView.showReleaseNotes) || item !== null
        sourceComponent: WhatsNewSheet {
            objectName: "whatsNewSheet"
            controller: sheets.hasRootView ? sheets.rootView.whatsNew : null
            visible: sheets.hasRootView && sheets.rootView.showReleaseNotes
            onDismissed: sheets.rootView.releaseNotesDismissed()
        }
    }
}
