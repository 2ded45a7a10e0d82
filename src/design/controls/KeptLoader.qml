import QtQuick

// A part made the first time it is wanted and kept from then on: parts a
// start rarely shows are not made with the window, and one that has shown
// keeps its state when it hides. `wanted` says when the part should show;
// the part's own `visible` reads it.
Loader {
    property bool wanted: false
    active: wanted || item !== null
}
