#include "kinds.h"

#include <array>
#include <utility>

#include "looks.h"

namespace orvane::app {

namespace {

// One list serves both directions of use: makeTable registers each kind named here and pieceKind
// maps keys to the same names, so the two cannot drift apart. The count must match the rows: a
// surplus row fails to compile, while a missing one leaves an empty pair that would become a
// nameless kind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> pieceKinds{{
    {"wk", "whiteKingMc"},
    {"wq", "whiteQueenMc"},
    {"wr", "whiteRookMc"},
    {"wb", "whiteBishopMc"},
    {"wn", "whiteKnightMc"},
    {"wp", "whitePawnMc"},
    {"bk", "blackKingMc"},
    {"bq", "blackQueenMc"},
    {"br", "blackRookMc"},
    {"bb", "blackBishopMc"},
    {"bn", "blackKnightMc"},
    {"bp", "blackPawnMc"},
}};

std::vector<KindInfo> makeTable() {
    const platform::Point centre{0.5, 0.5};
    const platform::Size button{overlayButtonSize, overlayButtonSize};
    const platform::Size square{squareSize, squareSize};
    std::vector<KindInfo> t;

    // Board (board-layer units)
    t.push_back({.name = "whiteSquareMc", .size = square});
    t.push_back({.name = "blackSquareMc", .size = square});
    for (const auto& [key, kind] : pieceKinds)
        t.push_back({.name = std::string(kind), .size = square, .stateLabels = lookNames()});
    // "selected": the piece the user picked; "moved": where the move just shown went.
    t.push_back({.name = "cursorDisplayer", .size = square, .stateLabels = {"selected", "moved"}});
    t.push_back({.name = "effectedMc", .size = square});
    t.push_back({.name = "promotionMc", .size = square});
    // The two plates of the draw claim naming a move: "Play <SAN>" and "Claim draw".
    t.push_back({.name = "claimChoiceMc", .size = {150, 44}});
    t.push_back({.name = "lastMoveMc", .size = square});
    t.push_back({.name = "checkMc", .size = square});
    t.push_back({.name = "coordMc", .size = {12, 14}});
    t.push_back({.name = "boardOrderDisplayer", .size = {80, 36}, .stateLabels = {"", ""}});
    t.push_back({.name = "moreGamesMc", .size = {110, 40}, .text = "More games"});
    t.push_back({.name = "autoButton", .size = {40, 30}, .stateLabels = {"", ""}});
    t.push_back(
        {.name = "BG",
         .size = {660, 580},
         .parts = {{"boardFrame", "", {boardFrameLeft, boardFrameLeft}, {boardFrameSide, boardFrameSide}},
                   {"tacquino_right", "", {400, 100}, {240, 170}},
                   {"tacquino_down", "", {40, 440}, {240, 120}}}});
    t.push_back({.name = "PanelText", .size = {100, 24}});

    // Screen overlay (screen units)
    t.push_back({.name = "loadingMc", .size = {120, 120}, .pivot = centre});
    t.push_back({.name = "reOrient", .size = button, .pivot = centre});
    t.push_back({.name = "MenuBTN", .size = button, .pivot = centre});
    t.push_back({.name = "PieceSwap", .size = button, .pivot = centre, .stateLabels = {"", ""}});
    t.push_back({.name = "GameOptions", .size = button, .pivot = centre});
    t.push_back({.name = "UNDO_BTN", .size = button, .pivot = centre});
    t.push_back({.name = "HELP_BTN", .size = button, .pivot = centre});
    // Resign and draw: a round button with a short caption.
    t.push_back({.name = "ActionButton", .size = button, .pivot = centre});
    t.push_back({.name = "INFO_GAME",
                 .size = {440, 110},
                 .pivot = centre,
                 .parts = {{"infoText", "PanelText", {16, 8}, {372, 44}},
                           {"_close", "BannerButton", {396, 8}, {36, 36}},
                           {"_like", "BannerButton", {100, 58}, {110, 42}},
                           {"_dislike", "BannerButton", {230, 58}, {110, 42}},
                           {"_okBTN", "BannerButton", {165, 58}, {110, 42}}}});
    t.push_back({.name = "BannerButton", .size = {110, 42}});
    t.push_back({.name = "CharactersIcons",
                 .size = {60, 60},
                 .stateLabels = {"Basic", "Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick",
                                 "Flin", "Jeff", fullStrengthCharacter}});
    // Compact, so that it finds room beside or above the board on a small screen.
    t.push_back({.name = "ChessMatchInfo",
                 .size = {210, 76},
                 .pivot = centre,
                 .parts = {{"CharactersIcons", "CharactersIcons", {8, 8}, {60, 60}},
                           {"tempoPlayer", "PanelText", {114, 8}, {90, 28}, "00:00:00"},
                           {"tempoAvversario", "PanelText", {114, 40}, {90, 28}, "00:00:00"}}});
    // Menu layer (menu-layer units). The four panels share one size; the arrows sit beside them.
    const platform::Size panel{menuPanelWidth, menuPanelHeight};
    const platform::Size close{40, 40};
    const platform::Size start{150, 46};
    const platform::Size sideButton{80, 52};
    const platform::Size opponentButton{120, 40};
    t.push_back({.name = "newGameMc",
                 .size = panel,
                 .pivot = centre,
                 .parts = {{"titleText", "PanelText", {50, 8}, {240, 32}, "New game"},
                           {"whiteSideBtn", "", {30, 64}, sideButton},
                           {"blackSideBtn", "", {130, 64}, sideButton},
                           {"randomSideBtn", "", {230, 64}, sideButton},
                           {"sideDisplayer", "", {30, 64}, sideButton},
                           {"computerSideBtn", "", {40, 144}, opponentButton},
                           {"humanSideBtn", "", {180, 144}, opponentButton},
                           {"opponentDisplayer", "", {40, 144}, opponentButton},
                           // the slider, then the buttons below it in reading order
                           {platform::kAddedChildren, "", {0, 0}, {0, 0}},
                           {"soundBtn", "ToggleButton", {10, 264}, {76, 46}, "Sound"},
                           {"startBtn", "", {95, 264}, start},
                           {"quickReplyBtn", "ToggleButton", {256, 264}, {76, 46}, "Quick reply"},
                           {"closeBtn", "", {290, 8}, close}}});
    // An on/off button with a caption: state 1 off, 2 on.
    t.push_back({.name = "ToggleButton", .size = {76, 46}, .stateLabels = {"off", "on"}});
    // The slider lies on the new game panel, centred on it: x = 0 is the middle of the track.
    t.push_back({.name = "sliderMC", .size = {224, 14}, .pivot = centre});
    t.push_back({.name = "sliderMask", .size = {224, 14}, .pivot = {1, 0.5}});
    // The pin is wide enough for its label with the level's Elo beside the number ("cpu:100 Elo
    // 1867"), and at either end of the track it stays on the panel.
    t.push_back({.name = "pinMC",
                 .size = {136, 30},
                 .pivot = centre,
                 .parts = {{"cpuDifficultyTxt", "PanelText", {0, 0}, {136, 30}, "cpu:30"}}});
    t.push_back({.name = "Cards", .size = {160, 190}, .stateLabels = cardCharacters()});
    t.push_back({.name = "CardPlayers",
                 .size = panel,
                 .pivot = centre,
                 .parts = {{"titleText", "PanelText", {50, 8}, {240, 32}, "Opponents"},
                           {"Cards", "Cards", {90, 46}, {160, 190}},
                           {"strengthTxt", "PanelText", {20, 237}, {300, 24}},
                           {"GoLeft", "", {20, 113}, {56, 56}},
                           {"GoRight", "", {264, 113}, {56, 56}},
                           {"Play_Btn", "", {95, 264}, start},
                           {"closeBTN", "", {290, 8}, close}}});
    t.push_back({.name = "AchievementImg", .size = {70, 70}, .stateLabels = {""}});
    t.push_back({.name = "RANK",
                 .size = {136, 150},
                 .parts = {{"img", "AchievementImg", {33, 10}, {70, 70}},
                           {"rankTxt", "PanelText", {4, 92}, {128, 26}, "Your rank"}}});
    t.push_back({.name = "NEXT_RANK",
                 .size = {136, 150},
                 .parts = {{"img", "AchievementImg", {33, 10}, {70, 70}},
                           {"info", "PanelText", {4, 86}, {128, 26}},
                           {"tipo", "PanelText", {4, 114}, {128, 26}}}});
    t.push_back({.name = "LoginButton", .size = {200, 40}, .stateLabels = {"", ""}});
    t.push_back({.name = "AchievementMENU",
                 .size = panel,
                 .pivot = centre,
                 .parts = {{"titleText", "PanelText", {50, 8}, {240, 32}, "Achievements"},
                           {"loginMC", "LoginButton", {70, 46}, {200, 40}},
                           {"RANK", "RANK", {24, 96}, {136, 150}},
                           {"NEXT_RANK", "NEXT_RANK", {180, 96}, {136, 150}},
                           {"startBtn", "", {95, 264}, start},
                           {"closeBtn", "", {290, 8}, close}}});
    t.push_back({.name = "ChessPuzzle",
                 .size = panel,
                 .pivot = centre,
                 .parts = {{"titleText", "PanelText", {50, 8}, {240, 32}, "Puzzle"},
                           {"startBtn", "", {95, 264}, start}}});
    t.push_back({.name = "NavArrow", .size = {44, 72}, .pivot = centre, .stateLabels = {"left", "right"}});
    return t;
}

}  // namespace

const std::vector<KindInfo>& kindTable() {
    // Initialised once, on the first call. makeTable must not call kindTable or findKind, because
    // re-entering this initialisation is undefined behaviour.
    static const std::vector<KindInfo> table = makeTable();
    return table;
}

// An exact, case-sensitive linear search; the first of two equal names would win. The pointer
// leads into the static table, so callers neither free it nor need to copy the entry.
const KindInfo* findKind(std::string_view name) {
    for (const KindInfo& k : kindTable())
        if (k.name == name) return &k;
    return nullptr;
}

// A static of its own, so makeTable can read it while the kind table is still being built.
const std::vector<std::string>& cardCharacters() {
    static const std::vector<std::string> names = {
        "Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick", "Flin", "Jeff", fullStrengthCharacter};
    return names;
}

// "wk" gives "whiteKingMc"; an unknown key, "WK" included, gives an empty string, so callers have
// to check for that.
std::string pieceKind(std::string_view key) {
    for (const auto& [k, kind] : pieceKinds)
        if (k == key) return std::string(kind);
    return "";
}

}  // namespace orvane::app
