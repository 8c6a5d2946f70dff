// The tools' engine caches live in large-page blocks.
#pragma once

#include "block_source.h"
#include "large_blocks.h"

namespace orvane {

inline BlockSource largeBlockSource() { return {platform::reserveLargeBlock, platform::releaseLargeBlock}; }

}  // namespace orvane
