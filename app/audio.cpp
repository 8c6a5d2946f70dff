#include "audio.h"

namespace orvane::app {

AUDIO::AUDIO(platform::Platform& platform)
    : introSound(platform.loadSound(introFile)),
      winSound(platform.loadSound(winFile)),
      looseSound(platform.loadSound(looseFile)) {}

void AUDIO::playSound(const std::string& key) {
    platform::Sound* sound = nullptr;
    if (key == "INTRO") {
        sound = introSound.get();
    } else if (key == "WIN") {
        sound = winSound.get();
    } else if (key == "LOOSE") {
        sound = looseSound.get();
    }
    if (sound) sound->play();
}

}  // namespace orvane::app
