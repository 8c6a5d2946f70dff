#include "review_mode.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "large_block_source.h"
#include "pgn.h"
#include "registry.h"
#include "review.h"

namespace orvane {

namespace {

// The game's own tags for the annotated copy; the writer adds Result, SetUp and FEN itself.
PgnTags tagsOf(const PgnGame& game) {
    PgnTags t;
    for (const auto& [name, value] : game.tags) {
        if (name == "Event")
            t.event = value;
        else if (name == "Site")
            t.site = value;
        else if (name == "Date")
            t.date = value;
        else if (name == "Round")
            t.round = value;
        else if (name == "White")
            t.white = value;
        else if (name == "Black")
            t.black = value;
        else if (name != "Result" && name != "SetUp" && name != "FEN" && name != "Annotator")
            t.extra.emplace_back(name, value);
    }
    return t;
}

std::string countText(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summaryLine(const char* side, const SideSummary& s) {
    char acc[16];
    std::snprintf(acc, sizeof acc, "%.1f", s.accuracy);
    return std::string(side) + ": accuracy " + acc + ", " +
           countText(s.inaccuracies, "inaccuracy", "inaccuracies") + ", " +
           countText(s.mistakes, "mistake", "mistakes") + ", " + countText(s.blunders, "blunder", "blunders");
}

}  // namespace

int reviewFile(const std::string& path, const ReviewSettings& settings, const std::atomic<bool>& stop) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "orvane-cli: cannot read " << path << '\n';
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto reg = makeRegistry(1, largeBlockSource());
    const PgnReadResult read = PGN(reg->TextIO, reg->MoveGen).read(text.str());
    if (!read) {
        std::cerr << "orvane-cli: " << path << " is not a game: " << read.error << '\n';
        return 1;
    }
    std::string error;
    const std::unique_ptr<GAME_REVIEW> made = GAME_REVIEW::make(*read.game, settings, &error);
    if (!made) {
        std::cerr << "orvane-cli: " << path << " cannot be reviewed: " << error << '\n';
        return 1;
    }
    GAME_REVIEW& review = *made;
    const bool done = review.run(
        [](int n, int total) {
            std::cerr << "\rReviewing: position " << n << " of " << total << std::flush;
            return true;
        },
        &stop);
    std::cerr << '\n';
    if (!done) {
        std::cerr << "orvane-cli: the review was stopped\n";
        return 1;
    }
    PgnTags tags = tagsOf(*read.game);
    tags.extra.emplace_back("Annotator",
                            "Orvane, " + std::to_string(settings.nodesPerPosition) + " nodes a position");
    std::cout << review.annotatedPGN(read.game->result, tags) << '\n'
              << summaryLine("White", review.summary(true)) << '\n'
              << summaryLine("Black", review.summary(false)) << '\n';
    return 0;
}

}  // namespace orvane
