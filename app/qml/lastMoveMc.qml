// A square of the last move: a warm tint over the square, under the piece.
import QtQuick

Rectangle {
    width: 45
    height: 45
    color: "#66f2c230"
}
