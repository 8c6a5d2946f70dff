// The auto state: 1 off, 2 on. Never shown.
import QtQuick

Rectangle {
    width: 40
    height: 30
    property var stateLabels: ["", ""]
    property int stateNumber: 1
    color: stateNumber === 2 ? "#2f9e44" : "#777777"
    Text {
        anchors.centerIn: parent
        text: "AUTO"
        font.pixelSize: 10
        color: "white"
    }
}
