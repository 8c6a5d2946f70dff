// One plate of the draw claim that names a move: "Play <SAN>" or "Claim draw", over the board.
import QtQuick

Rectangle {
    width: 150
    height: 44
    radius: 8
    color: "#5a3a22"
    border.color: "#f6ead2"
    border.width: 2
    property string text: ""
    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#f6ead2"
        font.family: "DejaVu Sans"
        font.pixelSize: 17
        font.bold: true
        text: parent.text
    }
}
