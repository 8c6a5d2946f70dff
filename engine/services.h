// The two services the engine takes from outside: a millisecond clock and a uniform random
// number in [0, 1). Both are injected so that tests and benchmarks can fix them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace orvane {

using Clock = std::function<double()>;   // wall clock in milliseconds
using Random = std::function<double()>;  // uniform in [0, 1)

// A small seeded generator (splitmix64) for reproducible runs.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state(seed) {}
    double operator()() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    uint64_t state;
};

inline double steadyMillis() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace orvane
