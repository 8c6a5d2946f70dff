import QtQuick

Text {
    width: 100
    height: 24
    verticalAlignment: Text.AlignVCenter
    font.pixelSize: 18
    color: "#2b1d0e"
}
