import QtQuick

PieceGlyph {
    white: true
    piece: "b"
}
