// The banner for check and the end of a game.
import QtQuick

Rectangle {
    width: 420
    height: 80
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 10
    color: "#e0f4ebdd"
    border.color: "#5a3a22"
    border.width: 3
    PanelText {
        objectName: "infoText"
        x: 10
        y: 20
        width: 400
        height: 40
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        font.bold: true
    }
}
