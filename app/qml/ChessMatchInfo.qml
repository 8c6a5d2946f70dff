// The match information panel: the character icon and the two clocks, the user's above the
// opponent's.
import QtQuick

Rectangle {
    width: 210
    height: 76
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 8
    color: "#f4ebdd"
    border.color: "#5a3a22"
    border.width: 2
    component ClockCaption: Text {
        x: 72
        width: 40
        height: 28
        verticalAlignment: Text.AlignVCenter
        font.family: "DejaVu Sans"
        font.pixelSize: 14
        font.bold: true
        color: "#7a5a3a"
    }
    CharactersIcons {
        objectName: "CharactersIcons"
        x: 8
        y: 8
    }
    ClockCaption { y: 8; text: "You" }
    ClockCaption { y: 40; text: "CPU" }
    PanelText {
        objectName: "tempoPlayer"
        x: 114
        y: 8
        width: 90
        height: 28
        font.family: "DejaVu Sans Mono"
        font.bold: true
        text: "00:00:00"
    }
    PanelText {
        objectName: "tempoAvversario"
        x: 114
        y: 40
        width: 90
        height: 28
        font.family: "DejaVu Sans Mono"
        font.bold: true
        text: "00:00:00"
    }
}
