// orvane-cli --review: a PGN file's game reviewed, printed as annotated PGN with a summary line
// per side; the progress goes to standard error.
#pragma once

#include <atomic>
#include <string>

#include "review.h"

namespace orvane {

// The exit status: 0 when the review is printed, 1 when the file does not read as a game or
// the review was stopped.
int reviewFile(const std::string& path, const ReviewSettings& settings, const std::atomic<bool>& stop);

}  // namespace orvane
