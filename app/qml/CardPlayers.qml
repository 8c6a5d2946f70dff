// The opponent cards: the deck with its arrows, the character's strength and the play button.
import QtQuick

MenuPanel {
    PanelText {
        objectName: "titleText"
        x: 50
        y: 8
        width: 240
        height: 32
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 24
        font.bold: true
        text: "Opponents"
    }
    Cards { objectName: "Cards"; x: 90; y: 46 }
    PanelText {
        objectName: "strengthTxt"
        x: 20
        y: 237
        width: 300
        height: 24
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        color: "#7a5a3a"
    }
    MenuButton { objectName: "GoLeft"; x: 20; y: 113; width: 56; height: 56; radius: 28; color: "#5a3a22"; label: "\u25C0"; ink: "#f6ead2" }
    MenuButton { objectName: "GoRight"; x: 264; y: 113; width: 56; height: 56; radius: 28; color: "#5a3a22"; label: "\u25B6"; ink: "#f6ead2" }
    MenuButton { objectName: "Play_Btn"; x: 95; y: 264; width: 150; height: 46; label: "Play" }
    CloseButton { objectName: "closeBTN"; x: 290; y: 8 }
}
