// The transposition table: mate-score shifting, the insertion and replacement rules with
// their two candidate slots, probing, statistics and the principal variation read back.
#include "tt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

namespace orvane {
namespace {

using E = TTEntry;

class TTTest : public ::testing::Test {
protected:
    // One registry, built with the fixed seed 5, serves the whole suite. release() hands it to a
    // raw static pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { reg = makeRegistry(5).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }
    void SetUp() override { tt = std::make_unique<TRANSP_TABLE>(reg->TranspositionTable.clone()); }

    // Takes the score before the promotion, while MOVE's constructor has them the other way round.
    // Both are plain ints here, so a mix-up still compiles.
    static MOVE mv(int from, int to, int score, int promote = PIECE::EMPTY) {
        return MOVE(from, to, promote, score);
    }
    static POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    static MOVE uci(POSITION& pos, const char* text) { return reg->TextIO.stringToMove(pos, text).value(); }

    static Registry* reg;
    std::unique_ptr<TRANSP_TABLE> tt;
};
Registry* TTTest::reg = nullptr;

TEST(TTEntryTest, MateScoresAreStoredAsDistanceFromTheNode) {
    struct Case {
        int score, storePly, stored, readPly, read;
    };
    // Scores beyond 31000 in size move away from zero by the ply when stored and back by the
    // reader's ply: 31990 at ply 5 is kept as 31995 and reads as 31992 at ply 3. The limit itself
    // is not shifted, so 31000 stays 31000 while 31001 stored at ply 2 becomes 31003.
    const Case cases[] = {
        {31990, 5, 31995, 3, 31992},    {-31990, 5, -31995, 3, -31992}, {31000, 5, 31000, 3, 31000},
        {-31000, 5, -31000, 3, -31000}, {31001, 2, 31003, 0, 31003},    {120, 7, 120, 1, 120},
    };
    for (const Case& c : cases) {
        E e;
        e.setScore(c.score, c.storePly);
        EXPECT_EQ(e.score, c.stored) << c.score;
        EXPECT_EQ(e.getScore(c.readPly), c.read) << c.score;
    }
}

TEST(TTEntryTest, PackedFields) {
    E e;
    e.setMove(MOVE(12, 60, PIECE::WQUEEN, 99));
    // The origin takes bits 0 to 5, the target bits 6 to 11 and the promotion the bits from 12 up.
    // The score 99 is not packed, which is why getMove leaves the score of its argument as it was.
    EXPECT_EQ(e.move, 12u + 64u * 60u + 4096u * PIECE::WQUEEN);
    MOVE m(1, 2, 3, 77);
    e.getMove(m);
    EXPECT_TRUE(m.equalsMove(MOVE(12, 60, PIECE::WQUEEN)));
    EXPECT_EQ(m.score, 77);  // left alone

    // Depth and slot share the field depthSlot, so each setter must keep the other's part. Bit 15
    // of 0x8005 is dropped and 5 remains; setting depth 300 later must not clear the slot.
    e.setDepth(0x8005);  // only bits 0..14 are kept
    e.setHashSlot(1);
    EXPECT_EQ(e.getDepth(), 5);
    EXPECT_EQ(e.getHashSlot(), 1);
    e.setDepth(300);
    EXPECT_EQ(e.getHashSlot(), 1);
    EXPECT_EQ(e.getDepth(), 300);
    e.setHashSlot(0);
    EXPECT_EQ(e.depthSlot, 300u);
}

TEST(TTEntryTest, BetterThanAndValuable) {
    auto entry = [](uint32_t gen, int type, int depth) {
        E e;
        e.generation = gen;
        e.Stype = type;
        e.setDepth(depth);
        return e;
    };
    struct Case {
        E a, b;
        bool aBetter, bBetter;
    };
    const Case cases[] = {
        {entry(3, E::T_GE, 2), entry(2, E::T_EXACT, 20), true, false},     // current generation first
        {entry(2, E::T_EXACT, 2), entry(2, E::T_GE, 20), true, false},     // then exact
        {entry(3, E::T_LE, 4), entry(3, E::T_GE, 6), false, true},         // then depth
        {entry(3, E::T_EXACT, 6), entry(3, E::T_EXACT, 6), false, false},  // equal: neither
    };
    // Each pair is compared both ways, because two equal entries must both answer false; the
    // choice of a victim in insert relies on such a tie.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.betterThan(c.b, 3), c.aBetter);
        EXPECT_EQ(c.b.betterThan(c.a, 3), c.bBetter);
    }
    // An exact entry of the current generation is valuable even at depth 0, whereas a bound needs
    // more than depth 6. An entry of an older generation is not, however deep.
    EXPECT_TRUE(entry(3, E::T_EXACT, 0).valuable(3));
    EXPECT_TRUE(entry(3, E::T_GE, 7).valuable(3));
    EXPECT_FALSE(entry(3, E::T_GE, 6).valuable(3));
    EXPECT_FALSE(entry(2, E::T_EXACT, 20).valuable(3));
}

TEST_F(TTTest, ProbeOfAnUnknownKeyIsEmpty) {
    EXPECT_EQ(tt->probe(0x12345678).Stype, E::T_EMPTY);
    EXPECT_EQ(tt->hits, 0);
}

TEST_F(TTTest, InsertStoresEveryFieldAndClampsDepth) {
    tt->generation = 4;
    // The arguments after the move are type, ply, depth and static evaluation; the result's score
    // travels inside the move. Stored at ply 5, 31990 becomes 31995, and the depth of -3 is raised
    // to 0.
    tt->insert(0xABCDEF12, mv(8, 16, 31990), E::T_GE, 5, -3, 42);
    const E& e = tt->probe(0xABCDEF12);
    EXPECT_EQ(e.key, 0xABCDEF12u);
    EXPECT_EQ(e.Stype, E::T_GE);
    EXPECT_EQ(e.getDepth(), 0);
    EXPECT_EQ(e.score, 31995);
    EXPECT_EQ(e.getScore(3), 31992);
    EXPECT_EQ(e.generation, 4u);
    EXPECT_EQ(e.evalScore, 42);
    EXPECT_EQ(e.move, MOVE(8, 16, 0).packed());
    EXPECT_EQ(tt->hits, 1);
}

TEST_F(TTTest, DeeperResultOfTheSameKindIsKeptUnlessTheBoundIsTighter) {
    struct Case {
        int oldType, oldDepth, oldScore, newType, newDepth, newScore;
        bool overwritten;
    };
    // With equal types a shallower result loses, unless it narrows the bound: a lower bound must
    // rise (50 to 51) and an upper bound must fall (50 to 49). An equal depth overwrites, and so
    // does a different type, even at depth 6 against 8.
    const Case cases[] = {
        {E::T_EXACT, 8, 50, E::T_EXACT, 6, 70, false}, {E::T_EXACT, 8, 50, E::T_EXACT, 8, 70, true},
        {E::T_GE, 8, 50, E::T_GE, 6, 50, false},       {E::T_GE, 8, 50, E::T_GE, 6, 51, true},
        {E::T_LE, 8, 50, E::T_LE, 6, 50, false},       {E::T_LE, 8, 50, E::T_LE, 6, 49, true},
        {E::T_GE, 8, 50, E::T_LE, 6, 10, true},        {E::T_EXACT, 6, 50, E::T_EXACT, 8, 10, true},
    };
    const uint32_t key = 0x00C0FFEE;
    for (const Case& c : cases) {
        // All cases use the same key, so an entry left by the previous case would take part in the
        // next one's replacement.
        tt->clearTable();
        // The evaluations 1 and 2 mark the two inserts, so evalScore shows which of them the slot
        // holds.
        tt->insert(key, mv(12, 28, c.oldScore), c.oldType, 0, c.oldDepth, 1);
        tt->insert(key, mv(11, 27, c.newScore), c.newType, 0, c.newDepth, 2);
        const E& e = tt->probe(key);
        EXPECT_EQ(e.score, c.overwritten ? c.newScore : c.oldScore) << c.oldType << " " << c.newScore;
        EXPECT_EQ(e.getDepth(), c.overwritten ? c.newDepth : c.oldDepth);
        EXPECT_EQ(e.evalScore, c.overwritten ? 2 : 1);
    }
}

TEST_F(TTTest, EmptyMoveKeepsTheStoredMove) {
    const uint32_t key = 0x0BADCAFE;
    tt->insert(key, mv(12, 28, 10), E::T_EXACT, 0, 4, 5);
    // From 0 to 0 packs to 0, the empty move. This result has another type and so replaces score,
    // type, depth and evaluation, while the move from 12 to 28 stays.
    tt->insert(key, mv(0, 0, -20), E::T_LE, 0, 6, 7);
    const E& e = tt->probe(key);
    EXPECT_EQ(e.move, MOVE(12, 28, 0).packed());
    EXPECT_EQ(e.score, -20);
    EXPECT_EQ(e.Stype, E::T_LE);
    EXPECT_EQ(e.getDepth(), 6);
    EXPECT_EQ(e.evalScore, 7);

    // For a new position an empty move is stored as it is.
    tt->insert(0x0BADCAFF, mv(0, 0, 3), E::T_LE, 0, 1, 0);
    EXPECT_EQ(tt->probe(0x0BADCAFF).move, 0u);
}

TEST_F(TTTest, VictimIsTheWorseSlotAndH1OnATie) {
    const uint32_t key = 0x00123456;  // h0 0x123456, h1 0x091A2B
    // Writes straight into a slot, past the replacement rules of insert, so that the contents of
    // both candidates are known exactly.
    auto fill = [&](uint32_t index, uint32_t k, uint32_t gen, int type, int depth, int slot) {
        E e = tt->slot(index);
        e.key = k;
        e.generation = gen;
        e.Stype = type;
        e.setDepth(depth);
        e.setHashSlot(slot);
        tt->setSlot(index, e);
    };
    tt->generation = 5;

    // h1 from this search, h0 older: the new entry goes to h0.
    fill(TRANSP_TABLE::h0(key), 0x77000001, 4, E::T_EXACT, 10, 0);
    // The h0 entry is exact and has depth 10, but it is of generation 4. Generation is compared
    // first, so this shallow bound of generation 5 outranks it.
    fill(TRANSP_TABLE::h1(key), 0x77000002, 5, E::T_GE, 2, 1);
    tt->insert(key, mv(1, 2, 0), E::T_EXACT, 0, 3, 0);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h0(key)).key, key);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h0(key)).getHashSlot(), 0);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h1(key)).key, 0x77000002u);

    // Neither better: the h1 slot is replaced.
    tt->clearTable();
    fill(TRANSP_TABLE::h0(key), 0x77000001, 4, E::T_GE, 3, 0);
    fill(TRANSP_TABLE::h1(key), 0x77000002, 4, E::T_GE, 3, 1);
    tt->insert(key, mv(1, 2, 0), E::T_EXACT, 0, 3, 0);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h1(key)).key, key);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h1(key)).getHashSlot(), 1);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h0(key)).key, 0x77000001u);
    // The key now sits at h1 while h0 holds another key, so probe must not stop at the first slot.
    EXPECT_EQ(tt->probe(key).key, key);
}

