// A square the selected piece can move to.
import QtQuick

Item {
    width: 45
    height: 45
    Rectangle {
        width: parent.width * 0.34
        height: width
        radius: width / 2
        anchors.centerIn: parent
        color: "#802f9e44"
        border.color: "#c01f6e2f"
        border.width: 1
    }
}
