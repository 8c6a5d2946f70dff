// The puzzle panel: the computer plays both sides, and near the end the board is handed over.
import QtQuick

MenuPanel {
    PanelText {
        objectName: "titleText"
        x: 50
        y: 8
        width: 240
        height: 32
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        font.bold: true
        text: "Puzzle"
    }
    Grid {
        x: 110
        y: 48
        columns: 4
        Repeater {
            model: 16
            Rectangle {
                required property int index
                width: 30
                height: 30
                color: (index + Math.floor(index / 4)) % 2 === 0 ? "#ead9b8" : "#9c6b43"
                Text {
                    anchors.centerIn: parent
                    text: ({1: "\u265A", 6: "\u2655", 9: "\u265F", 14: "\u2654"})[parent.index] || ""
                    font.family: "DejaVu Sans"
                    font.pixelSize: 24
                    color: "#1b1b1b"
                }
            }
        }
    }
    Text {
        x: 30
        y: 176
        width: 280
        height: 80
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.family: "DejaVu Sans"
        font.pixelSize: 16
        color: "#2b1d0e"
        text: "The computer plays both sides. Near the end three moves go back: find the finish yourself."
    }
    MenuButton { objectName: "startBtn"; x: 95; y: 264; width: 150; height: 46; label: "Start" }
}
