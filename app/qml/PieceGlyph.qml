// A chess piece drawn from the chess glyphs of the DejaVu Sans font, in each of the piece looks,
// named by the state labels: "3D" (a raised body with a drop shadow and a rim light) and "Flat"
// (plain ink outline and fill). A look's glyphs show while the piece has its label.
import QtQuick

Item {
    id: root
    width: 45
    height: 45
    property bool white: true
    property string piece: "k"
    property var stateLabels: ["3D", "Flat"]
    property int stateNumber: 1
    property string stateLabel: ""

    // The first look until a state is set.
    readonly property string look: stateLabel !== "" ? stateLabel : stateLabels[0]
    readonly property int index: "kqrbnp".indexOf(piece)
    readonly property string filled: String.fromCharCode(0x265A + index)
    readonly property string outline: String.fromCharCode(0x2654 + index)
    readonly property real glyphSize: Math.min(width, height) * 0.88

    component Glyph: Text {
        width: root.width
        height: root.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "DejaVu Sans"
        font.pixelSize: root.glyphSize
    }

    // 3D
    Glyph {
        visible: root.look === "3D"
        x: root.width * 0.05
        y: root.height * 0.06
        text: root.filled
        color: "#55000000"
    }
    Glyph {
        visible: root.look === "3D"
        text: root.filled
        color: root.white ? "#f6ead2" : "#3a2f2a"
        style: Text.Outline
        styleColor: root.white ? "#6b5640" : "#0c0a09"
    }
    Glyph {
        visible: root.look === "3D"
        x: -root.width * 0.015
        y: -root.height * 0.015
        text: root.outline
        color: root.white ? "#9c8467" : "#8f8178"
        opacity: 0.9
    }
    // Flat
    Glyph {
        visible: root.look === "Flat"
        text: root.filled
        color: root.white ? "#ffffff" : "#1b1b1b"
    }
    Glyph {
        visible: root.look === "Flat"
        text: root.outline
        color: root.white ? "#1b1b1b" : "#1b1b1b"
    }
}
