// A button of the banner: a rounded plate with a caption.
import QtQuick

Rectangle {
    id: root
    width: 110
    height: 42
    property string caption: ""
    radius: 8
    color: "#5a3a22"
    border.color: "#f6ead2"
    border.width: 2
    Text {
        anchors.centerIn: parent
        text: root.caption
        font.family: "DejaVu Sans"
        font.pixelSize: 18
        font.bold: true
        color: "#f6ead2"
    }
}
