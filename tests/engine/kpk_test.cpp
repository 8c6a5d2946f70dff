#include "kpk.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kpkgen.h"

namespace orvane {
namespace {

// "e4" -> 28.
constexpr int sq(const char* name) { return 8 * (name[1] - '1') + (name[0] - 'a'); }

constexpr int mirrored(int square) { return square ^ 7; }

bool adjacent(int a, int b) { return a != b && std::abs(a % 8 - b % 8) <= 1 && std::abs(a / 8 - b / 8) <= 1; }

bool pawnAttacks(int pawn, int target) {
    return target / 8 == pawn / 8 + 1 && std::abs(target % 8 - pawn % 8) == 1;
}

TEST(KpkTest, CommittedTableEqualsGeneratorOutput) {
    const kpkgen::Table generated = kpkgen::generate();
    ASSERT_EQ(static_cast<int>(generated.size()), KPK::length);
    for (int k = 0; k < KPK::length; k++) {
        ASSERT_EQ(generated[k], KPK::BitBase[k]) << "byte " << k << ": rerun orvane-kpkgen";
    }
}

struct ClassicCase {
    const char* what;
    const char* wKing;
    const char* bKing;
    const char* wPawn;
    bool whiteMove;
    bool wins;
};

// Each position is also checked in its mirror image across the d/e line.
const ClassicCase classicCases[] = {
    // King one square ahead of its pawn: the opposition decides.
    {"opposition with Black to move", "d5", "d7", "d4", false, true},
    {"Black holds the opposition", "d5", "d7", "d4", true, false},
    {"opposition, king on the e-file", "e5", "e7", "e4", false, true},
    {"Black holds the opposition, e-file", "e5", "e7", "e4", true, false},
    // King on the sixth rank ahead of its pawn wins whoever moves.
    {"king on the sixth, White to move", "d6", "d8", "d5", true, true},
    {"king on the sixth, Black to move", "d6", "d8", "d5", false, true},
    // Pawn on the seventh with the defending king in front of it.
    {"Kc6 or Ke6 wins the promotion square", "d6", "d8", "d7", true, true},
    {"Black is stalemated", "d6", "d8", "d7", false, false},
    // Rook pawn, defending king in the corner.
    {"a-pawn, Black to move", "c5", "a8", "a5", false, false},
    {"a-pawn, White to move", "c5", "a8", "a5", true, false},
    {"h-pawn, Black to move", "f5", "h8", "h5", false, false},
    {"h-pawn, White to move", "f5", "h8", "h5", true, false},
    {"White king shut in on a8, stalemated", "a8", "c7", "a7", true, false},
    {"White king shut in on a8, Black keeps it there", "a8", "c7", "a7", false, false},
    // The rule of the square.
    {"Black king outside the square", "a1", "e5", "a5", true, true},
    {"Black king steps into the square", "a1", "e5", "a5", false, false},
    {"double step takes the pawn out of reach", "a1", "b7", "h2", true, true},
    {"king reaches the square before the double step", "a1", "b7", "h2", false, false},
    // Pawn en prise.
    {"Black takes the lone pawn", "a1", "e5", "d5", false, false},
    {"pawn cannot run from the king", "a1", "e5", "d5", true, false},
    {"pawn on the seventh promotes out of reach", "a1", "e6", "d7", true, true},
    {"pawn on the seventh is taken", "a1", "e6", "d7", false, false},
    // Pawn on the seventh backed by its king.
    {"promotes with check next to the Black king", "c7", "e7", "d7", true, true},
    {"Black cannot stop the supported pawn", "c7", "e7", "d7", false, true},
    // c8=Q stalemates, king moves lose the pawn; only c8=R wins.
    {"underpromotion to a rook", "a5", "a7", "c7", true, true},
};

TEST(KpkTest, ClassicPositionsAndTheirMirrorImages) {
    for (const ClassicCase& c : classicCases) {
        SCOPED_TRACE(::testing::Message() << c.what << ": K" << c.wKing << " P" << c.wPawn << " vs K"
                                          << c.bKing << (c.whiteMove ? ", White" : ", Black") << " to move");
        const int wk = sq(c.wKing), bk = sq(c.bKing), wp = sq(c.wPawn);
        EXPECT_EQ(KPK::whiteWins(wk, bk, wp, c.whiteMove), c.wins);
        EXPECT_EQ(KPK::whiteWins(mirrored(wk), mirrored(bk), mirrored(wp), c.whiteMove), c.wins)
            << "mirrored";
    }
}

TEST(KpkTest, ImpossiblePositionsHoldDraws) {
    for (int side = 0; side < 2; side++) {
        const bool whiteMove = side == 0;
        for (int wk = 0; wk < 64; wk++) {
            for (int bk = 0; bk < 64; bk++) {
                for (int wp = 8; wp < 56; wp++) {
                    const bool impossible = wk == bk || wk == wp || bk == wp || adjacent(wk, bk) ||
                                            (whiteMove && pawnAttacks(wp, bk));
                    if (impossible) {
                        ASSERT_FALSE(KPK::whiteWins(wk, bk, wp, whiteMove))
                            << "wk " << wk << " bk " << bk << " wp " << wp << " whiteMove " << whiteMove;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane
