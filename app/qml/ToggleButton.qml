// An on/off button of the menu's panels: a caption over a check box that is ticked when on.
import QtQuick

Rectangle {
    id: root
    width: 76
    height: 46
    property var stateLabels: ["off", "on"]
    property int stateNumber: 1
    property string stateLabel: ""
    property string text: ""
    readonly property bool on: stateNumber === 2
    radius: 8
    color: on ? "#f3d9a4" : "#e6d5b8"
    border.color: on ? "#e8a317" : "#b89a74"
    border.width: on ? 3 : 1
    // The caption takes two lines when it needs them ("Quick reply"), above the box.
    Text {
        x: 3
        y: 2
        width: parent.width - 6
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        lineHeight: 0.75
        text: root.text
        font.family: "DejaVu Sans"
        font.pixelSize: 13
        font.bold: true
        color: "#5a3a22"
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
        width: 14
        height: 14
        radius: 4
        color: "#fffaf0"
        border.color: "#5a3a22"
        border.width: 2
        Text {
            anchors.centerIn: parent
            visible: root.on
            text: "\u2713"
            font.family: "DejaVu Sans"
            font.pixelSize: 13
            font.bold: true
            color: "#2f9e44"
        }
    }
}
