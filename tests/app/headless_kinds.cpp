/*
 * Registers each kind table entry with a headless platform.
 */
#include "headless_kinds.h"

#include "kinds.h"

namespace orvane::app {

// The layout tests call this before building their GameMenuLoader.
void registerKinds(platform::headless::HeadlessPlatform& platform) {
    for (const KindInfo& k : kindTable()) platform.registerKind(k.name, k.shape());
}

}  // namespace orvane::app
