import QtQuick
import QtQuick.Shapes
import Vantor.Design
import Vantor.App

// The decorative left panel of the onboarding screen: a warm diagonal
// gradient with a soft light in the bottom-right corner, the product's
// mark cut off by the panel's edges, and the product's name, promise and
// invitation. Wider than 520 it uses larger type and padding.
Item {
    id: panel

    readonly property bool wide: OnboardingLayout.isWideBrand(width)
    readonly property real logoSide: OnboardingLayout.logoSide(width, height)
    readonly property real cornerRadius: 18
    // What lies behind the panel: its rounded corners show it.
    property color backdrop: Theme.vdSurface

    clip: true

    Shape {
        anchors.fill: parent

        // 1: top-leading to bottom-trailing through three reds.
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: panel.width
                y2: panel.height
                GradientStop { position: 0.0; color: Qt.rgba(0.882, 0.027, 0.22, 1) }
                GradientStop { position: 0.5; color: Qt.rgba(0.941, 0.176, 0.31, 1) }
                GradientStop { position: 1.0; color: Qt.rgba(0.976, 0.529, 0.455, 1) }
            }
            startX: 0
            startY: 0
            PathLine { x: panel.width; y: 0 }
            PathLine { x: panel.width; y: panel.height }
            PathLine { x: 0; y: panel.height }
            PathLine { x: 0; y: 0 }
        }
        // 2: white light spreading from the bottom-trailing corner.
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: panel.width
                centerY: panel.height
                centerRadius: Math.max(20, 0.85 * panel.width)
                focalX: panel.width
                focalY: panel.height
                focalRadius: 20
                GradientStop { position: 0.0; color: Qt.rgba(1, 1, 1, 0.2) }
                GradientStop { position: 1.0; color: Qt.rgba(1, 1, 1, 0) }
            }
            startX: 0
            startY: 0
            PathLine { x: panel.width; y: 0 }
            PathLine { x: panel.width; y: panel.height }
            PathLine { x: 0; y: panel.height }
            PathLine { x: 0; y: 0 }
        }
    }

    // 3: the mark, white at 15 %, pushed past the bottom-trailing corner.
    Image {
        objectName: "onboardingBrandLogo"
        width: panel.logoSide
        height: panel.logoSide
        x: panel.width - width + 0.24 * panel.width
        y: panel.height - height + 0.1 * panel.height
        sourceSize: Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height)))
        source: "qrc:/Vantor/App/onboarding/OnboardingVantorLogo.svg"
        fillMode: Image.PreserveAspectFit
        opacity: 0.15
        smooth: true
    }

    // 4: the texts.
    Item {
        anchors.fill: parent
        anchors.topMargin: panel.wide ? 52 : 44
        anchors.leftMargin: panel.wide ? 48 : 36
        anchors.rightMargin: panel.wide ? 44 : 30
        anchors.bottomMargin: panel.wide ? 42 : 34

        Column {
            id: head
            width: parent.width

            Text {
                objectName: "onboardingBrandName"
                text: "Vantor"
                textFormat: Text.PlainText
                font.pixelSize: panel.wide ? 16 : 15
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.88)
            }
            Item {
                width: 1
                height: panel.wide ? 48 : 42
            }
            Text {
                objectName: "onboardingBrandTitle"
                width: head.width
                text: qsTrId("让 AI 帮你加速增长，简单又好用")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: panel.wide ? 38 : 30
                font.weight: Font.DemiBold
                lineHeightMode: Text.FixedHeight
                lineHeight: titleMetrics.height + (panel.wide ? 10 : 8)
                color: "white"
                FontMetrics {
                    id: titleMetrics
                    font.pixelSize: panel.wide ? 38 : 30
                    font.weight: Font.DemiBold
                }
            }
        }

        Text {
            objectName: "onboardingBrandSubtitle"
            anchors.bottom: parent.bottom
            width: parent.width
            text: qsTrId("告诉我们一些关于你的事")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.76)
        }
    }

    // The rounded corners: without effects to clip with, each corner
    // outside the radius is painted in the backdrop's colour.
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            fillColor: panel.backdrop
            fillRule: ShapePath.OddEvenFill
            // The whole panel...
            startX: 0
            startY: 0
            PathLine { x: panel.width; y: 0 }
            PathLine { x: panel.width; y: panel.height }
            PathLine { x: 0; y: panel.height }
            PathLine { x: 0; y: 0 }
            // ... less the rounded rectangle inside it.
            PathMove { x: panel.cornerRadius; y: 0 }
            PathLine { x: panel.width - panel.cornerRadius; y: 0 }
            PathArc { x: panel.width; y: panel.cornerRadius; radiusX: panel.cornerRadius; radiusY: panel.cornerRadius }
            PathLine { x: panel.width; y: panel.height - panel.cornerRadius }
            PathArc { x: panel.width - panel.cornerRadius; y: panel.height; radiusX: panel.cornerRadius; radiusY: panel.cornerRadius }
            PathLine { x: panel.cornerRadius; y: panel.height }
            PathArc { x: 0; y: panel.height - panel.cornerRadius; radiusX: panel.cornerRadius; radiusY: panel.cornerRadius }
            PathLine { x: 0; y: panel.cornerRadius }
            PathArc { x: panel.cornerRadius; y: 0; radiusX: panel.cornerRadius; radiusY: panel.cornerRadius }
        }
    }
}
