import QtQuick

Rectangle {
    width: 136
    height: 150
    radius: 10
    color: "#e6d5b8"
    AchievementImg { objectName: "img"; x: 33; y: 10 }
    PanelText {
        objectName: "info"
        x: 4
        y: 86
        width: 128
        height: 26
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 15
        text: "Next rank"
    }
    PanelText {
        objectName: "tipo"
        x: 4
        y: 114
        width: 128
        height: 26
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 15
        font.bold: true
    }
}
