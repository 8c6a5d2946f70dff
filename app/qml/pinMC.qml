// The slider's pin with the strength label.
import QtQuick

Rectangle {
    width: 136
    height: 30
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 15
    color: "#5a3a22"
    border.color: "#f6ead2"
    border.width: 2
    PanelText {
        objectName: "cpuDifficultyTxt"
        x: 0
        y: 0
        width: 136
        height: 30
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 13
        font.bold: true
        color: "#f6ead2"
        text: "cpu:30"
        // "cpu:100" keeps clear of the rounded edge.
        leftPadding: 8
        rightPadding: 8
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
    }
}
