// The match information panel: the character icon and the two clocks.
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
    CharactersIcons {
        objectName: "CharactersIcons"
        x: 10
        y: 15
    }
    PanelText {
        objectName: "tempoPlayer"
        x: 80
        y: 15
        width: 150
        height: 28
        text: "00:00:00"
    }
    PanelText {
        objectName: "tempoAvversario"
        x: 80
        y: 50
        width: 150
        height: 28
        text: "00:00:00"
    }
}
