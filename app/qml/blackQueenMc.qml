import QtQuick

PieceGlyph {
    white: false
    piece: "q"
}