TEST_F(TTTest, ValuableVictimIsRescuedToItsOtherSlot) {
    const uint32_t key = 0x00123456;
    // h0 uses bits 0 to 23 of the key and h1 bits 1 to 24. The two keys differ in bit 24 alone, so
    // they meet at h0 and part at h1, which leaves the victim a free slot to move to.
    const uint32_t victim = 0x01123456;  // same h0 as key; its h1 is 0x891A2B
    tt->generation = 5;
    // The victim is a lower bound of depth 8 from this search at its h0 slot; the new
    // key's h1 holds an exact entry of this search, so the victim's slot is taken.
    E v;
    v.key = victim;
    v.generation = 5;
    v.Stype = E::T_GE;
    v.setDepth(8);
    v.setHashSlot(0);
    v.score = 77;
    v.move = MOVE(3, 4, 0).packed();
    v.evalScore = -9;
    tt->setSlot(TRANSP_TABLE::h0(victim), v);
    E other;
    other.key = 0x55000000;
    other.generation = 5;
    other.Stype = E::T_EXACT;
    other.setDepth(2);
    tt->setSlot(TRANSP_TABLE::h1(key), other);

    // The exact entry at h1 outranks the bound at h0, so h0 is taken. Its entry has depth 8 and
    // the current generation, hence is valuable, and moves to 0x891A2B with its slot bit changed
    // to 1.
    tt->insert(key, mv(1, 2, 11), E::T_EXACT, 0, 3, 0);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h0(key)).key, key);
    const E rescued = tt->probe(victim);
    EXPECT_EQ(tt->slot(TRANSP_TABLE::h1(victim)).key, victim);
    EXPECT_EQ(rescued.getHashSlot(), 1);
    EXPECT_EQ(rescued.score, 77);
    EXPECT_EQ(rescued.getDepth(), 8);
    EXPECT_EQ(rescued.Stype, E::T_GE);
    EXPECT_EQ(rescued.move, MOVE(3, 4, 0).packed());
    EXPECT_EQ(rescued.evalScore, -9);

    // A victim that is not valuable (shallow bound) is simply lost.
    tt->clearTable();
    E w;
    w.key = victim;
    w.generation = 5;
    w.Stype = E::T_GE;
    // Depth 6 is the deepest at which a bound is still not valuable.
    w.setDepth(6);
    tt->setSlot(TRANSP_TABLE::h0(victim), w);
    E h1b;
    h1b.key = 0x55000000;
    h1b.generation = 5;
    h1b.Stype = E::T_EXACT;
    tt->setSlot(TRANSP_TABLE::h1(key), h1b);
    tt->insert(key, mv(1, 2, 11), E::T_EXACT, 0, 3, 0);
    EXPECT_EQ(tt->probe(victim).Stype, E::T_EMPTY);
}

