// The achievements panel: sign-in, the user's rank, the next achievement and its start button.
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
        text: "Achievements"
    }
    LoginButton { objectName: "loginMC"; x: 70; y: 46 }
    RANK { objectName: "RANK"; x: 24; y: 96 }
    NEXT_RANK { objectName: "NEXT_RANK"; x: 180; y: 96 }
    MenuButton { objectName: "startBtn"; x: 95; y: 264; width: 150; height: 46; label: "Start" }
    CloseButton { objectName: "closeBtn"; x: 290; y: 8 }
}
