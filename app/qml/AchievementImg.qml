// A medal of the achievements panel; it shows the label of its state.
import QtQuick

Rectangle {
    id: root
    width: 70
    height: 70
    property var stateLabels: [""]
    property int stateNumber: 1
    property string stateLabel: ""
    radius: 35
    color: stateLabel.length > 0 ? "#e8a317" : "#c9b08a"
    border.color: "#7a5a3a"
    border.width: 3
    Text {
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        text: root.stateLabel.length > 0 ? root.stateLabel.charAt(0).toUpperCase() : "\u2605"
        font.family: "DejaVu Sans"
        font.pixelSize: 32
        font.bold: true
        color: "white"
    }
}
