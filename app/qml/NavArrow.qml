// The carousel's arrows: state "left" or "right".
import QtQuick

Rectangle {
    id: root
    width: 44
    height: 72
    property real pivotX: 0.5
    property real pivotY: 0.5
    property var stateLabels: ["left", "right"]
    property int stateNumber: 1
    radius: 12
    color: "#cc5a3a22"
    border.color: "#f6ead2"
    border.width: 2
    Text {
        anchors.centerIn: parent
        text: root.stateNumber === 2 ? "\u276F" : "\u276E"
        font.family: "DejaVu Sans"
        font.pixelSize: 34
        font.bold: true
        color: "#f6ead2"
    }
}