// Two threads can write one slot at the same time, and a reader can see the first half of
// one entry with the second half of the other: such a mix reads as a fresh entry.
TEST(TTSlotTest, HalvesOfTwoEntriesReadAsFresh) {
    E a, b;
    a.key = 0x12345678;
    a.score = 40;
    a.Stype = E::T_GE;
    a.setDepth(9);
    b.key = 0x0BADF00D;
    b.score = -3;
    b.Stype = E::T_EXACT;
    b.setDepth(2);
    TTSlot sa{}, sb{};
    sa.store(a);
    sb.store(b);
    EXPECT_EQ(sa.load().key, a.key);
    EXPECT_EQ(sa.load().getDepth(), 9);
    EXPECT_EQ(sb.load().Stype, E::T_EXACT);
    // Joins the first word of a with the second word of b. load must notice that they do not
    // belong together and return an empty entry with key 0, not a's key with b's result.
    const TTSlot mixed{{sa.word[0], sb.word[1]}};
    EXPECT_EQ(mixed.load().Stype, E::T_EMPTY);
    EXPECT_EQ(mixed.load().key, 0u);
    const TTSlot zero{};
    EXPECT_EQ(zero.load().Stype, E::T_EMPTY);
}

TEST_F(TTTest, KeyWithEqualSlotIndicesHasOneSlot) {
    const uint32_t key = 0x01FFFFFF;  // bits 0..24 all set: h0 = h1 = 0xFFFFFF
    ASSERT_EQ(TRANSP_TABLE::h0(key), TRANSP_TABLE::h1(key));
    tt->insert(key, mv(1, 2, 5), E::T_EXACT, 0, 3, 0);
    // Same type and same depth, so this result overwrites the first. With a single slot there is
    // no second place where the old entry could survive and be found by probe.
    tt->insert(key, mv(3, 4, 6), E::T_EXACT, 0, 3, 0);
    const E e = tt->probe(key);
    EXPECT_EQ(tt->slot(0xFFFFFF).score, 6);
    EXPECT_EQ(e.score, 6);
    EXPECT_EQ(e.move, MOVE(3, 4, 0).packed());
}

