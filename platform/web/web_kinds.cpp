/*
 * Registers each entry of the kind table by name and shape.
 */
#include "web_kinds.h"

#include "kinds.h"

namespace orvane::app {

void registerKinds(platform::web::WebPlatform& platform) {
    for (const KindInfo& k : kindTable()) platform.registerKind(k.name, k.shape());
}

}  // namespace orvane::app
