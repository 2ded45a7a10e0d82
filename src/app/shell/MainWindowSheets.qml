import QtQuick
import Vantor.App
import Vantor.Design

// The main window's sheets: the setup chain (server setup, permissions,
// browser setup) and the release notes. The window loads this file the first
// time one of them is to show, so that none of their parts is compiled or
// made on an ordinary start.
Item {
    id: sheets

    // The window's root view (RootView); null only in a test that loads
    // the file alone.
    property RootView rootView: null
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
    KeptLoader {
        id: permissionsLoader
        wanted: sheets.hasRootView && sheets.rootView.showPermissions
        sourceComponent: PermissionsSheet {
            objectName: "permissionsSheet"
            visible: permissionsLoader.wanted
            onCompleted: sheets.rootView.permissionsCompleted()
        }
    }
    KeptLoader {
        id: browserSetupLoader
        wanted: sheets.hasRootView && sheets.rootView.showBrowserSetup
        sourceComponent: BrowserSetupSheet {
            objectName: "browserSetupSheet"
            visible: browserSetupLoader.wanted
            onCompleted: sheets.rootView.browserSetupCompleted()
        }
    }
    KeptLoader {
        id: whatsNewLoader
        wanted: sheets.hasRootView && sheets.rootView.showReleaseNotes
        sourceComponent: WhatsNewSheet {
            objectName: "whatsNewSheet"
            controller: sheets.hasRootView ? sheets.rootView.whatsNew : null
            visible: whatsNewLoader.wanted
            onDismissed: sheets.rootView.releaseNotesDismissed()
        }
    }
}
