// A shell whose menu and clocks the test reaches directly.
#pragma once

#include "controls.h"
#include "menu.h"
#include "shell_fixture.h"

namespace orvane::app {

struct MenuHandles {
    Menu* menu = nullptr;
    MatchClocks* clocks = nullptr;

    ShellServicesFactory factory() {
        return [this](Main& main) {
            ShellServices s = makeShellServices(main);
            menu = dynamic_cast<Menu*>(s.menu.get());
            clocks = dynamic_cast<MatchClocks*>(s.clocks.get());
            return s;
        };
    }
};

// The search clock of the shell's registry made a count of the running search's nodes, ten to
// the millisecond: a computer player's time is spent in nodes, alike on every machine and at
// once in wall time.
inline void countSearchTimeInNodes(platform::headless::HeadlessThinking& thinking) {
    THINKER& t = thinking.thinker();
    t.setClock([&t] {
        const COMP_PLAYER* c = t.currentPlayer();
        return c && c->currentSearch ? c->currentSearch->nodeCount() / 10.0 : 0.0;
    });
}

// The handles come first, so that they exist when the shell is made.
class MenuFixture : private MenuHandles, public ShellFixture {
protected:
    explicit MenuFixture(platform::Size screen = {1280, 720}) : ShellFixture(screen, factory()) {}

    Menu& menu() { return *MenuHandles::menu; }
    MatchClocks& clocks() { return *MenuHandles::clocks; }
    NewGamePanel& panel() { return menu().newGame(); }
    Navigation& nav() { return menu().navMenu(); }

    std::string clockText(const char* part) { return m()._chessMatchInfo->part(part)->text(); }
    platform::GraphicPtr cardsPart(const std::string& name) { return menu().cardPlayers().mc->part(name); }

    // Start-up with the menu in place over the board.
    void openedMenu() {
        startUp();
        p.advance(1000);
    }
    // Brings the opponent cards into view.
    void toCards() {
        p.tapOn(*nav().right);
        p.advance(1000);
    }
    // The cards panel's play button for the character, as the user reaches it.
    void playCharacter(const std::string& name) {
        toCards();
        for (int i = 0; i < 10 && menu().cardPlayers().currentCard() != name; i++)
            p.tapOn(*cardsPart("GoRight"));
        ASSERT_EQ(menu().cardPlayers().currentCard(), name);
        p.tapOn(*cardsPart("Play_Btn"));
    }
    // The current game plays the move on the board and the computer's reply is shown.
    void userMoveAndReply(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        ASSERT_TRUE(runUntil([&] { return game().currentMove == before + 1; }, 200)) << from << to;
        ASSERT_TRUE(
            runUntil([&] { return game().currentMove == before + 2 && lastRow() == "Your move!"; }, 20000));
    }
};

}  // namespace orvane::app
