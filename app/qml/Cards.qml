// The deck of the opponent cards: one card per computer character, shown by its label, and
// last the full-strength player, dark with a gold edge.
import QtQuick

Rectangle {
    id: root
    width: 160
    height: 190
    property var stateLabels: ["Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick", "Flin", "Jeff", "Orvane"]
    property int stateNumber: 1
    property string stateLabel: ""
    readonly property int index: Math.max(0, Math.min(stateLabels.length, stateNumber) - 1)
    readonly property bool full: index === 10
    readonly property var glyphs: ["\u265F", "\u265F", "\u265E", "\u265D", "\u265C", "\u265C", "\u265B", "\u265B", "\u265A", "\u265A", "\u265A"]
    radius: 12
    color: full ? "#22180f" : Qt.hsla((index * 0.1 + 0.02) % 1, 0.42, 0.42, 1)
    border.color: full ? "#d9a520" : "#3b2414"
    border.width: 3
    Rectangle {
        x: 10
        y: 10
        width: root.width - 20
        height: 120
        radius: 8
        color: "#f6ead2"
        Text {
            anchors.centerIn: parent
            text: root.glyphs[root.index]
            font.family: "DejaVu Sans"
            font.pixelSize: 88
            color: "#2b1d0e"
        }
    }
    Text {
        x: 0
        y: 134
        width: root.width
        height: 46
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.stateLabels[root.index]
        font.family: "DejaVu Sans"
        font.pixelSize: 28
        font.bold: true
        color: root.full ? "#f2c230" : "white"
    }
}
