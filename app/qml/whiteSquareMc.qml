import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "#ead9b8"
}
