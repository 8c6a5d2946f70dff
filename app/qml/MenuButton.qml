// A labelled button of the menu's panels; it dims while disabled.
import QtQuick

Rectangle {
    id: root
    property string label: ""
    property int labelSize: 22
    property color ink: "white"
    radius: 10
    color: "#2f9e44"
    opacity: enabled ? 1 : 0.35
    Text {
        anchors.centerIn: parent
        text: root.label
        font.family: "DejaVu Sans"
        font.pixelSize: root.labelSize
        font.bold: true
        color: root.ink
    }
}
