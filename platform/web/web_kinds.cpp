#include "web_kinds.h"

#include "kinds.h"

namespace orvane::app {

void registerKinds(platform::web::WebPlatform& platform) {
    for (const KindInfo& k : kindTable()) {
        platform::web::KindShape shape{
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
