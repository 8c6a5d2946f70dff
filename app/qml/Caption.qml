import QtQuick

Text {
    font.family: "DejaVu Sans"
    font.pixelSize: 15
    font.bold: true
    color: "#7a5a3a"
}
