import QtQuick

MenuButton {
    width: 40
    height: 40
    radius: 20
    color: "#5a3a22"
    label: "\u2715"
    labelSize: 20
    ink: "#f6ead2"
}
