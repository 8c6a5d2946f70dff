// The small values that pass between the shell's files: the user's side and opponent choices,
// and the names of the delayed calls, by which every file that schedules or cancels one of them
// refers to it.
#pragma once

namespace orvane::app {

// The side choice of the new game panel (Main::playerSide).
enum class Side { White, Black, Random };
// The opponent kind (Main::WhatPlayer).
enum class Opponent { Computer, Human };

// The text a button shows after a first tap, when it acts only on a second one.
inline constexpr const char* confirmTapText = "Sure?";

// Targets of the platform's delayed calls.
namespace call {
inline constexpr const char* init = "init";
inline constexpr const char* ProcessWithDelay = "ProcessWithDelay";
inline constexpr const char* matchWon = "matchWon";
inline constexpr const char* matchLost = "matchLost";
inline constexpr const char* closeGameOptions = "closeGameOptions";
inline constexpr const char* noticeHold = "noticeHold";
inline constexpr const char* setUpTimer = "setUpTimer";
inline constexpr const char* timerPlayerListener = "timerPlayerListener";
inline constexpr const char* timerOpponentListener = "timerOpponentListener";
inline constexpr const char* landscapeView = "landscapeView";
inline constexpr const char* portraitView = "portraitView";
inline constexpr const char* checkPositions = "checkPositions";
}  // namespace call

}  // namespace orvane::app
