// FEN reading and move-text parsing on arbitrary bytes. A read position must be consistent
// and survive writing and reading back unchanged; a refusal must carry one of the reader's
// messages. The same bytes as move text on fixed positions give a legal move or none.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "registry.h"

using namespace orvane;

namespace {

// Built on the first call and kept for all later inputs of the process. The seed is fixed, so a
// run does not depend on chance.
Registry& registry() {
    static std::unique_ptr<Registry> reg = makeRegistry(17);
    return *reg;
}

// The abort is what makes the fuzzer record the input as a failure. The detail may lack a closing
// null character, so its length is passed to the format.
[[noreturn]] void fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "violation: %s [%.*s]\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Compares whole messages, so a new or reworded message of readFEN must be entered here too, or
// the input that causes it aborts the run.
bool knownError(const std::string& e) {
    static const char* const messages[] = {
        "Too few spaces",
        "Too many spaces",
        "Too many rows",
        "Too few rows",
        "Too many columns",
        "Too few columns",
        "Pawn on first.or.last rank",
        "Invalid piece",
        "Invalid side",
        "Invalid castling flags",
        "Invalid en passant square",
        "Invalid half-move clock",
        "Invalid move number",
        "White must have exactly one king",
        "Black must have exactly one king",
        "King capture possible",
    };
    return std::any_of(std::begin(messages), std::end(messages), [&](const char* m) { return e == m; });
}

bool isLegal(POSITION& pos, const MOVE& m) {
    const MoveList legal = registry().MoveGen.legalMoves(pos);
    return std::any_of(legal.begin(), legal.end(), [&](const MOVE& l) { return l.equalsMove(m); });
}

// pos is shared with the caller and is changed while a move is tried, so it is compared with a
// copy at the end.
void checkMoveText(POSITION& pos, std::string_view text) {
    const TEXTIO& io = registry().TextIO;
    const POSITION before = pos;
    const int s = TEXTIO::getSquare(text);
    // -1 means that the text names no square; 0 to 63 are squares, whose name must equal the first
    // two characters.
    if (s < -1 || s > 63) fail("getSquare out of range", text);
    if (s >= 0 && TEXTIO::squareToString(s) != text.substr(0, 2)) fail("getSquare", text);

    const auto parsed = TEXTIO::uciStringToMove(text);
    if (parsed) {
        if (parsed->from < 0 || parsed->from > 63 || parsed->to < 0 || parsed->to > 63)
            fail("uci squares", text);
        if (parsed->score != 0) fail("uci score", text);
        const std::string back = TEXTIO::moveToUCIString(*parsed);
        // A space in fifth place may follow a move, and moveToUCIString does not write it back, so
        // such text is not compared. For a length of 4 the first test succeeds and text[4] is not
        // read.
        if (text.size() == 4 || text[4] != ' ') {
            if (back != text) fail("uci round trip", text);
        }
    }
    const auto m = io.stringToMove(pos, text);
    if (m) {
        if (!parsed || !m->equalsMove(*parsed)) fail("stringToMove differs from the parse", text);
        if (!isLegal(pos, *m)) fail("stringToMove gave an illegal move", text);
        const std::string san = io.moveToString(pos, *m);
        if (san.empty()) fail("empty SAN", text);
        UNDOINFO u;
        pos.makeMove(*m, u);
        if (!pos.consistencyError().empty()) fail("after the move", pos.consistencyError());
        // Takes the move back with the same undo record, which the comparison below depends on.
        pos.unMakeMove(*m, u);
    }
    if (!(pos == before)) fail("move text changed the position", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TEXTIO& io = registry().TextIO;

    const FenResult r = io.readFEN(text);
    if (r.pos) {
        if (!r.error.empty()) fail("position with a message", r.error);
        // A working copy; r.pos stays untouched for the comparison after the notation checks.
        POSITION pos = *r.pos;
        const std::string err = pos.consistencyError();
        if (!err.empty()) fail("inconsistent position", err);
        // A castling right stands only with its king and rook on their home squares.
        static constexpr int homes[4][4] = {{POSITION::A1_CASTLE, 4, 0, PIECE::WROOK},
                                            {POSITION::H1_CASTLE, 4, 7, PIECE::WROOK},
                                            {POSITION::A8_CASTLE, 60, 56, PIECE::BROOK},
                                            {POSITION::H8_CASTLE, 60, 63, PIECE::BROOK}};
        // A row holds the right's bit, the king's square, the rook's square and the rook. For
        // A8_CASTLE a black king must stand on 60 and a black rook on 56.
        for (const auto& h : homes)
            if ((pos.castleMask & h[0]) &&
                (pos.squares[h[1]] != (h[3] == PIECE::WROOK ? PIECE::WKING : PIECE::BKING) ||
                 pos.squares[h[2]] != h[3]))
                fail("castling right without its king and rook", io.toFEN(pos));
        const std::string fen = io.toFEN(pos);
        const FenResult again = io.readFEN(fen);
        if (!again.pos) fail("written FEN refused", fen + " : " + again.error);
        if (!(*again.pos == pos)) fail("FEN round trip changed the position", fen);
        // Compares the second writing with the first, not with the input, which may spell the same
        // position differently.
        if (io.toFEN(*again.pos) != fen) fail("FEN text differs", fen);
        // The legal moves and their notation on the read position.
        MoveList legal = registry().MoveGen.legalMoves(pos);
        for (int i = 0; i < legal.size && i < 64; i++) {
            const std::string uci = TEXTIO::moveToUCIString(legal.m[i]);
            const auto back = io.stringToMove(pos, uci);
            if (!back || !back->equalsMove(legal.m[i]))
                fail("legal move text not read back", fen + " " + uci);
            if (io.moveToString(pos, legal.m[i]).empty()) fail("empty SAN", fen + " " + uci);
        }
        if (!(pos == *r.pos)) fail("notation changed the position", fen);
        // Six characters are one more than the longest coordinate move, such as b7a8q.
        checkMoveText(pos, text.substr(0, std::min<size_t>(text.size(), 6)));
    } else if (!knownError(r.error)) {
        fail("unknown message", r.error);
    }

    // Both positions are kept between inputs, so checkMoveText must leave them as it found them.
    static POSITION start = *io.readFEN("").pos;
    // White can promote on b7 and g7, by a push or by taking a rook, and can capture en passant on
    // d6.
    static POSITION promo = *io.readFEN("r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1").pos;
    checkMoveText(start, text);
    checkMoveText(promo, text);
    return 0;
}
