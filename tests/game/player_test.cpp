/*
 * Checks that a human player hands out the move waiting in the shared ShellState once and clears
 * it, so that two clones cannot both play it.
 */
#include "player.h"

#include <gtest/gtest.h>

#include "registry.h"

using namespace orvane;

namespace {

TEST(HumanPlayer, TakesThePendingMoveOnce) {
    ShellState shell;
    HUMAN_PLAYER proto(shell);
    std::unique_ptr<PLAYER> a = proto.clone(), b = proto.clone();
    auto reg = makeRegistry(1);
    const POSITION& pos = reg->Position;
    EXPECT_TRUE(a->isHumanPlayer());
    EXPECT_EQ(a->getCommand(pos), "");
    shell.moveTo = "e2e4";
    EXPECT_EQ(b->getCommand(pos), "e2e4");  // whichever clone is asked takes it
    EXPECT_EQ(shell.moveTo, "");
    EXPECT_EQ(a->getCommand(pos), "");
    // The base class works without a shell: it counts as human but has no command to give.
    PLAYER plain;
    EXPECT_TRUE(plain.isHumanPlayer());
    EXPECT_EQ(plain.getCommand(pos), "");
    // A clone is of its original's kind.
    EXPECT_EQ(dynamic_cast<HUMAN_PLAYER*>(plain.clone().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUMAN_PLAYER*>(a.get()), nullptr);
}

}  // namespace
