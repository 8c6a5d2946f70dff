import QtQuick

PieceGlyph {
    white: false
    piece: "b"
}