TEST_F(TTTest, ASizedTableHasFixedMemoryAndCountsItsUse) {
    tt->insert(0x00ABCDEF, mv(1, 2, 0), E::T_EXACT, 0, 1, 0);
    tt->setSizeBits(12);  // 4096 slots, emptied
    EXPECT_EQ(tt->slotCount(), 4096u);
    EXPECT_EQ(tt->probe(0x00ABCDEF).Stype, E::T_EMPTY);
    const size_t bytes = tt->bytesInUse();
    EXPECT_EQ(bytes, 4096 * sizeof(E));
    EXPECT_EQ(tt->hashfull(), 0);

    tt->nextGeneration();
    // Key 2k goes to its h1 slot k: the first 1000 slots are then taken, save slot 0.
    for (uint32_t k = 1; k < 1000; k++) tt->insert(k << 1, mv(1, 2, 0), E::T_EXACT, 0, 1, 0);
    // Key 2k finds both its slots, 2k and k, empty, and the tie sends it to k. The keys for k = 1
    // to 999 therefore fill slots 1 to 999.
    EXPECT_EQ(tt->hashfull(), 999);
    EXPECT_EQ(tt->bytesInUse(), bytes);
    // Keys 4096 apart share their slots now.
    tt->insert(0x5000, mv(3, 4, 7), E::T_EXACT, 0, 9, 0);
    // Both keys have the slots 0 and 2048. 0x5000 is 20480, a multiple of 4096, and its half,
    // 10240, leaves 2048; the second key, 36864, with its half 18432, gives the same pair.
    tt->insert(0x5000 + 4096 * 4, mv(5, 6, 8), E::T_EXACT, 0, 9, 0);
    EXPECT_EQ(tt->probe(0x5000 + 4096 * 4).score, 8);
    EXPECT_EQ(tt->probe(0x5000).score, 7);  // rescued to its other slot
    tt->nextGeneration();
    EXPECT_EQ(tt->hashfull(), 0);  // older entries do not count

    tt->clearTable();
    EXPECT_EQ(tt->slotCount(), 4096u);
    EXPECT_EQ(tt->bytesInUse(), bytes);
    EXPECT_EQ(tt->probe(2).Stype, E::T_EMPTY);
}

