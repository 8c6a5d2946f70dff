// A file letter or a rank digit in the corner of an edge square.
import QtQuick

Text {
    width: 12
    height: 14
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.family: "DejaVu Sans"
    font.pixelSize: 12
    font.bold: true
    color: "#6b4a2e"
}
