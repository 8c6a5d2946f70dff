// A chess position with incrementally kept bitboards, king squares, material, piece-square
// sums and Zobrist keys. Every change of placement, castle mask, en-passant square and side
// to move goes through the primitives below, so all derived fields stay consistent.
#pragma once

#include <cstdint>
#include <string>

#include "hash.h"
#include "piece.h"
#include "psqt.h"

namespace orvane {

using U64 = uint64_t;

// What a move destroys; the caller owns it and hands the same record to the unmake call.
struct UNDOINFO {
    int capturedPiece = PIECE::EMPTY;
    int castleMask = 0;
    int epSquare = -1;
    int halfMoveClock = 0;
};

class POSITION {
public:
    static constexpr int A1_CASTLE = 1, H1_CASTLE = 2, A8_CASTLE = 4, H8_CASTLE = 8;

    bool whiteMove = true;
    int castleMask = 0;
    int epSquare = -1;
    int halfMoveClock = 0;
    int fullMoveCounter = 1;
    uint32_t hashKey = 0;
    uint32_t pHashKey = 0;
    int wKingSq = -1, bKingSq = -1;
    int wMtrl = -psqt::kV, bMtrl = -psqt::kV;  // king included, so these read as material without it
    int wMtrlPawns = 0, bMtrlPawns = 0;
    int squares[64] = {};
    U64 pieceTypeBB[13] = {};
    U64 whiteBB = 0, blackBB = 0;
    int psScore1[13] = {};
    int psScore2[13] = {};

    explicit POSITION(const HASH& hash) : hash(&hash) {}

    // The empty template: no pieces, white to move, no rights, material sums -9900.
    void Init1() { *this = POSITION(*hash); }
    POSITION clone() const { return *this; }

    int getPiece(int sq) const { return squares[sq]; }
    int getKingSq(bool white) const { return white ? wKingSq : bKingSq; }
    int getEpSquare() const { return epSquare; }
    bool a1Castle() const { return castleMask & A1_CASTLE; }
    bool h1Castle() const { return castleMask & H1_CASTLE; }
    bool a8Castle() const { return castleMask & A8_CASTLE; }
    bool h8Castle() const { return castleMask & H8_CASTLE; }
    int nPieces(int p) const {
        int n = 0;
        for (int sq = 0; sq < 64; sq++) n += squares[sq] == p;
        return n;
    }
    U64 occupied() const { return whiteBB | blackBB; }

    uint32_t zobristHash() const { return hashKey; }
    uint32_t pawnZobristHash() const { return pHashKey; }
    uint32_t kingZobristHash() const {
        return hash->psHashKeys[PIECE::WKING][wKingSq] ^ hash->psHashKeys[PIECE::BKING][bKingSq];
    }
    // Positions near the fifty-move limit are told apart by their clock.
    uint32_t historyHash() const {
        if (halfMoveClock < 80) return hashKey;
        return hashKey ^ hash->moveCntKeys[halfMoveClock < 100 ? halfMoveClock : 100];
    }
    // The key after m, for starting a table load before the move is made. Exact for a move
    // that castles nothing, takes nothing en passant, changes no castling right and opens no
    // en-passant square.
    uint32_t keyAfter(const MOVE& m) const {
        const int p = squares[m.from];
        const int landing = m.promoteTo != PIECE::EMPTY ? m.promoteTo : p;
        uint32_t k = hashKey ^ hash->whiteHashKey ^ hash->psHashKeys[p][m.from] ^
                     hash->psHashKeys[PIECE::EMPTY][m.from] ^ hash->psHashKeys[squares[m.to]][m.to] ^
                     hash->psHashKeys[landing][m.to];
        if (epSquare >= 0) k ^= hash->epHashKeys[epIndex(epSquare)] ^ hash->epHashKeys[epIndex(-1)];
        return k;
    }
    // Equality of the repetition rule: clocks and counters are ignored.
    bool drawRuleEquals(const POSITION& o) const {
        if (whiteMove != o.whiteMove || castleMask != o.castleMask || epSquare != o.epSquare) return false;
        for (int sq = 0; sq < 64; sq++)
            if (squares[sq] != o.squares[sq]) return false;
        return true;
    }

