import QtQuick

Rectangle {
    width: 136
    height: 150
    radius: 10
    color: "#e6d5b8"
    AchievementImg { objectName: "img"; x: 33; y: 10 }
    PanelText {
        objectName: "rankTxt"
        x: 4
        y: 92
        width: 128
        height: 26
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 16
        font.bold: true
        text: "Your rank"
    }
}