TEST_F(TTTest, ABoundedTableMakesItsMemoryAsItIsUsed) {
    tt->insert(0x00ABCDEF, mv(1, 2, 0), E::T_EXACT, 0, 1, 0);
    tt->limitSizeBits(12);  // 4096 slots, emptied, none made
    EXPECT_EQ(tt->slotCount(), 4096u);
    EXPECT_EQ(tt->bytesInUse(), 0u);
    EXPECT_EQ(tt->probe(0x00ABCDEF).Stype, E::T_EMPTY);
    // Keys 4096 apart share their slots, as in a table of fixed memory.
    tt->insert(0x5000, mv(3, 4, 7), E::T_EXACT, 0, 9, 0);
    tt->insert(0x5000 + 4096 * 4, mv(5, 6, 8), E::T_EXACT, 0, 9, 0);
    EXPECT_EQ(tt->probe(0x5000 + 4096 * 4).score, 8);
    EXPECT_EQ(tt->probe(0x5000).score, 7);
    EXPECT_GT(tt->bytesInUse(), 0u);
    for (uint32_t k = 0; k < 100000; k++) tt->insert(k * 2654435761u, mv(1, 2, 0), E::T_EXACT, 0, 1, 0);
    EXPECT_EQ(tt->bytesInUse(), 4096 * sizeof(E));  // never beyond the bound
    tt->clearTable();
    EXPECT_EQ(tt->slotCount(), 4096u);
    EXPECT_EQ(tt->bytesInUse(), 0u);
}

