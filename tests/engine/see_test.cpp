// Static exchange evaluation and the move scorers and selectors built on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "registry.h"
#include "search.h"

namespace orvane {
namespace {

// Checks how moves are valued and ordered, from the static exchange score of a single move up to
// the sorting of whole move lists. One registry is built for the suite, and each test puts a fresh
// search on a FEN position, then calls the scorers directly without running a search. Killer slots
// belong to the shared registry, so they are cleared before each test. The selector tests need no
// engine at all and work on hand-made lists.
class SeeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reg = makeRegistry(13).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    void SetUp() override { reg->KillerTable.Init1(); }

    // The returned reference is valid only until the next call, which replaces the search it
    // points to. A bad FEN is reported with EXPECT because ASSERT cannot be used in a function
    // that returns a value; the registry's own position then stands in so the test can go on.
    SEARCH& searchOn(const std::string& text) {
        FenResult r = reg->TextIO.readFEN(text);
        EXPECT_TRUE(r.pos.has_value()) << text << ": " << r.error;
        search = std::make_unique<SEARCH>(reg->MoveGen, reg->Evaluate, reg->TextIO, reg->KillerTable,
                                          reg->History, reg->log, steadyMillis);
        search->Search(r.pos ? *r.pos : reg->Position, hashList, 0, tt);
        return *search;
    }
    static MOVE mv(const char* text) { return TEXTIO::uciStringToMove(text).value(); }

    static Registry* reg;
    // Runs when gtest constructs the fixture for each test, which is after SetUpTestSuite, so reg
    // is already set.
    TRANSP_TABLE tt = reg->TranspositionTable.clone();
    std::vector<uint32_t> hashList;
    std::unique_ptr<SEARCH> search;
};
Registry* SeeTest::reg = nullptr;

TEST_F(SeeTest, ExchangeValues) {
    struct Case {
        const char* fen;
        const char* move;
        int see;
        bool negSee;
    };
    // The sums use pawn 100, knight and bishop 400, rook 600 and queen 1200. For e4d5 the knight
    // brings 400 and the lost pawn costs 100, giving 300; for d2d7 with the d1 rook behind, 600 -
    // 600 + 600 = 600.
    const Case cases[] = {
        {"4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 300, false},  // pawn takes a pawn-defended knight
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -1100, true},  // queen takes a pawn-defended pawn
        {"3r3k/3r4/8/8/8/8/3R4/3R3K w - - 0 1", "d2d7", 600, false},  // the d1 rook joins behind
        {"3r3k/3r4/8/8/8/8/3R4/7K w - - 0 1", "d2d7", 0, false},      // without it: even
        {"4k3/8/8/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 600, false},     // undefended piece
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", "d1d5", 0, false},         // quiet to a safe square
        {"4k3/8/2p5/8/8/8/8/3RK3 w - - 0 1", "d1d5", -600, true},     // quiet to an attacked square
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", 100, false},    // en passant
        {"4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", 0, false},    // en passant, recaptured
        {"4k3/8/8/1N1pP3/8/8/8/4K3 w - d6 0 2", "b5d6", 100, false},  // any piece on the ep square
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 0, false},        // the promoting pawn counts 100
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 600, false},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8n", 600, false},
        {"4k3/8/8/8/3b4/4P3/8/3QK3 w - - 0 1", "e3d4", 400, false},
        {"4k3/8/2n5/4b3/3P4/8/8/4K3 b - - 0 1", "c6d4", 100, false},  // the bishop backs the knight
        {"4k3/8/1q6/8/3p4/8/5B2/4K3 w - - 0 1", "f2d4", -300, true},  // the queen takes the bishop back
    };
    for (const Case& c : cases) {
        SEARCH& s = searchOn(c.fen);
        const POSITION before = s.position();
        const MOVE m = mv(c.move);
        EXPECT_EQ(s.SEE(m), c.see) << c.fen << " " << c.move;
        // negSEE is true only for a loss: an even exchange of 0 must give false.
        EXPECT_EQ(s.negSEE(m), c.negSee) << c.fen << " " << c.move;
        // SEE must leave the search's position exactly as it was, since the caller goes on using
        // it.
        EXPECT_TRUE(s.position() == before) << c.fen;
    }
}

TEST_F(SeeTest, CaptureOfTheKingScoresAtOnce) {
    SEARCH& s = searchOn(TEXTIO::startPosFEN);
    const POSITION before = s.position();
    // Black's queen on d8 guards e8, yet nothing is subtracted for a recapture: the exchange ends
    // once a king is taken.
    EXPECT_EQ(s.SEE(MOVE(3, 60, 0)), 9900);  // d1 onto the black king's square
    EXPECT_TRUE(s.position() == before);
}

