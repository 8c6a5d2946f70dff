#include "resume.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "excerpt.h"
#include "main_controller.h"
#include "pgn.h"
#include "settings.h"

namespace orvane::app {

namespace {

constexpr int maxDifficulty = 199;
constexpr int maxClockSeconds = 100 * 3600;  // a clock beyond 100 hours is no saved match's
constexpr std::size_t maxLabelLength = 64;

const char* const nextOfferWord = "next";

// A whole decimal number within [lo, hi], nothing else around it.
std::optional<int> wholeNumber(std::string_view s, int lo, int hi) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') i++;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ') i++;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ULL; }

}  // namespace

ReplayedGame replayGame(Registry& reg, const PgnGame& pg, const std::vector<std::string_view>& takenBack,
                        bool twoPeople, bool userWhite) {
    auto refuse = [](std::string why) { return ReplayedGame{nullptr, std::move(why)}; };
    // Made as the registry makes a new game, so that a computer player belongs to it, and then
    // taken out: the registry's current game stays.
    std::unique_ptr<GAME> current = std::move(reg.Game);
    reg.newGame([&](bool white) -> std::unique_ptr<PLAYER> {
        if (white || twoPeople) return reg.HumanPlayer.clone();
        return reg.ComputerPlayer.clone();
    });
    std::unique_ptr<GAME> g = std::move(reg.Game);
    reg.Game = std::move(current);
    if (pg.startFEN != TEXTIO::startPosFEN) {
        g->processString("setpos " + pg.startFEN);
        if (!(g->pos == pg.start)) return refuse("the start position is not usable");
    }
    for (const MOVE& m : pg.moves) {
        if (!g->processString(TEXTIO::moveToUCIString(m)))
            return refuse("the move " + TEXTIO::moveToUCIString(m) + " is refused");
    }
    for (const std::string_view m : takenBack) {
        if (g->getGameState() != GAMESTATE::ALIVE || !g->processString(m)) {
            return refuse("the move taken back " + excerpt(m) + " is not legal");
        }
    }
    for (std::size_t i = 0; i < takenBack.size(); i++) g->processString("undo");
    const PLAYER* userPlayer = userWhite ? g->whitePlayer.get() : g->blackPlayer.get();
    if (!userPlayer->isHumanPlayer()) g->processString("swap");
    return {std::move(g), ""};
}

bool Resume::storable() const {
    GAME* g = main_.Game();
    return g && g->getGameState() == GAMESTATE::ALIVE && !g->moveList.empty();
}

std::string Resume::gameText() const {
    GAME& g = *main_.Game();
    Registry& reg = *main_.reg();
    const Match::Record match = main_.matchRecord();
    PgnTags tags = main_.pgnTags();
    tags.extra = {{"OrvaneSave", saveVersion},
                  {"Opponent", match.opponent == Opponent::Human ? "human" : "computer"},
                  {"UserSide", match.reverse ? "black" : "white"},
                  {"Difficulty", std::to_string(match.difficulty)}};
    if (match.character) {
        tags.extra.push_back({"Character", *match.character});
        tags.extra.push_back(
            {"Clocks", std::to_string(match.clocks->first) + " " + std::to_string(match.clocks->second)});
    }
    if (match.kind == Match::Kind::Achievement) tags.extra.push_back({"Match", "achievement"});
    if (match.kind == Match::Kind::Puzzle) tags.extra.push_back({"Match", "puzzle"});
    // The moves played with a draw offer, by their number in the line (the moves taken back
    // included), and "next" for an offer waiting for the next move.
    std::string offers;
    auto addOffer = [&](const std::string& word) { offers += (offers.empty() ? "" : " ") + word; };
    for (std::size_t i = 0; i < g.drawOfferList.size(); i++)
        if (g.drawOfferList[i]) addOffer(std::to_string(i + 1));
    if (g.pendingDrawOffer) addOffer(nextOfferWord);
    if (!offers.empty()) tags.extra.push_back({"DrawOffers", offers});
    std::string redo;
    for (std::size_t i = g.currentMove; i < g.moveList.size(); i++) {
        if (!redo.empty()) redo += ' ';
        redo += TEXTIO::moveToUCIString(g.moveList[i]);
    }
    if (!redo.empty()) tags.extra.push_back({"Redo", redo});
    return PGN(reg.TextIO, reg.MoveGen).write(g, tags);
}

