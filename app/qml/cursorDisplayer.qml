// The marked square: a frame that leaves the piece visible. Blue for the piece the user picked
// ("selected"); for the target of the move just shown ("moved"), a thinner amber frame that
// goes with the last move's tint, so the two are not taken for each other.
import QtQuick

Rectangle {
    width: 45
    height: 45
    property var stateLabels: ["selected", "moved"]
    property int stateNumber: 1
    property string stateLabel: ""
    readonly property bool moved: stateLabel === "moved"
    color: "transparent"
    border.color: moved ? "#b07d00" : "#2f7bd8"
    border.width: moved ? Math.max(2, width / 22) : Math.max(2, width / 15)
}
