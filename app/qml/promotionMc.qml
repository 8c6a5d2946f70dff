// The backdrop of one piece of the promotion choice: a light tile that stands out of the board.
import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "#f7f3ea"
    border.color: "#5a4632"
    border.width: 1
    radius: 4
}
