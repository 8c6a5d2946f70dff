import QtQuick

PieceGlyph {
    white: false
    piece: "n"
}
