import QtQuick

// The sheet that creates an agent (an empty item until it exists).
Item {
    objectName: "createAgentSheet"
    property var viewModel: null
    // The new agent's name.
    signal created(string name)
    signal dismissed()
}