TEST_F(SeeTest, MainSearchScoreBands) {
    SEARCH& s = searchOn("4k3/8/2p5/3p4/8/8/4P3/3QK1N1 w - - 0 1");
    const MOVE e3 = mv("e2e3"), e4 = mv("e2e4"), nf3 = mv("g1f3"), nh3 = mv("g1h3"), qxd5 = mv("d1d5");
    auto scoreOf = [&](const MOVE& m, int ply) {
        MoveList l;
        l.m[0] = m;
        l.size = 1;
        s.scoreMoveList(l, ply, 0);
        return l.m[0].score;
    };
    // Without killers or history every quiet move scores 0; captures score their exchange.
    EXPECT_EQ(scoreOf(e3, 4), 0);
    EXPECT_EQ(scoreOf(qxd5, 4), -1100);
    // The latest killer at a ply ranks first, so e3, added after e4, gets 54 and e4 53. Killers
    // from two plies earlier, where the same side was to move, follow with 52 and 51.
    s.killers().addKiller(4, e4);
    s.killers().addKiller(4, e3);
    s.killers().addKiller(2, nf3);
    s.killers().addKiller(2, nh3);
    EXPECT_EQ(scoreOf(e3, 4), 54);
    EXPECT_EQ(scoreOf(e4, 4), 53);
    EXPECT_EQ(scoreOf(nh3, 4), 52);
    EXPECT_EQ(scoreOf(nf3, 4), 51);
    s.killers().addKiller(4, qxd5);
    EXPECT_EQ(scoreOf(qxd5, 4), -1100 + 54);
    // History lifts quiet moves into 0..49.
    s.history().addSuccess(s.position(), mv("d1d2"), 3);
    // Three parts success to one part failure: 49 * 3 / 4 = 36.75, which truncates to the 36
    // expected below.
    s.history().addFail(s.position(), mv("d1d2"), 1);
    EXPECT_EQ(scoreOf(mv("d1d2"), 4), 36);
    // Scoring starts at the given index.
    MoveList l;
    l.m[0] = MOVE(e3.from, e3.to, 0, 777);
    l.m[1] = e3;
    l.size = 2;
    s.scoreMoveList(l, 4, 1);
    EXPECT_EQ(l.m[0].score, 777);
    EXPECT_EQ(l.m[1].score, 53);  // the capture killer pushed it to the second slot
}

TEST_F(SeeTest, EnPassantIsScoredAsQuiet) {
    SEARCH& s = searchOn("4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 2");
    MoveList l;
    l.m[0] = mv("e5d6");
    l.size = 1;
    s.scoreMoveList(l, 3, 0);
    EXPECT_EQ(l.m[0].score, 0);
}

TEST_F(SeeTest, MvvLvaOrdersVictimsThenAttackers) {
    SEARCH& s = searchOn("4k3/8/8/3q4/4P3/2N5/8/3QK3 w - - 0 1");
    MoveList l;
    for (const char* t : {"d1d5", "e4d5", "c3d5", "d1d2"}) l.m[l.size++] = mv(t);
    s.scoreMoveListMvvLva(l);
    // The score is 10000 times the victim's value minus the attacker's, so the attacker only
    // decides between equal victims. The quiet d1d2 has no victim and is left with -1200.
    EXPECT_EQ(l.m[0].score, 10000 * 1200 - 1200);
    EXPECT_EQ(l.m[1].score, 10000 * 1200 - 100);
    EXPECT_EQ(l.m[2].score, 10000 * 1200 - 400);
    EXPECT_EQ(l.m[3].score, -1200);
    SEARCH::selectBest(l, 0);
    EXPECT_EQ(TEXTIO::moveToUCIString(l.m[0]), "e4d5");
}

TEST(MoveSelection, SelectBestKeepsTheEarlierOfEqualScores) {
    MoveList l;
    const int scores[] = {5, 9, 3, 9, 1};
    // The from square records each move's original index, so the checks below can tell the two
    // moves scoring 9 apart.
    for (int i = 0; i < 5; i++) l.m[l.size++] = MOVE(i, i + 8, 0, scores[i]);
    SEARCH::selectBest(l, 0);
    EXPECT_EQ(l.m[0].from, 1);
    EXPECT_EQ(l.m[1].from, 0);  // swapped, not shifted
    // The order is now 1, 0, 2, 3, 4; searching from index 1 finds the other 9 and leaves the
    // chosen first move alone.
    SEARCH::selectBest(l, 1);
    EXPECT_EQ(l.m[1].from, 3);
    SEARCH::selectBest(l, 4);
    EXPECT_EQ(l.m[4].from, 4);
}

TEST(MoveSelection, SelectHashMove) {
    MoveList l;
    for (int i = 0; i < 4; i++) l.m[l.size++] = MOVE(i, i + 8, 0, i);
    // Shares its squares with the move at index 2, so only a comparison that includes the
    // promotion piece picks this one.
    l.m[l.size++] = MOVE(2, 10, PIECE::WQUEEN, 0);
    EXPECT_TRUE(SEARCH::selectHashMove(l, MOVE(2, 10, PIECE::WQUEEN)));
    EXPECT_EQ(l.m[0].promoteTo, PIECE::WQUEEN);
    EXPECT_EQ(l.m[0].score, 10000);
    // The promotion at index 4 traded places with the move at index 0.
    EXPECT_EQ(l.m[4].from, 0);
    EXPECT_FALSE(SEARCH::selectHashMove(l, MOVE(5, 40, 0)));
    EXPECT_FALSE(SEARCH::selectHashMove(l, MOVE(0, 0, 0)));  // an entry without a move
    // A failed lookup leaves the front of the list unchanged.
    EXPECT_EQ(l.m[0].promoteTo, PIECE::WQUEEN);
}

}  // namespace
}  // namespace orvane
