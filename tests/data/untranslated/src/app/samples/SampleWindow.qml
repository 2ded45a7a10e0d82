import QtQuick

// Samples are left out.
Text { text: "A sample's words" }
