// AUDIO, the sound player: the intro, the win and the loss sound, loaded once at start-up and
// played by key.
#pragma once

#include <memory>
#include <string>

#include "platform.h"
#include "shell_services.h"

namespace orvane::app {

class AUDIO final : public AudioService {
public:
    // The files, relative to the app's own files.
    static constexpr const char* introFile = "audio/ChessIntro.mp3";
    static constexpr const char* winFile = "audio/win.mp3";
    static constexpr const char* looseFile = "audio/loose.mp3";
    static constexpr const char* moveFile = "audio/move.mp3";
    static constexpr const char* captureFile = "audio/capture.mp3";
    static constexpr const char* checkFile = "audio/check.mp3";

    // Creates the three sounds and starts loading them.
    explicit AUDIO(platform::Platform& platform);

    // "INTRO", "WIN", "LOOSE", "MOVE", "CAPTURE" or "CHECK", once from its start; plays may
    // overlap. Any other key plays nothing.
    void playSound(const std::string& key) override;
    void setSoundOn(bool on) override { soundOn_ = on; }

    std::shared_ptr<platform::Sound> introSound;
    std::shared_ptr<platform::Sound> winSound;
    std::shared_ptr<platform::Sound> looseSound;
    std::shared_ptr<platform::Sound> moveSound;
    std::shared_ptr<platform::Sound> captureSound;
    std::shared_ptr<platform::Sound> checkSound;

private:
    bool soundOn_ = true;
};

}  // namespace orvane::app
