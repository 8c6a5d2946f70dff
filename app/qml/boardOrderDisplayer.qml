// Which side is at the bottom of the board: state 1 white, state 2 black.
import QtQuick

Rectangle {
    id: root
    width: 80
    height: 36
    property var stateLabels: ["", ""]
    property int stateNumber: 1
    radius: 4
    color: "#5a3a22"
    Column {
        x: 6
        y: 4
        Rectangle {
            width: 14
            height: 14
            color: root.stateNumber === 2 ? "#f6ead2" : "#1b1b1b"
        }
        Rectangle {
            width: 14
            height: 14
            color: root.stateNumber === 2 ? "#1b1b1b" : "#f6ead2"
        }
    }
    Text {
        x: 26
        width: 50
        height: root.height
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 11
        color: "#f6ead2"
        text: root.stateNumber === 2 ? "black\nbelow" : "white\nbelow"
    }
}
