import QtQuick

Rectangle {
    width: 110
    height: 40
    radius: 8
    color: "#2567b8"
    property string text: "More games"
    Text {
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "white"
        font.pixelSize: 15
        font.bold: true
        text: parent.text
    }
}
