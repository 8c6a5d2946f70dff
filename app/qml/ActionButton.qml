// Resign, draw, copy and paste beside undo and help: a round button with its action written in it.
import QtQuick

OverlayButton {
    id: root
    property string text: ""
    Text {
        anchors.centerIn: parent
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.text
        font.family: "DejaVu Sans"
        font.pixelSize: 11
        // A long word ("position") shrinks to stay inside the round.
        height: parent.height - 16
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 8
        font.bold: true
        color: "#f6ead2"
    }
}
