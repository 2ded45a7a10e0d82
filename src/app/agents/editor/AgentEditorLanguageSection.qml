import QtQuick
import QtQuick.Layouts
import Vantor.Design
import Vantor.App

// The reply language of a named agent. Three states stay apart: no value
// (the global default), the empty text (the user's own language) and a
// language's name. A stored name outside the offered ones shows as one more
// entry, chosen, with its own text; the view changes the stored value only
// when the user picks an entry.
ColumnLayout {
    id: section

    property AgentEditorViewModel viewModel: null
    // What the bindings read: the view model, or an empty form while there
    // is none.
    readonly property QtObject form: viewModel ? viewModel : blankForm
    QtObject {
        id: blankForm
        property var responseLanguage: undefined
    }

    // The fixed languages, each stored as its own name.
    readonly property var languages: ["简体中文", "繁體中文", "English", "日本語", "한국어",
                                      "Español", "Français", "Deutsch", "Português"]
    readonly property var stored: form.responseLanguage
    readonly property bool hasValue: stored !== undefined && stored !== null
    readonly property bool isOther: hasValue && stored !== "" && languages.indexOf(stored) < 0
    readonly property var options: {
        const list = [{ title: qsTrId("Inherit global default") },
                      { title: qsTrId("Follow user's language"), value: "" }]
        for (const name of languages)
            list.push({ title: name, value: name })
        if (isOther)
            list.push({ title: stored, value: stored })
        return list
    }
    readonly property int currentIndex: !hasValue ? 0
                                      : stored === "" ? 1
                                      : isOther ? options.length - 1
                                      : languages.indexOf(stored) + 2

    objectName: "advancedLanguageSection"
    spacing: 10

    AgentEditorAdvancedTitle {
        text: qsTrId("Reply language")
    }
    AgentEditorMenuPicker {
        objectName: "replyLanguagePicker"
        label: qsTrId("Reply language")
        Layout.preferredWidth: 300
        options: section.options
        currentIndex: section.currentIndex
        onChosen: index => {
            if (index === section.currentIndex)
                return
            section.form.responseLanguage = index === 0 ? undefined : section.options[index].value
        }
    }
    AgentEditorHint {
        objectName: "replyLanguageHint"
        visible: text !== ""
        text: !section.hasValue ? qsTrId("Inheriting global default")
            : section.stored === "" ? qsTrId("Always replies in the user's language, even if the global default is locked")
            : ""
    }
}
