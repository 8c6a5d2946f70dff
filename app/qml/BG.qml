// The match backdrop in game units: the frame behind the board and the two move-list
// backdrops, tacquino_right beside the board (landscape) and tacquino_down below it (portrait).
import QtQuick

Item {
    width: 660
    height: 580
    Rectangle {
        objectName: "boardFrame"
        x: 14
        y: 14
        width: 372
        height: 372
        radius: 4
        color: "#5a3a22"
        border.color: "#3b2414"
        border.width: 2
    }
    Rectangle {
        objectName: "tacquino_right"
        x: 400
        y: 100
        width: 240
        height: 170
        radius: 8
        color: "#f4ebdd"
        border.color: "#5a3a22"
        border.width: 2
    }
    Rectangle {
        objectName: "tacquino_down"
        x: 40
        y: 440
        width: 240
        height: 120
        radius: 8
        color: "#f4ebdd"
        border.color: "#5a3a22"
        border.width: 2
    }
}