TEST_F(TTTest, StatisticsClearAndGeneration) {
    std::vector<std::string> lines;
    reg->log.sink = [&](std::string_view l) { lines.emplace_back(l); };
    tt->nextGeneration();
    tt->insert(0x11111111, mv(1, 2, 0), E::T_EXACT, 0, 1, 0);  // h0 empty: a second try at h1
    tt->probe(0x11111111);
    tt->probe(0x11111111);
    tt->printStats();
    // The registry outlives this test and the sink refers to the local lines, so it has to be
    // removed before the test returns.
    reg->log.sink = nullptr;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Hash stats stores: " + std::to_string(tt->stores) + ", hits: 2");
    EXPECT_GT(tt->stores, 0);
    EXPECT_GT(tt->bytesInUse(), 0u);

    tt->clearTable();
    EXPECT_EQ(tt->stores, 0);
    EXPECT_EQ(tt->hits, 0);
    // Clearing resets the counters but not the generation, which nextGeneration raised to 1 above.
    EXPECT_EQ(tt->generation, 1);
    // A table that was never given a size reports no memory after clearing, unlike the sized one,
    // whose byte count stays.
    EXPECT_EQ(tt->bytesInUse(), 0u);
    EXPECT_EQ(tt->probe(0x11111111).Stype, E::T_EMPTY);
    EXPECT_EQ(reg->TranspositionTable.clone().generation, 0);
}

TEST_F(TTTest, PrincipalVariationFromTheTable) {
    POSITION pos = fen(TEXTIO::startPosFEN);
    POSITION p = pos;
    UNDOINFO ui;
    const char* line[] = {"e2e4", "e7e5", "g1f3"};
    // The type shows in the text of the line: an exact move has no prefix, a lower bound gets >
    // and an upper bound <.
    const int types[] = {E::T_EXACT, E::T_GE, E::T_LE};
    for (int i = 0; i < 3; i++) {
        const MOVE m = uci(p, line[i]);
        // The entry belongs to the position before the move, so the hash must be taken before
        // makeMove.
        tt->insert(p.historyHash(), m, types[i], 0, 4, 0);
        p.makeMove(m, ui);
    }
    EXPECT_EQ(tt->extractPV(pos), "e4 >e5 <Nf3");
    MOVE first = uci(pos, "e2e4");
    first.score = 37;
    const std::vector<MOVE> moves = tt->extractPVMoves(pos, first);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(TEXTIO::moveToUCIString(moves[1]), "e7e5");
    EXPECT_EQ(TEXTIO::moveToUCIString(moves[2]), "g1f3");
    EXPECT_EQ(moves[0].score, 37);
    EXPECT_EQ(moves[1].score, 0);

    // An illegal stored move ends the line.
    tt->insert(p.historyHash(), MOVE(0, 63, 0), E::T_EXACT, 0, 4, 0);
    // Square 0 holds a white rook and Black is to move, so the entry matches the position but its
    // move cannot be played.
    EXPECT_EQ(tt->extractPV(pos), "e4 >e5 <Nf3");
}

TEST_F(TTTest, PrincipalVariationStopsAtARepetition) {
    POSITION pos = fen(TEXTIO::startPosFEN);
    POSITION p = pos;
    UNDOINFO ui;
    for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        const MOVE m = uci(p, text);
        tt->insert(p.historyHash(), m, E::T_EXACT, 0, 4, 0);
        p.makeMove(m, ui);
    }
    // Four knight moves bring back the start position, whose entry gives Nf3 once more; there the
    // line ends. Without a stop at repetitions these four entries would lead round in a circle for
    // ever.
    EXPECT_EQ(tt->extractPV(pos), "Nf3 Nf6 Ng1 Ng8 Nf3");
    const std::vector<MOVE> moves = tt->extractPVMoves(pos, uci(pos, "g1f3"));
    EXPECT_EQ(moves.size(), 5u);
    // The first move is returned even without any entry.
    tt->clearTable();
    EXPECT_EQ(tt->extractPVMoves(pos, uci(pos, "d2d4")).size(), 1u);
    EXPECT_EQ(tt->extractPV(pos), "");
}

}  // namespace
}  // namespace orvane
