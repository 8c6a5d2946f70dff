/*
 * Encodes short opening lines as book bytes, lets BOOK read them and checks which moves it stores,
 * how often, and which one it picks. Reading and picking both draw random numbers, so the fixture
 * supplies these from a list and the outcome is fixed. The tests on the fixture call initBook
 * first and then ask about positions reached from the start. The tests after them check the
 * weights and the built-in data, whose lines are decoded and played out move by move.
 */
#include "book.h"

#include <gtest/gtest.h>

#include <deque>

#include "registry.h"

using namespace orvane;

namespace {

// Encodes coordinate moves into the book's word format (no promotions needed here).
std::vector<uint8_t> bookBytes(const std::vector<std::vector<std::string>>& lines, unsigned markWord = ~0u) {
    std::vector<uint8_t> bytes;
    unsigned n = 0;
    for (const auto& line : lines) {
        for (const std::string& mv : line) {
            // Origin in bits 0 to 5, target in bits 6 to 11, high byte first: e2e4 is 12 + 28 * 64
            // = 1804, written as 0x07 0x0C.
            unsigned w = TEXTIO::getSquare(mv.substr(0, 2)) + (TEXTIO::getSquare(mv.substr(2, 2)) << 6);
            // n counts the moves over all lines, from 0 and without the end words; the default of
            // markWord marks none.
            if (n++ == markWord) w |= 0x8000;
            bytes.push_back(static_cast<uint8_t>(w >> 8));
            bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        }
        // A zero word ends a line. No real move encodes to it, as its origin and target would be
        // the same square.
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

struct BookFixture : ::testing::Test {
    std::unique_ptr<Registry> reg = makeRegistry(7);
    std::deque<double> draws;  // the random source's next values; 0 once exhausted
    Random rnd = [this]() {
        if (draws.empty()) return 0.0;
        double d = draws.front();
        draws.pop_front();
        return d;
    };
    // Must stay below reg and rnd, since members are built in the order of their declaration.
    BOOK book{reg->TextIO, reg->MoveGen, rnd, reg->log};
    POSITION start() { return *reg->TextIO.readFEN("").pos; }
    POSITION after(const std::vector<std::string>& moves) {
        POSITION p = start();
        for (const auto& m : moves) {
            UNDOINFO u;
            p.makeMove(*reg->TextIO.stringToMove(p, m), u);
        }
        return p;
    }
};

TEST_F(BookFixture, ReadsEveryLineWhenTheDrawIsZeroAndCountsSharedMoves) {
    book.initBook(false, bookBytes({{"e2e4", "e7e5"}, {"e2e4", "c7c5"}, {"d2d4"}}));
    EXPECT_EQ(book.numBookMoves, 4);  // e4, d4 at the start; e5, c5 after e4
    POSITION p = start();
    // e2e4 opens two lines and is kept as one entry with count 2, which is why five words give
    // four book moves.
    EXPECT_EQ(book.getAllBookMoves(p), "e4(2) d4(1) ");
    EXPECT_EQ(book.getAllBookMoves(after({"e2e4"})), "e5(1) c5(1) ");
    EXPECT_EQ(book.getAllBookMoves(after({"d2d4"})), "");
}

TEST_F(BookFixture, SkipsUpToSevenLinesAfterEachLineRead) {
    std::vector<std::vector<std::string>> lines(9, {"g1f3"});
    lines[0] = {"e2e4"};
    lines[8] = {"d2d4"};
    draws = {0.99};  // 7 lines skipped after the first, then the last is read
    book.initBook(false, bookBytes(lines));
    EXPECT_EQ(book.getAllBookMoves(start()), "e4(1) d4(1) ");
}

TEST_F(BookFixture, BadMarkAndEmptyOriginEndTheirLine) {
    // The third word carries the bad-move mark: only the first two moves are stored.
    book.initBook(false, bookBytes({{"e2e4", "e7e5", "g1f3", "b8c6"}}, 2));
    EXPECT_EQ(book.numBookMoves, 2);
    EXPECT_EQ(book.getAllBookMoves(after({"e2e4", "e7e5"})), "");

    // e3e4 starts from an empty square: nothing of that line is stored after it.
    book.initBook(false, bookBytes({{"e2e4", "e7e5", "e3e4", "b8c6"}, {"d2d4"}}));
    // The counts are those of this data alone, so a second initBook drops what the first one
    // stored. The bad move ends its own line, and d2d4 after it is still read.
    EXPECT_EQ(book.numBookMoves, 3);
    EXPECT_EQ(book.getAllBookMoves(start()), "e4(1) d4(1) ");
}

TEST_F(BookFixture, ChoosesByWeight) {
    book.initBook(false, bookBytes({{"e2e4"}, {"e2e4"}, {"d2d4"}}));
    POSITION p = start();
    // Weights 169 (count 2) and 101 (count 1): r = floor(u * 270).
    struct Case {
        double u;
        const char* move;
    } cases[] = {{0.0, "e2e4"}, {168.9 / 270, "e2e4"}, {169.0 / 270 + 1e-9, "d2d4"}, {0.999, "d2d4"}};
    // 168.9 rounds down to 168, the last value for e2e4, and 169 is the first for d2d4. The added
    // 1e-9 keeps rounding from pulling that product below 169.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        draws = {c.u};
        auto m = book.getBookMove(p);
        ASSERT_TRUE(m);
        EXPECT_EQ(TEXTIO::moveToUCIString(*m), c.move);
    }
}

TEST_F(BookFixture, AnIllegalEntryUnderTheKeyRefusesEveryMove) {
    // e2e5 is no legal move from the start, but its origin holds a piece, so it is stored.
    book.initBook(false, bookBytes({{"d2d4"}, {"e2e5"}}));
    EXPECT_EQ(book.numBookMoves, 2);
    POSITION p = start();
    // Even the legal d2d4 is refused. The book finds a position by 24 bits of its hash, so two
    // positions can share a key, and an illegal move is a sign of that.
    EXPECT_FALSE(book.getBookMove(p));
}

TEST(BookWeight, Table) {
    // The weight grows more slowly than the count: from 10 to 20 it rises from 563 to 946, not to
    // twice as much.
    const std::pair<int, int> cases[] = {{1, 101}, {2, 169},  {3, 228}, {4, 283},
                                         {5, 335}, {10, 563}, {20, 946}};
    for (auto [count, weight] : cases) EXPECT_EQ(BOOK::getWeight(count), weight) << count;
}

TEST(BookData, BuiltInLinesAreLegalAndSized) {
    auto reg = makeRegistry(3);
    auto data = BOOK::BookBin();
    EXPECT_GT(data.size(), 5000u);
    EXPECT_LT(data.size(), 6200u);
    POSITION start = *reg->TextIO.readFEN("").pos;
    POSITION pos = start;
    int lines = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const unsigned w = data[i] * 256 + data[i + 1];
        if (w == 0) {
            pos = start;
            lines++;
            continue;
        }
        ASSERT_EQ(w & 0x8000, 0u);
        // Bits 12 to 14 hold the promotion, and the side to move decides the colour of the piece.
        const MOVE m(w & 63, (w >> 6) & 63, BOOK::promToPiece((w >> 12) & 7, pos.whiteMove), 0);
        // Checked before makeMove, so the line stops at its first illegal move.
        ASSERT_TRUE(reg->TextIO.stringToMove(pos, TEXTIO::moveToUCIString(m))) << "line " << lines;
        UNDOINFO u;
        pos.makeMove(m, u);
    }
    EXPECT_GE(lines, 250);
}

TEST(BookData, TheStartPositionHasBookMoves) {
    auto reg = makeRegistry(11);
    BOOK book(reg->TextIO, reg->MoveGen, reg->random, reg->log);
    book.initBook(true);
    // Chance decides which lines are skipped, so only a lower limit is checked.
    EXPECT_GT(book.numBookMoves, 100);
    POSITION p = *reg->TextIO.readFEN("").pos;
    auto m = book.getBookMove(p);
    ASSERT_TRUE(m);
    EXPECT_TRUE(reg->TextIO.stringToMove(p, TEXTIO::moveToUCIString(*m)));
}

}  // namespace
