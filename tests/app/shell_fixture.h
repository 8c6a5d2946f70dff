// A shell on the headless platform: the root object with its services, each noting its calls in
// the record, driven by the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_menu_loader.h"
#include "headless_kinds.h"
#include "headless_platform.h"
#include "recording_services.h"

namespace orvane::app {

class ShellFixture : public ::testing::Test {
protected:
    explicit ShellFixture(platform::Size screen = {1280, 720},
                          ShellServicesFactory services = makeShellServices)
        : p(screen, 7) {
        registerKinds(p);
        loader = std::make_unique<GameMenuLoader>(
            p, [this, services](Main& main) { return recordCalls(services(main), record_); });
    }
    ~ShellFixture() override { loader.reset(); }

    Main& m() { return *loader->gioco; }
    GAME& game() { return *m().Game(); }
    const ServiceRecord& record() { return *record_; }

    // Runs 20 ms steps until the condition holds; false when it did not within the time.
    template <class F>
    bool runUntil(F condition, double maxMs = 10000) {
        for (double t = 0; t <= maxMs; t += 20) {
            if (condition()) return true;
            p.advance(20);
        }
        return condition();
    }
    void startUp() {
        ASSERT_TRUE(runUntil([&] { return m().Act; }));
    }
    // Start-up, then the new game panel's start button, as the user would.
    void startGame() {
        startUp();
        tapStart();
    }
    // The same with the second person chosen as the opponent.
    void twoPersonGame() {
        startUp();
        m().chooseOpponent(Opponent::Human);
        tapStart();
    }
    void tapStart() {
        p.tapOn(*m().newGameMc->part("startBtn"));
        p.advance(1500);
        ASSERT_TRUE(m().boardInputEnabled());
    }
    // A move by two taps, which the game has taken within 200 ms.
    void play(const std::string& from, const std::string& to) {
        const int before = game().currentMove;
        tapSquare(from);
        tapSquare(to);
        ASSERT_TRUE(runUntil([&] { return game().currentMove > before; }, 200)) << from << to;
    }
    // Replaces the current position and redraws it.
    void setPosition(const std::string& fen) {
        ASSERT_TRUE(game().processString("setpos " + fen));
        m().displayAllPosition();
    }

    platform::Point squarePoint(const std::string& sq) {
        int column = sq[0] - 'a';
        int row = 8 - (sq[1] - '0');
        if (m().boardTurned()) {
            column = 7 - column;
            row = 7 - row;
        }
        return m().guiContainer->localToGlobal(
            {Main::boardLeft + Main::cell * column + 22.5, Main::boardTop + Main::cell * row + 22.5});
    }
    void tapSquare(const std::string& sq) { p.tap(squarePoint(sq)); }
    void tapBoardUnits(platform::Point local) { p.tap(m().guiContainer->localToGlobal(local)); }

    std::vector<std::string> rows() {
        std::vector<std::string> r;
        for (int i = 0; i < m().list->rowCount(); i++) r.push_back(m().list->row(i));
        return r;
    }
    std::string lastRow() { return m().list->row(m().list->rowCount() - 1); }

    // The board graphics of a kind, as (x, y) in board-layer units.
    std::vector<platform::Point> placesOf(const std::vector<platform::GraphicPtr>& graphics,
                                          const std::string& kind) {
        std::vector<platform::Point> out;
        for (const auto& g : graphics)
            if (g->kind() == kind) out.push_back({g->x(), g->y()});
        return out;
    }

    std::shared_ptr<ServiceRecord> record_ = std::make_shared<ServiceRecord>();
    platform::headless::HeadlessPlatform p;
    std::unique_ptr<GameMenuLoader> loader;
};

}  // namespace orvane::app
