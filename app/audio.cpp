/*
 * Picks one of six sounds, requested from the platform at construction, by exact key match.
 */
#include "audio.h"

namespace orvane::app {

AUDIO::AUDIO(platform::Platform& platform)
    : introSound(platform.loadSound(introFile)),
      winSound(platform.loadSound(winFile)),
      looseSound(platform.loadSound(looseFile)),
      moveSound(platform.loadSound(moveFile)),
      captureSound(platform.loadSound(captureFile)),
      checkSound(platform.loadSound(checkFile)) {}

void AUDIO::playSound(const std::string& key) {
    // The flag is read only here, so turning sound off does not stop one already playing.
    if (!soundOn_) return;
    platform::Sound* sound = nullptr;
    if (key == "INTRO") {
        sound = introSound.get();
    } else if (key == "WIN") {
        sound = winSound.get();
    } else if (key == "LOOSE") {
        sound = looseSound.get();
    } else if (key == "MOVE") {
        sound = moveSound.get();
    } else if (key == "CAPTURE") {
        sound = captureSound.get();
    } else if (key == "CHECK") {
        sound = checkSound.get();
    }
    // Still null for an unmatched key such as "win", since case counts, or when the matched member
    // holds no sound.
    if (sound) sound->play();
}

}  // namespace orvane::app
