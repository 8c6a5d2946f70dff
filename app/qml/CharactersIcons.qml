// The icon of the computer character of a card match ("Basic" outside card matches).
import QtQuick

Rectangle {
    id: root
    width: 60
    height: 60
    property var stateLabels: ["Basic", "Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick", "Flin", "Jeff", "Orvane"]
    property int stateNumber: 1
    property string stateLabel: ""
    readonly property bool full: stateNumber === 12
    radius: 30
    color: full ? "#22180f" : Qt.hsla(((stateNumber - 1) * 0.09) % 1, 0.45, 0.45, 1)
    border.color: "#d9a520"
    border.width: full ? 2 : 0
    Text {
        anchors.centerIn: parent
        text: root.stateLabels[Math.max(0, Math.min(root.stateLabels.length, root.stateNumber) - 1)]
        font.pixelSize: root.full ? 12 : 14
        font.bold: true
        color: root.full ? "#f2c230" : "white"
    }
}
