#include "headless_kinds.h"

#include "kinds.h"

namespace orvane::app {

void registerKinds(platform::headless::HeadlessPlatform& platform) {
    for (const KindInfo& k : kindTable()) {
        platform::headless::KindShape shape{
            .size = k.size, .pivot = k.pivot, .stateLabels = k.stateLabels, .text = k.text};
        for (const PartInfo& part : k.parts)
            shape.parts.push_back({.name = part.name,
                                   .kind = part.kind,
                                   .position = part.position,
                                   .size = part.size,
                                   .text = part.text});
        platform.registerKind(k.name, std::move(shape));
    }
}

}  // namespace orvane::app
