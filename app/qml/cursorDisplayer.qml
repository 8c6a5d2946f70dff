// The selected square: a frame that leaves the piece visible.
import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "transparent"
    border.color: "#2f7bd8"
    border.width: Math.max(2, width / 15)
}