    void setWhiteMove(bool white) {
        if (white != whiteMove) {
            hashKey ^= hash->whiteHashKey;
            whiteMove = white;
        }
    }
    void setCastleMask(int m) {
        hashKey ^= hash->castleHashKeys[castleMask] ^ hash->castleHashKeys[m];
        castleMask = m;
    }
    void setEpSquare(int s) {
        if (s != epSquare) {
            hashKey ^= hash->epHashKeys[epIndex(epSquare)] ^ hash->epHashKeys[epIndex(s)];
            epSquare = s;
        }
    }

    void setPiece(int sq, int p) {
        const int q = squares[sq];
        hashKey ^= hash->psHashKeys[q][sq] ^ hash->psHashKeys[p][sq];
        if (isPawn(q)) pHashKey ^= hash->psHashKeys[q][sq];
        if (isPawn(p)) pHashKey ^= hash->psHashKeys[p][sq];
        if (PIECE::isWhite(q)) {
            wMtrl -= psqt::pieceValue[q];
            if (q == PIECE::WPAWN) wMtrlPawns -= psqt::pV;
        } else {
            bMtrl -= psqt::pieceValue[q];
            if (q == PIECE::BPAWN) bMtrlPawns -= psqt::pV;
        }
        if (PIECE::isWhite(p)) {
            wMtrl += psqt::pieceValue[p];
            if (p == PIECE::WPAWN) wMtrlPawns += psqt::pV;
        } else {
            bMtrl += psqt::pieceValue[p];
            if (p == PIECE::BPAWN) bMtrlPawns += psqt::pV;
        }
        setSEEPiece(sq, p);
        if (p == PIECE::WKING)
            wKingSq = sq;
        else if (p == PIECE::BKING)
            bKingSq = sq;
        psScore1[q] -= psqt::psTab1[q][sq];
        psScore2[q] -= psqt::psTab2[q][sq];
        psScore1[p] += psqt::psTab1[p][sq];
        psScore2[p] += psqt::psTab2[p][sq];
    }

    // Moves a non-pawn piece to an empty square; material and pawn key are unaffected.
    void movePieceNotPawn(int from, int to) {
        const int p = squares[from];
        hashKey ^= hash->psHashKeys[p][from] ^ hash->psHashKeys[p][to] ^
                   hash->psHashKeys[PIECE::EMPTY][from] ^ hash->psHashKeys[PIECE::EMPTY][to];
        squares[from] = PIECE::EMPTY;
        squares[to] = p;
        const U64 change = (U64(1) << from) | (U64(1) << to);
        pieceTypeBB[p] ^= change;
        if (PIECE::isWhite(p))
            whiteBB ^= change;
        else
            blackBB ^= change;
        if (p == PIECE::WKING)
            wKingSq = to;
        else if (p == PIECE::BKING)
            bKingSq = to;
        psScore1[p] += psqt::psTab1[p][to] - psqt::psTab1[p][from];
        psScore2[p] += psqt::psTab2[p][to] - psqt::psTab2[p][from];
    }

    // Placement only (setPiece's own placement step), for the exchange evaluator on its own:
    // keys, material, king squares and sums go stale.
    void setSEEPiece(int sq, int p) {
        const int q = squares[sq];
        const U64 bit = U64(1) << sq;
        squares[sq] = p;
        pieceTypeBB[q] &= ~bit;
        pieceTypeBB[p] |= bit;
        if (q != PIECE::EMPTY) {
            if (PIECE::isWhite(q))
                whiteBB &= ~bit;
            else
                blackBB &= ~bit;
        }
        if (p != PIECE::EMPTY) {
            if (PIECE::isWhite(p))
                whiteBB |= bit;
            else
                blackBB |= bit;
        }
    }

    void makeMove(const MOVE& move, UNDOINFO& undo);
    void unMakeMove(const MOVE& move, const UNDOINFO& undo);
    void makeSEEMove(const MOVE& move, UNDOINFO& undo);
    void unMakeSEEMove(const MOVE& move, const UNDOINFO& undo);
    void removeCastleRights(int sq);

    // Recomputes every derived field from the squares and compares. Empty string when
    // consistent; otherwise the first field that differs. For tests and debug checks.
    std::string consistencyError() const;
    uint32_t computeHashKey() const;
    uint32_t computePawnHashKey() const;

    bool operator==(const POSITION& o) const;  // every field but pieceTypeBB[EMPTY]

private:
    static constexpr bool isPawn(int p) { return p == PIECE::WPAWN || p == PIECE::BPAWN; }
    static constexpr int epIndex(int sq) { return sq < 0 ? 0 : (sq & 7) + 1; }

    const HASH* hash;
};

}  // namespace orvane
