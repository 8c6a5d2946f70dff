import QtQuick

PieceGlyph {
    white: true
    piece: "q"
}
