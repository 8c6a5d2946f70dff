// The list control of the Qt platform: text rows from a string list model set by C++.
import QtQuick

ListView {
    id: list
    property real rowHeight: 20
    property real textSize: 16
    property string fontFamily: ""
    property color textColor: "black"

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    delegate: Text {
        required property string display
        width: ListView.view ? ListView.view.width : 0
        height: list.rowHeight
        text: display
        font.pixelSize: Math.max(1, list.textSize)
        font.family: list.fontFamily.length > 0 ? list.fontFamily : Qt.application.font.family
        color: list.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    function scrollTo(index) {
        positionViewAtIndex(index, ListView.Contain)
    }
}
