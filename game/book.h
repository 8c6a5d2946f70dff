// The opening book: lines built into the program, replayed at start-up with random
// skipping, answering a position with one of the moves its lines play there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "movegen.h"
#include "services.h"
#include "textio.h"

namespace orvane {

struct BookEntry {
    MOVE move;
    std::string moveStr;  // SAN in the position where the entry was stored
    int count = 1;        // read lines that play this move here
};

class BOOK {
public:
    // The built-in data: 16-bit words, high byte first; see bookgen for the word layout.
    static std::span<const uint8_t> BookBin();

    BOOK(const TEXTIO& textIO, const MOVEGEN& moveGen, const Random& random, const LOG& log)
        : textIO(textIO), moveGen(moveGen), random(random), log(log) {}

    std::unordered_map<uint32_t, std::vector<BookEntry>> bookMap;  // key: zobrist hash & 0xFFFFFF
    int numBookMoves = -1;                                         // -1 until built

    void initBook(bool verbose) { initBook(verbose, BookBin()); }
    void initBook(bool verbose, std::span<const uint8_t> data);
    std::optional<MOVE> getBookMove(POSITION& pos) const;
    std::string getAllBookMoves(const POSITION& pos) const;

    static int getWeight(int count);
    static int promToPiece(int code, bool whiteMove);

private:
    void addToBook(POSITION& pos, const MOVE& move);

    const TEXTIO& textIO;
    const MOVEGEN& moveGen;
    const Random& random;
    const LOG& log;
};

}  // namespace orvane
