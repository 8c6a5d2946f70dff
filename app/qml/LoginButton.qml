// The game-services login button (part loginMC): 1 not connected, 2 connecting.
import QtQuick

Rectangle {
    id: root
    width: 200
    height: 40
    property var stateLabels: ["", ""]
    property int stateNumber: 1
    radius: 20
    color: stateNumber === 2 ? "#9c8467" : "#3b6ea5"
    Text {
        anchors.centerIn: parent
        text: root.stateNumber === 2 ? "Connecting\u2026" : "Sign in"
        font.family: "DejaVu Sans"
        font.pixelSize: 18
        font.bold: true
        color: "white"
    }
}
