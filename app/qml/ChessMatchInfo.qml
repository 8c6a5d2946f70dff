// The match information panel: the character icon and the two clocks, the user's above the
// opponent's.
import QtQuick

Rectangle {
    width: 240
    height: 90
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 8
    color: "#f4ebdd"
    border.color: "#5a3a22"
    border.width: 2
    component ClockCaption: Text {
        x: 80
        width: 54
        height: 28
        verticalAlignment: Text.AlignVCenter
        font.family: "DejaVu Sans"
        font.pixelSize: 14
        font.bold: true
        color: "#7a5a3a"
    }
    CharactersIcons {
        objectName: "CharactersIcons"
        x: 10
        y: 15
    }
    ClockCaption { y: 15; text: "You" }
    ClockCaption { y: 50; text: "CPU" }
    PanelText {
        objectName: "tempoPlayer"
        x: 136
        y: 15
        width: 96
        height: 28
        font.family: "DejaVu Sans Mono"
        font.bold: true
        text: "00:00:00"
    }
    PanelText {
        objectName: "tempoAvversario"
        x: 136
        y: 50
        width: 96
        height: 28
        font.family: "DejaVu Sans Mono"
        font.bold: true
        text: "00:00:00"
    }
}
