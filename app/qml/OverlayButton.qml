// A round button of the in-game group, 56 x 56 with its pivot in the centre.
import QtQuick

Rectangle {
    id: root
    width: 56
    height: 56
    property real pivotX: 0.5
    property real pivotY: 0.5
    property string symbol: ""
    property string caption: ""
    radius: width / 2
    color: "#5a3a22"
    border.color: "#f6ead2"
    border.width: 2
    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.caption.length > 0 ? -6 : 0
        text: root.symbol
        font.family: "DejaVu Sans"
        font.pixelSize: 26
        color: "#f6ead2"
    }
    Text {
        visible: root.caption.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 19
        text: root.caption
        font.pixelSize: 11
        color: "#f6ead2"
    }
}
