import QtQuick
import QtQuick.Controls.Basic
import Vantor.Design

// The menus of the published files page: a filter or page-size choice with
// a checkmark on the current entry, or a row's context menu. Built from its
// entries when it opens: { action, title, checked, destructive } in order,
// "separator" entries drawn as lines. Each item reports its action.
VdMenu {
    id: menu

    property var entries: []
    signal chosen(string action)

    function rebuild() {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const entry of menu.entries) {
            if (entry.action === "separator") {
                menu.addItem(separatorComponent.createObject(null))
                continue
            }
            const item = itemComponent.createObject(null, { "text": entry.title,
                                                            "checkedEntry": entry.checked === true,
                                                            "destructive": entry.destructive === true,
                                                            "entryAction": entry.action })
            item.triggered.connect(function() { menu.chosen(item.entryAction) })
            menu.addItem(item)
        }
    }

    onAboutToShow: rebuild()

    Component {
        id: itemComponent
        PublishedFilesMenuItem {}
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
}
