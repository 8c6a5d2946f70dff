// Plays a set of games in the shell on the headless platform, by taps as a user would, and
// copies each with "Copy game". Prints a JSON list of the copied PGN texts beside what the shell's
// own game holds (its start position, its moves in coordinate form, its result), for a standard
// PGN reader to compare (tests/tools/pgn_readback/copy_readback.mjs).
//
//   orvane-copy-games > games.json
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game_menu_loader.h"
#include "headless_kinds.h"
#include "headless_platform.h"

namespace {

using namespace orvane;
using namespace orvane::app;

struct GameScript {
    const char* name;
    bool twoPeople;
    bool userBlack;
    const char* start;  // pasted before the moves; "" for the start position
    // Coordinate moves by the user (against the computer each is answered before the next) or by
    // both people, and "resign" for the resign button.
    std::vector<std::string> input;
};

const std::vector<GameScript>& scripts() {
    static const std::vector<GameScript> s = {
        {"castling on both sides",
         true,
         false,
         "",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "d7d6", "e1g1", "c8g4", "d2d3", "d8d7", "b1c3", "e8c8"}},
        {"en passant",
         true,
         false,
         "",
         {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6", "g2g4", "h7h5", "g4h5"}},
        {"promotions from a set position: capture with check, rook, knight, queen, bishop",
         true,
         false,
         "r3k3/1P4P1/8/8/8/8/1p4p1/4K3 w - - 0 1",
         {"b7a8r", "e8e7", "g7g8n", "e7d6", "a8a7", "b2b1q", "e1e2", "g2g1b"}},
        {"mate", true, false, "", {"f2f3", "e7e5", "g2g4", "d8h4"}},
        {"set position, black first, ending in stalemate",
         true,
         false,
         "7k/8/5Q2/8/8/8/8/K7 b - - 12 60",
         {"h8g8", "a1b2", "g8h7", "f6f7", "h7h8", "b2c3"}},
        {"against the computer, resigned", false, false, "", {"d2d4", "c2c4", "resign"}},
        {"against the computer as black", false, true, "", {"e7e5", "g8f6"}},
        {"against the computer from a set position",
         false,
         false,
         "4k3/8/8/8/8/8/4P3/R3K2R w KQ - 0 1",
         {"e1g1", "e2e4"}},
    };
    return s;
}

class Shell {
public:
    Shell() : p_({1280, 720}, 7) {
        registerKinds(p_);
        loader_ = std::make_unique<GameMenuLoader>(p_);
    }
    Main& m() { return *loader_->gioco; }
    GAME& game() { return *m().Game(); }

    template <class F>
    bool runUntil(F condition, double maxMs) {
        for (double t = 0; t <= maxMs; t += 20) {
            if (condition()) return true;
            p_.advance(20);
        }
        return condition();
    }

    // Plays the script and copies the game; "" after printing what went wrong.
    std::string play(const GameScript& s) {
        if (!runUntil([&] { return m().Act; }, 20000)) return fail("the app did not start");
        p_.advance(1000);
        m().chooseOpponent(s.twoPeople ? Opponent::Human : Opponent::Computer);
        p_.tapOn(*m().newGameMc->part(s.userBlack ? "blackSideBtn" : "whiteSideBtn"));
        p_.tapOn(*m().newGameMc->part("startBtn"));
        p_.advance(1500);
        if (*s.start) {
            p_.memoryClipboard().put(s.start);
            tapOption(m().options().button("paste_BTN"), true);
            if (m().reg()->TextIO.toFEN(game().pos) != s.start)
                return fail("the start position was not pasted");
        }
        if (!s.twoPeople && !userToMove()) return fail("the computer did not answer");
        for (const std::string& step : s.input) {
            if (step == "resign") {
                tapOption(m().options().button("resign_BTN"), true);
                continue;
            }
            const int before = game().currentMove;
            tapSquare(step.substr(0, 2));
            tapSquare(step.substr(2, 2));
            if (step.size() == 5) {
                // The choice stands on the target's file, queen first, towards the middle.
                const int i = static_cast<int>(std::string("qrbn").find(step[4]));
                const int rank = step[3] - '0';
                tapSquare(std::string{step[2], static_cast<char>('0' + rank + (rank == 8 ? -i : i))});
            }
            if (!runUntil([&] { return game().currentMove > before; }, 200)) return fail("the move " + step);
            if (!s.twoPeople && game().getGameState() == GAMESTATE::ALIVE && !userToMove())
                return fail("the computer did not answer " + step);
        }
        // A game that ended opens the menu, which the user closes to reach the options.
        p_.advance(3000);
        if (m().services().menu->isOpen()) {
            p_.tapOn(*m().newGameMc->part("closeBtn"));
            p_.advance(1000);
        }
        p_.memoryClipboard().clear();
        tapOption(m().options().button("copy_BTN"), false);
        return p_.memoryClipboard().text().value_or("");
    }

    std::vector<std::string> moves() {
        std::vector<std::string> out;
        for (int i = 0; i < game().currentMove; i++)
            out.push_back(TEXTIO::moveToUCIString(game().moveList[i]));
        return out;
    }
    std::string startFEN() {
        POSITION start = game().pos;
        for (int i = game().currentMove - 1; i >= 0; i--)
            start.unMakeMove(game().moveList[i], game().uiInfoList[i]);
        return m().reg()->TextIO.toFEN(start);
    }
    std::string result() { return GAMESTATE::result(game().getGameState()); }

private:
    std::string fail(const std::string& what) {
        std::fprintf(stderr, "orvane-copy-games: %s\n", what.c_str());
        return "";
    }
    bool userToMove() {
        return runUntil(
            [&] {
                const PLAYER* p = game().pos.whiteMove ? game().whitePlayer.get() : game().blackPlayer.get();
                const int n = m().list->rowCount();
                return p->isHumanPlayer() && m().boardInputEnabled() && n > 0 &&
                       m().list->row(n - 1) != "Thinking...";
            },
            20000);
    }
    // The options unfolded, the button tapped (twice where it asks first), the answers let in.
    void tapOption(const platform::GraphicPtr& button, bool confirm) {
        p_.tapOn(*m().options().optionsButton());
        p_.advance(800);
        p_.tapOn(*button);
        if (confirm && button->text() == "Sure?") p_.tapOn(*button);
        p_.advance(20);
        p_.advance(7000);  // the banner goes
    }
    void tapSquare(const std::string& sq) {
        int column = sq[0] - 'a';
        int row = 8 - (sq[1] - '0');
        if (m().match().reverse()) {
            column = 7 - column;
            row = 7 - row;
        }
        p_.tap(m().guiContainer->localToGlobal(
            {Main::boardLeft + Main::cell * column + 22.5, Main::boardTop + Main::cell * row + 22.5}));
    }

    platform::headless::HeadlessPlatform p_;
    std::unique_ptr<GameMenuLoader> loader_;
};

std::string json(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

int main() {
    std::string out = "[\n";
    bool first = true;
    for (const GameScript& s : scripts()) {
        Shell shell;
        const std::string pgn = shell.play(s);
        if (pgn.empty()) {
            std::fprintf(stderr, "orvane-copy-games: no game copied for \"%s\"\n", s.name);
            return 1;
        }
        std::string moves = "[";
        for (const std::string& m : shell.moves()) moves += (moves.size() > 1 ? ", " : "") + json(m);
        moves += "]";
        out += std::string(first ? "" : ",\n") + "  {\"name\": " + json(s.name) + ", \"pgn\": " + json(pgn) +
               ", \"start\": " + json(shell.startFEN()) + ", \"moves\": " + moves +
               ", \"result\": " + json(shell.result()) + "}";
        first = false;
    }
    std::printf("%s\n]\n", out.c_str());
    return 0;
}
