// The square of a king in check: a red glow under the king.
import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "transparent"
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.92
        height: width
        radius: width / 2
        color: "#a0e03131"
        border.color: "#c0a61e1e"
        border.width: 2
    }
}
