// The new game panel: side, opponent and strength (the slider lies on it as sliderMC, sliderMask
// and pinMC, centred at y = 222), then start. Menu-layer units.
import QtQuick

MenuPanel {
    component SideButton: Rectangle {
        id: sb
        property string glyph: ""
        property string caption: ""
        property color glyphColor: "#1b1b1b"
        width: 80
        height: 52
        radius: 8
        color: "#e6d5b8"
        border.color: "#b89a74"
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -1
            text: sb.glyph
            font.family: "DejaVu Sans"
            font.pixelSize: 28
            color: sb.glyphColor
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 33
            text: sb.caption
            font.family: "DejaVu Sans"
            font.pixelSize: 13
            font.bold: true
            color: "#5a3a22"
        }
    }
    component OpponentButton: Rectangle {
        id: ob
        property string caption: ""
        width: 120
        height: 40
        radius: 8
        color: "#e6d5b8"
        border.color: "#b89a74"
        Text {
            anchors.centerIn: parent
            text: ob.caption
            font.family: "DejaVu Sans"
            font.pixelSize: 17
            font.bold: true
            color: "#5a3a22"
        }
    }
    component Marker: Rectangle {
        color: "transparent"
        radius: 9
        border.color: "#e8a317"
        border.width: 4
    }

    PanelText {
        objectName: "titleText"
        x: 50
        y: 8
        width: 240
        height: 32
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        font.bold: true
        text: "New game"
    }
    Caption { x: 30; y: 44; text: "Play as" }
    SideButton { objectName: "whiteSideBtn"; x: 30; y: 64; glyph: "\u2654"; caption: "White" }
    SideButton { objectName: "blackSideBtn"; x: 130; y: 64; glyph: "\u265A"; caption: "Black" }
    SideButton { objectName: "randomSideBtn"; x: 230; y: 64; glyph: "\u2654\u265A"; caption: "Random"; glyphColor: "#5a3a22" }
    Marker { objectName: "sideDisplayer"; x: 30; y: 64; width: 80; height: 52 }
    Caption { x: 40; y: 124; text: "Opponent" }
    OpponentButton { objectName: "computerSideBtn"; x: 40; y: 144; caption: "Computer" }
    OpponentButton { objectName: "humanSideBtn"; x: 180; y: 144; caption: "Human" }
    Marker { objectName: "opponentDisplayer"; x: 40; y: 144; width: 120; height: 40 }
    // The slider goes here, so that the buttons below it follow it in the tab order.
    Item { objectName: "addedChildren" }
    ToggleButton { objectName: "soundBtn"; x: 10; y: 264; text: "Sound" }
    MenuButton { objectName: "startBtn"; x: 95; y: 264; width: 150; height: 46; label: "Start" }
    ToggleButton { objectName: "quickReplyBtn"; x: 256; y: 264; text: "Quick reply" }
    CloseButton { objectName: "closeBtn"; x: 290; y: 8 }
}
