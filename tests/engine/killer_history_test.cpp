// Killer slots per ply with their score bands, and the history counts with halving.
#include "killer_history.h"

#include <gtest/gtest.h>

#include "registry.h"

namespace orvane {
namespace {

// The scores depend on which slot holds the move and on whether the entry belongs to the asked ply
// or to the one two plies before it. The own entry gives 4 for the newer move and 3 for the older,
// the earlier entry 2 and 1, and a move found in neither gives 0.
TEST(KillerTableTest, ScoreBandsByPly) {
    KILLERTABLE kt;
    kt.Init1();
    const MOVE a(12, 28, 0), b(6, 21, 0), c(1, 18, 0);
    // b goes in first and is pushed to the older slot by a. Plies 198 and 199 are the last ones
    // with an entry.
    for (int ply : {0, 1, 198, 199}) {
        kt.addKiller(ply, b);
        kt.addKiller(ply, a);
    }
    struct Case {
        int ply;
        MOVE m;
        int expected;
    };
    // Ply 201 has no entry of its own but still reads 199, hence 2 for a. Ply 202 would need entry
    // 200, which does not exist, so it scores 0.
    const Case cases[] = {
        {0, a, 4},   {0, b, 3},   {0, c, 0},   {1, a, 4},   {1, b, 3},    // own entry only
        {2, a, 2},   {2, b, 1},   {3, a, 2},   {4, a, 0},                 // two plies nearer the root
        {199, a, 4}, {200, a, 2}, {200, b, 1}, {201, a, 2}, {201, b, 1},  // only ply - 2 from 200 on
        {202, a, 0}, {202, b, 0}, {500, a, 0},
    };
    for (const Case& cs : cases) EXPECT_EQ(kt.getKillerScore(cs.ply, cs.m), cs.expected) << cs.ply;
}

TEST(KillerTableTest, AddingRotatesTheTwoSlots) {
    KILLERTABLE kt;
    kt.Init1();
    const MOVE a(12, 28, 0), b(6, 21, 0), q(52, 60, PIECE::WQUEEN);
    kt.addKiller(5, a);
    kt.addKiller(5, b);
    EXPECT_EQ(kt.entry(5).move0, b.packed());
    EXPECT_EQ(kt.entry(5).move1, a.packed());
    kt.addKiller(5, b);  // the newest again: no change
    EXPECT_EQ(kt.entry(5).move1, a.packed());
    kt.addKiller(5, a);  // the older again: the two swap
    EXPECT_EQ(kt.entry(5).move0, a.packed());
    EXPECT_EQ(kt.entry(5).move1, b.packed());
    kt.addKiller(5, q);
    // A packed move holds the origin, 64 times the destination and 4096 times the promotion piece,
    // so two promotions on the same squares stay distinct.
    EXPECT_EQ(kt.entry(5).move0, 52u + 64u * 60u + 4096u * PIECE::WQUEEN);
    kt.addKiller(200, a);  // beyond the last ply: ignored
    kt.addKiller(-1, a);
    // Ply 202 looks two plies back, so it would reveal an entry stored at 200.
    EXPECT_EQ(kt.getKillerScore(202, a), 0);
}

TEST(KillerTableTest, CloneSharesTheEntries) {
    KILLERTABLE kt;
    kt.Init1();
    KILLERTABLE c = kt.clone();
    c.addKiller(7, MOVE(8, 16, 0));
    EXPECT_EQ(kt.getKillerScore(7, MOVE(8, 16, 0)), 4);
    // Init1 has to refill the shared storage; allocating a new one would leave the clone with the
    // old killers.
    kt.Init1();  // fresh entries in place, for both
    EXPECT_EQ(c.getKillerScore(7, MOVE(8, 16, 0)), 0);
}

class HistoryTest : public ::testing::Test {
protected:
    // One registry serves the whole suite. The raw pointer takes over ownership here and the
    // tear-down deletes it.
    static void SetUpTestSuite() { reg = makeRegistry(9).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    static POSITION start() { return *reg->TextIO.readFEN(TEXTIO::startPosFEN).pos; }
    static Registry* reg;
};
Registry* HistoryTest::reg = nullptr;

TEST_F(HistoryTest, ScoreIsTheShareOfSuccesses) {
    const POSITION pos = start();
    HISTORY ht;
    const MOVE nf3(6, 21, 0), e4(12, 28, 0);
    EXPECT_EQ(ht.getHistScore(pos, nf3), 0);  // never touched
    ht.addSuccess(pos, nf3, 3);
    ht.addFail(pos, nf3, 1);
    // Integer division drops the remainder: 147 / 4 is 36. The result is also stored in the score
    // array, which the next line reads directly.
    EXPECT_EQ(ht.getHistScore(pos, nf3), 36);  // 3 * 49 / 4
    EXPECT_EQ(ht.score[PIECE::WKNIGHT][21], 36);
    ht.addFail(pos, nf3, 3);  // the cache is dropped: 3 * 49 / 7
    EXPECT_EQ(ht.getHistScore(pos, nf3), 21);
    // The counts belong to the moving piece and the destination, whatever the origin.
    EXPECT_EQ(ht.getHistScore(pos, MOVE(1, 21, 0)), 21);
    ht.addFail(pos, e4, 2);
    EXPECT_EQ(ht.getHistScore(pos, e4), 0);
    ht.addSuccess(pos, e4, 2);
    EXPECT_EQ(ht.getHistScore(pos, e4), 24);
}

TEST_F(HistoryTest, SuccessBeyondAThousandHalvesBothCounts) {
    const POSITION pos = start();
    HISTORY ht;
    const MOVE nf3(6, 21, 0);
    // 999 + 5 = 1004 exceeds 1000, so both counts are halved: 502 successes, and 301 failures
    // become 150. Halving them together roughly keeps their ratio.
    ht.countSuccess[PIECE::WKNIGHT][21] = 999;
    ht.countFail[PIECE::WKNIGHT][21] = 301;
    ht.addSuccess(pos, nf3, 5);
    EXPECT_EQ(ht.countSuccess[PIECE::WKNIGHT][21], 502);
    EXPECT_EQ(ht.countFail[PIECE::WKNIGHT][21], 150);
    ht.countSuccess[PIECE::WKNIGHT][21] = 995;
    ht.addSuccess(pos, nf3, 5);  // exactly 1000: kept
    EXPECT_EQ(ht.countSuccess[PIECE::WKNIGHT][21], 1000);
    EXPECT_EQ(ht.countFail[PIECE::WKNIGHT][21], 150);
    ht.countFail[PIECE::WKNIGHT][21] = 5000;
    ht.addFail(pos, nf3, 5);  // failures are never halved by themselves
    EXPECT_EQ(ht.countFail[PIECE::WKNIGHT][21], 5005);
}

TEST_F(HistoryTest, CloneCopies) {
    const POSITION pos = start();
    HISTORY ht;
    ht.addSuccess(pos, MOVE(6, 21, 0), 4);
    HISTORY c = ht.clone();
    // With no failures the share is full, 4 * 49 / 4 = 49, the top of the scale.
    EXPECT_EQ(c.getHistScore(pos, MOVE(6, 21, 0)), 49);
    c.addFail(pos, MOVE(6, 21, 0), 4);
    EXPECT_EQ(ht.getHistScore(pos, MOVE(6, 21, 0)), 49);
    // The clone now holds 4 successes and 4 failures, 196 / 8 = 24, while the original keeps its
    // 49: unlike the killer table, the counts are not shared.
    EXPECT_EQ(c.getHistScore(pos, MOVE(6, 21, 0)), 24);
    ht.creaHistory();
    EXPECT_EQ(ht.getHistScore(pos, MOVE(6, 21, 0)), 0);
}

}  // namespace
}  // namespace orvane