std::string Resume::settingsText() const { return app::settingsText(main_.settings()); }

void Resume::write(const char* key, const std::string& text, std::string& last) {
    if (text == last) return;
    platform::StoredValues& store = main_.platform().storedValues();
    const bool ok = text.empty() ? store.remove(key) : store.set(key, text);
    if (ok) {
        last = text;
    } else {
        main_.platform().log(std::string("Cannot store the ") + key + "; the last stored one stays");
    }
}

void Resume::save() {
    GAME* g = main_.Game();
    if (!g) return;
    // A cheap fingerprint of everything stored, so that nothing is rebuilt on a tick that
    // changed nothing. The clocks are taken along whenever something else changes.
    std::uint64_t key = 0xcbf29ce484222325ULL;
    key = mix(key, reinterpret_cast<std::uintptr_t>(g));
    key = mix(key, g->pos.hashKey);
    key = mix(key, static_cast<std::uint64_t>(g->currentMove));
    for (const MOVE& m : g->moveList) key = mix(key, m.packed());
    for (const bool offer : g->drawOfferList) key = mix(key, offer ? 1u : 0u);
    key = mix(key, g->pendingDrawOffer ? 1u : 0u);
    key = mix(key, static_cast<std::uint64_t>(g->getGameState()));
    key = mix(key, std::hash<std::string>{}(settingsText()));
    const Match::Record match = main_.matchRecord();
    key = mix(key, std::hash<std::string>{}(main_.match().cardLabel()));
    key = mix(key, (match.reverse ? 1u : 0u) | (match.kind == Match::Kind::Puzzle ? 2u : 0u) |
                       (match.kind == Match::Kind::Achievement ? 4u : 0u) | (match.character ? 8u : 0u));
    key = mix(key, static_cast<std::uint64_t>(match.difficulty));
    if (haveKey_ && key == lastKey_) return;
    haveKey_ = true;
    lastKey_ = key;
    write(gameKey, storable() ? gameText() : std::string(), lastGame_);
    write(settingsKey, settingsText(), lastSettings_);
}

void Resume::applySettings() {
    const std::optional<std::string> text = main_.platform().storedValues().get(settingsKey);
    if (!text) return;
    const SettingsRead read = readSettings(*text);
    if (!read.settings) {
        main_.platform().log("Stored settings ignored: " + read.error);
        return;
    }
    main_.applySettings(*read.settings);
    lastSettings_ = *text;
}

std::optional<std::string> Resume::loadGame(const std::string& text) {
    Registry& reg = *main_.reg();
    const PgnReadResult read = PGN(reg.TextIO, reg.MoveGen).read(text);
    if (!read) return "it does not read: " + read.error;
    const PgnGame& pg = *read.game;
    if (pg.fromFEN || pg.tag("OrvaneSave") != saveVersion) return std::string("written by another version");
    if (pg.result != "*") return std::string("the game had ended");

    const auto opponent = pg.tag("Opponent");
    if (opponent != "computer" && opponent != "human") return std::string("no opponent");
    const auto side = pg.tag("UserSide");
    if (side != "white" && side != "black") return std::string("no side of the user");
    const auto difficulty =
        wholeNumber(pg.tag("Difficulty").value_or(""), COMP_PLAYER::FULL_STRENGTH, maxDifficulty);
    if (!difficulty) return std::string("no difficulty from 0 to 199 or full strength");
    const auto character = pg.tag("Character");
    if (character && (character->empty() || character->size() > maxLabelLength))
        return std::string("a bad character");
    std::optional<std::pair<int, int>> clocks;
    if (const auto c = pg.tag("Clocks")) {
        const std::vector<std::string_view> w = words(*c);
        const auto player = w.size() == 2 ? wholeNumber(w[0], 0, maxClockSeconds) : std::nullopt;
        const auto other = w.size() == 2 ? wholeNumber(w[1], 0, maxClockSeconds) : std::nullopt;
        if (!player || !other) return std::string("bad clocks");
        clocks = {*player, *other};
    }
    if (character.has_value() != clocks.has_value()) return std::string("a character without clocks");
    const auto match = pg.tag("Match");
    if (match && match != "achievement" && match != "puzzle")
        return std::string("a match of an unknown kind");
    // The views point into redoTag, which must outlive them.
    const std::string redoTag = pg.tag("Redo").value_or("");
    const std::vector<std::string_view> redo = words(redoTag);
    if (pg.moves.empty() && redo.empty()) return std::string("no moves");

    Match::Record record{.opponent = opponent == "human" ? Opponent::Human : Opponent::Computer,
                         .reverse = side == "black",
                         .difficulty = *difficulty,
                         .kind = match == "achievement" ? Match::Kind::Achievement
                                 : match == "puzzle"    ? Match::Kind::Puzzle
                                                        : Match::Kind::Ordinary,
                         .character = character,
                         .clocks = clocks};
    // The computer player takes its strength from the difficulty when it is made.
    const int before = main_.difficulty();
    main_.difficulty() = record.difficulty;
    ReplayedGame replayed = replayGame(reg, pg, redo, record.opponent == Opponent::Human, !record.reverse);
    if (!replayed.game || replayed.game->getGameState() != GAMESTATE::ALIVE) {
        main_.difficulty() = before;
        return replayed.game ? std::string("the game had ended") : replayed.error;
    }
    reg.Game = std::move(replayed.game);
    restoreDrawOffers(*reg.Game, pg.tag("DrawOffers"));
    main_.resumeMatch(record);
    return std::nullopt;
}

