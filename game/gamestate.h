// The game state codes with their messages and the result marks of the move-list text.
#pragma once

#include <string>

namespace orvane {

class GAMESTATE {
public:
    static constexpr int ALIVE = 0;
    static constexpr int WHITE_MATE = 1;
    static constexpr int BLACK_MATE = 2;
    static constexpr int WHITE_STALEMATE = 3;  // white to move, stalemated
    static constexpr int BLACK_STALEMATE = 4;  // black to move, stalemated
    static constexpr int DRAW_REP = 5;
    static constexpr int DRAW_50 = 6;
    static constexpr int DRAW_NO_MATE = 7;
    static constexpr int DRAW_AGREE = 8;
    static constexpr int RESIGN_WHITE = 9;
    static constexpr int RESIGN_BLACK = 10;

    // The message shown for a state; the empty text while the game is in progress.
    static std::string message(int state) {
        switch (state) {
            case WHITE_MATE:
                return "Game over, white mates!";
            case BLACK_MATE:
                return "Game over, black mates!";
            case WHITE_STALEMATE:
            case BLACK_STALEMATE:
                return "Game over, draw by stalemate!";
            case DRAW_REP:
                return "Game over, draw by repetition!";
            case DRAW_50:
                return "Game over, draw by 50 move rule!";
            case DRAW_NO_MATE:
                return "Game over, draw by impossibility of mate!";
            case DRAW_AGREE:
                return "Game over, draw by agreement!";
            case RESIGN_WHITE:
                return "Game over, white resigns!";
            case RESIGN_BLACK:
                return "Game over, black resigns!";
            default:
                return "";
        }
    }

    // Who won and why, or why it is drawn, in full (the screen reader says it at the end); the
    // empty text while the game is in progress.
    static std::string reason(int state) {
        switch (state) {
            case WHITE_MATE:
                return "White wins: checkmate";
            case BLACK_MATE:
                return "Black wins: checkmate";
            case WHITE_STALEMATE:
            case BLACK_STALEMATE:
                return "Draw: stalemate";
            case DRAW_REP:
                return "Draw: threefold repetition";
            case DRAW_50:
                return "Draw: fifty-move rule";
            case DRAW_NO_MATE:
                return "Draw: insufficient material";
            case DRAW_AGREE:
                return "Draw: agreed";
            case RESIGN_WHITE:
                return "Black wins: white resigns";
            case RESIGN_BLACK:
                return "White wins: black resigns";
            default:
                return "";
        }
    }

    // The same, short enough for a row of the move list beside the board; the result mark
    // below it says who won. The empty text while the game is in progress.
    static std::string listReason(int state) {
        switch (state) {
            case WHITE_MATE:
            case BLACK_MATE:
                return "Checkmate";
            case WHITE_STALEMATE:
            case BLACK_STALEMATE:
                return "Stalemate";
            case DRAW_REP:
                return "Repetition";
            case DRAW_50:
                return "50-move rule";
            case DRAW_NO_MATE:
                return "Dead position";
            case DRAW_AGREE:
                return "Draw agreed";
            case RESIGN_WHITE:
                return "White resigns";
            case RESIGN_BLACK:
                return "Black resigns";
            default:
                return "";
        }
    }

    // The result mark of the move-list text; "*" while the game is unfinished.
    static std::string result(int state) {
        switch (state) {
            case WHITE_MATE:
            case RESIGN_BLACK:
                return "1-0";
            case BLACK_MATE:
            case RESIGN_WHITE:
                return "0-1";
            case WHITE_STALEMATE:
            case BLACK_STALEMATE:
            case DRAW_REP:
            case DRAW_50:
            case DRAW_NO_MATE:
            case DRAW_AGREE:
                return "1/2-1/2";
            default:
                return "*";
        }
    }
};

}  // namespace orvane
