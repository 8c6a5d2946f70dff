// The weights of the evaluation's terms, as one set. An EVALUATE scores with the set it was
// built with, defaultEvalWeights unless told otherwise: the levels play with it, the
// full-strength player with fullStrengthEvalWeights. Material and the
// piece-square tables themselves are kept by POSITION as it moves and are not part of a
// set; materialAdjust and tempo are the set's corrections on top of them.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace orvane {

struct EvalWeights {
    // Material: added per piece of the kind (queen, rook, bishop, knight, pawn) to the piece
    // values, and for the side to move.
    std::array<int, 5> materialAdjust = {0, 0, 0, 0, 0};
    int tempo = 0;

    // Piece-square term: queen mobility by the squares a queen attacks that hold no own piece.
    std::array<int, 28> queenMobility = {-5, -4, -3, -2, -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,
                                         9,  9,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

    // Pawn term: structure penalties per pawn or file, and passed pawns by rank (ranks 2 to 7
    // from the pawn's own side), protected by a pawn, racing the defending king (per square
    // of the king's distance, fading with the defender's pieces), and out of its reach.
    int doubledPawn = 25;
    int adjacentFilePawns = 15;
    int isolatedPawn = 15;
    int backwardPawn = 15;
    std::array<int, 6> passedRank = {24, 26, 30, 36, 47, 64};
    int passedProtected = 15;
    int passedKingDistance = 4;
    int passedUnstoppable = 500;

    // Trade term: the most of the material lead, in percent, that the side ahead loses when
    // it has no pawns, and gains when the side behind has no material.
    int tradeFewPawnsPercent = 30;
    int tradeLowMaterialPercent = 30;

    // Castling term: what castling short gains for the king in the endgame and the middle
    // game, and for the rook.
    int castleKingGainEnd = -16;
    int castleKingGainMid = 24;
    int castleRookGain = 5;

    // Rook term: rooks on open and half-open files, mobility by the squares attacked that
    // hold no own piece, and two rooks on the seventh against a king on the eighth.
    int rookOpenFile = 25;
    int rookHalfOpenFile = 12;
    std::array<int, 15> rookMobility = {-10, -7, -4, -1, 2, 5, 7, 9, 11, 12, 13, 14, 14, 14, 14};
    int rooksOnSeventh = 20;

    // Bishop term: mobility, the pair and its gain per own pawn gone, and a bishop shut in
    // on a7 or h7 (h7 with the own queen on the board counts trappedBishopWithQueen).
    std::array<int, 14> bishopMobility = {-15, -10, -6, -2, 2, 6, 10, 13, 16, 18, 20, 22, 23, 24};
    int bishopPair = 20;
    int bishopPairPerMissingPawn = 3;
    int trappedBishop = 150;
    int trappedBishopWithQueen = 100;

    // Threat term: the attacked value, grown quadratically, is divided by this.
    int threatDivisor = 64;

    // King-safety term, at full weight with many pieces: per own pawn in front of the king
    // on the first and second rank, per enemy pawn near and far, the cap of the shelter, the
    // scale of the shelter, per pawnless file beside or in the centre, a king shut in by its
    // own rook, and per attack on the king zone.
    int shelterNear = 3;
    int shelterFar = 2;
    int stormNear = 2;
    int stormFar = 1;
    int shelterCap = 8;
    int shelterScale = 15;
    int openFileFlank = 25;
    int openFileCentre = 10;
    int kingShutIn = 90;
    int kingZoneAttack = 4;
};

inline constexpr EvalWeights defaultEvalWeights{};
// The full-strength player's set, fitted to game results by tools/tune.
extern const EvalWeights fullStrengthEvalWeights;

// Every weight of a set by name, in declaration order, as a run of ints (one for a single
// weight): the tuner's parameters and the names of its output.
template <class Set, class F>
void forEachWeight(Set& w, F&& f) {
    auto one = [&](std::string_view name, auto& field) {
        if constexpr (requires { field.size(); })
            f(name, std::span(field.data(), field.size()));
        else
            f(name, std::span(&field, 1));
    };
    one("materialAdjust", w.materialAdjust);
    one("tempo", w.tempo);
    one("queenMobility", w.queenMobility);
    one("doubledPawn", w.doubledPawn);
    one("adjacentFilePawns", w.adjacentFilePawns);
    one("isolatedPawn", w.isolatedPawn);
    one("backwardPawn", w.backwardPawn);
    one("passedRank", w.passedRank);
    one("passedProtected", w.passedProtected);
    one("passedKingDistance", w.passedKingDistance);
    one("passedUnstoppable", w.passedUnstoppable);
    one("tradeFewPawnsPercent", w.tradeFewPawnsPercent);
    one("tradeLowMaterialPercent", w.tradeLowMaterialPercent);
    one("castleKingGainEnd", w.castleKingGainEnd);
    one("castleKingGainMid", w.castleKingGainMid);
    one("castleRookGain", w.castleRookGain);
    one("rookOpenFile", w.rookOpenFile);
    one("rookHalfOpenFile", w.rookHalfOpenFile);
    one("rookMobility", w.rookMobility);
    one("rooksOnSeventh", w.rooksOnSeventh);
    one("bishopMobility", w.bishopMobility);
    one("bishopPair", w.bishopPair);
    one("bishopPairPerMissingPawn", w.bishopPairPerMissingPawn);
    one("trappedBishop", w.trappedBishop);
    one("trappedBishopWithQueen", w.trappedBishopWithQueen);
    one("threatDivisor", w.threatDivisor);
    one("shelterNear", w.shelterNear);
    one("shelterFar", w.shelterFar);
    one("stormNear", w.stormNear);
    one("stormFar", w.stormFar);
    one("shelterCap", w.shelterCap);
    one("shelterScale", w.shelterScale);
    one("openFileFlank", w.openFileFlank);
    one("openFileCentre", w.openFileCentre);
    one("kingShutIn", w.kingShutIn);
    one("kingZoneAttack", w.kingZoneAttack);
}

}  // namespace orvane
