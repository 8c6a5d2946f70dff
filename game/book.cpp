/*
 * Turns packed opening lines into a map from position key to candidate moves, then draws moves
 * from that map. The build replays each line from the start position and files its moves under the
 * key of the position they were played from, counting repeats. Lookups read only the map, so the
 * build has to come first. A move's count sets its chance of being drawn, so lines that meet in
 * one position reinforce each other.
 */
#include "book.h"

#include <cmath>

namespace orvane {

namespace {
constexpr uint8_t bookData[] = {
#include "book_data.inc"
};
// Only 24 bits are kept, so different positions can share one list.
constexpr uint32_t keyOf(uint32_t hash) { return hash & 0xFFFFFF; }
}  // namespace

std::span<const uint8_t> BOOK::BookBin() { return {bookData, sizeof bookData}; }

int BOOK::promToPiece(int code, bool whiteMove) {
    // Codes 1 to 4 give 2 to 5 for White and 8 to 11 for Black; other codes mean no promotion.
    if (code < 1 || code > 4) return PIECE::EMPTY;
    return whiteMove ? code + 1 : code + 7;
}

// count^0.75 * 100 + 1, cut to an integer.
int BOOK::getWeight(int count) {
    // Two square roots make the power: a count of 16 gives 4 * 2 * 100 + 1 = 801, a count of 1
    // gives 101.
    const double s = std::sqrt(static_cast<double>(count));
    return static_cast<int>(s * std::sqrt(s) * 100 + 1);
}

void BOOK::initBook(bool verbose, std::span<const uint8_t> data) {
    bookMap.clear();
    const size_t nWords = data.size() / 2;
    auto word = [&](size_t i) { return static_cast<unsigned>(data[2 * i] * 256 + data[2 * i + 1]); };

    const POSITION start = *textIO.readFEN(TEXTIO::startPosFEN).pos;
    POSITION pos = start;
    bool bad = false;
    numBookMoves = 0;
    for (size_t i = 0; i < nWords; i++) {
        const unsigned w = word(i);
        if (w == 0) {
            pos = start;
            bad = false;
            // After every line read, 0 to 7 of the following lines are skipped whole.
            int k = static_cast<int>(random() * 8);
            while (k-- > 0) {
                while (i + 1 < nWords && word(i + 1) != 0) i++;
                if (i + 1 >= nWords) break;
                i++;  // the skipped line's terminating 0
            }
            continue;
        }
        if (bad) continue;
        const int from = w & 63, to = (w >> 6) & 63;
        const int prom = promToPiece((w >> 12) & 7, pos.whiteMove);
        // Bit 15 or an empty from square drops the rest of the line, up to its 0 word; moves
        // already filed stay.
        if ((w & 0x8000) || pos.getPiece(from) == PIECE::EMPTY) {
            bad = true;
            continue;
        }
        const MOVE m(from, to, prom, 0);
        addToBook(pos, m);
        UNDOINFO undo;
        pos.makeMove(m, undo);
    }
    if (verbose) log.line("Book moves: " + std::to_string(numBookMoves));
}

void BOOK::addToBook(POSITION& pos, const MOVE& move) {
    std::vector<BookEntry>& list = bookMap[keyOf(pos.zobristHash())];
    for (BookEntry& e : list) {
        if (e.move.equalsMove(move)) {
            e.count++;
            return;
        }
    }
    // A move that is not legal here (a corrupt word) gets no text; it still counts, and the
    // lookup later refuses the whole list.
    std::string san;
    if (textIO.stringToMove(pos, TEXTIO::moveToUCIString(move))) san = textIO.moveToString(pos, move);
    list.push_back(BookEntry{move, san, 1});
    numBookMoves++;
}

std::optional<MOVE> BOOK::getBookMove(POSITION& pos) const {
    auto it = bookMap.find(keyOf(pos.zobristHash()));
    if (it == bookMap.end()) return std::nullopt;
    MoveList legal;
    moveGen.legalMoves(pos, legal);
    int total = 0;
    for (const BookEntry& e : it->second) {
        bool found = false;
        for (const MOVE& m : legal) found = found || m.equalsMove(e.move);
        if (!found) return std::nullopt;  // also rejects a list of another position with the same key
        total += getWeight(e.count);
    }
    if (total <= 0) return std::nullopt;
    // Counts 1 and 2 weigh 101 and 169, so r lies in 0..269 and values from 101 up pick the second
    // move.
    const int r = static_cast<int>(random() * total);
    int sum = 0;
    for (const BookEntry& e : it->second) {
        sum += getWeight(e.count);
        if (r < sum) return e.move;
    }
    return std::nullopt;
}

std::string BOOK::getAllBookMoves(const POSITION& pos) const {
    auto it = bookMap.find(keyOf(pos.zobristHash()));
    if (it == bookMap.end()) return "";
    std::string r;
    for (const BookEntry& e : it->second) r += e.moveStr + "(" + std::to_string(e.count) + ") ";
    return r;
}

}  // namespace orvane