// The draw-offer marks are not needed to go on with the game: marks that do not read are left
// out with a log line, and the game comes back without them.
void Resume::restoreDrawOffers(GAME& g, const std::optional<std::string>& tag) {
    if (!tag) return;
    std::vector<int> plies;
    bool next = false;
    std::string why;
    for (const std::string_view w : words(*tag)) {
        if (next) {
            why = std::string(1, '"').append(nextOfferWord).append("\" is not last");
        } else if (w == nextOfferWord) {
            next = true;
            continue;
        } else if (const auto ply = wholeNumber(w, 1, static_cast<int>(g.moveList.size()));
                   ply && (plies.empty() || *ply > plies.back())) {
            plies.push_back(*ply);
            continue;
        } else {
            why = std::string(1, '"').append(excerpt(w)).append("\" is no move of the line in order");
        }
        break;
    }
    if (why.empty() && plies.empty() && !next) why = "empty";
    if (!why.empty()) {
        main_.platform().log("Stored draw offers ignored: " + why);
        return;
    }
    for (const int ply : plies) g.drawOfferList[static_cast<std::size_t>(ply - 1)] = true;
    g.pendingDrawOffer = next;
}

bool Resume::restore() {
    applySettings();
    const std::optional<std::string> text = main_.platform().storedValues().get(gameKey);
    if (!text) return false;
    if (const std::optional<std::string> why = loadGame(*text)) {
        main_.platform().log("Stored game ignored: " + *why);
        lastGame_ = *text;  // so that the next write takes it away
        return false;
    }
    lastGame_ = *text;

    GAME& g = *main_.Game();
    main_.showBoardFromUsersSide();
    main_.displayAllPosition();
    main_.board().ShowMovedTo(g.currentMove > 0 ? TEXTIO::squareToString(g.moveList[g.currentMove - 1].to)
                                                : "");
    main_.updateList();
    main_.announceTurn();
    main_.services().audio->playSound("INTRO");
    if (main_.loadingMc) {
        main_.loadingMc->removeFromParent();
        main_.loadingMc.reset();
    }
    main_.firstLaunch = false;
    // The board with the menu closed: the in-game buttons as the menu's closing shows them.
    main_.services().menu->tweenInitComplete();
    if (main_.cardMatch()) {
        const PLAYER* toMove = g.pos.whiteMove ? g.whitePlayer.get() : g.blackPlayer.get();
        if (toMove->isHumanPlayer()) {
            main_.services().clocks->startPlayer();
        } else {
            main_.services().clocks->startOpponent();
        }
    }
    // A puzzle is played by the computer alone; the board takes no taps meanwhile.
    main_.setBoardInput(!main_.match().isPuzzleGameMatch());
    return true;
}

}  // namespace orvane::app
