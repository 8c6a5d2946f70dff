// The new game panel of the menu layer (menu-layer units).
import QtQuick

Rectangle {
    width: 420
    height: 300
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 14
    color: "#f4ebdd"
    border.color: "#5a3a22"
    border.width: 3
    PanelText {
        objectName: "titleText"
        x: 20
        y: 20
        width: 380
        height: 40
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 28
        font.bold: true
        text: "New game"
    }
    Text {
        x: 20
        y: 90
        width: 380
        height: 100
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: "DejaVu Sans"
        font.pixelSize: 64
        color: "#5a3a22"
        text: "\u2654 \u265A"
    }
    Rectangle {
        objectName: "startBtn"
        x: 135
        y: 220
        width: 150
        height: 50
        radius: 10
        color: "#2f9e44"
        Text {
            anchors.centerIn: parent
            text: "Start"
            font.pixelSize: 22
            font.bold: true
            color: "white"
        }
    }
    Rectangle {
        objectName: "closeBtn"
        x: 370
        y: 10
        width: 40
        height: 40
        radius: 20
        color: "#5a3a22"
        Text {
            anchors.centerIn: parent
            text: "\u2715"
            font.family: "DejaVu Sans"
            font.pixelSize: 20
            color: "#f6ead2"
        }
    }
}
