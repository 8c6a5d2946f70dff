import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "#9c6b43"
}
