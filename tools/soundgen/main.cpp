// orvane-soundgen: synthesises the app's sounds and writes them as 16-bit mono WAV files
// (ChessIntro.wav, win.wav, loose.wav, and the short move.wav, capture.wav and check.wav) into
// the folder given; an MP3 encoder turns them into the files of data/audio (see the
// orvane_sounds target).
//
// Every note is a sum of a few harmonics under an attack/decay envelope, optionally struck with
// a short burst of noise (a knock rather than a tone); the output is the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

struct Note {
    double start;      // seconds
    double length;     // seconds
    double pitch;      // semitones from A4 (440 Hz)
    double glide;      // semitones over the note's length
    double loudness;   // 0..1
    double bright;     // weight of the upper harmonics, 0..1
    double knock = 0;  // weight of the noise burst at the start, 0..1
};

double frequency(double semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

std::vector<double> render(const std::vector<Note>& notes) {
    double end = 0;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    std::vector<double> out(static_cast<size_t>((end + 0.05) * rate), 0.0);
    for (const Note& n : notes) {
        const auto first = static_cast<size_t>(n.start * rate);
        const auto count = static_cast<size_t>(n.length * rate);
        double phase = 0;
        std::uint32_t noise = 12345;  // a fixed linear congruential sequence: the same every run
        for (size_t i = 0; i < count && first + i < out.size(); i++) {
            const double t = static_cast<double>(i) / rate;
            const double f = frequency(n.pitch + n.glide * t / n.length);
            phase += 2 * pi * f / rate;
            // 10 ms attack, exponential decay, 30 ms release at the end.
            const double attack = std::min(1.0, t / 0.01);
            const double release = std::min(1.0, (n.length - t) / 0.03);
            const double env = attack * release * std::exp(-2.2 * t / n.length);
            const double wave = std::sin(phase) + n.bright * 0.5 * std::sin(2 * phase) +
                                n.bright * 0.25 * std::sin(3 * phase) + n.bright * 0.12 * std::sin(4 * phase);
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / (1u << 24) * 2 - 1) * std::exp(-t / 0.004);
            out[first + i] += n.loudness * (env * wave + n.knock * hiss);
        }
    }
    double peak = 0;
    for (const double v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (double& v : out) v *= 0.8 / peak;
    return out;
}

void put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
    put16(f, static_cast<std::uint16_t>(v & 0xffff));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool writeWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (const double v : samples) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
        put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return static_cast<bool>(f);
}

// C major climbing over an octave and a half, the last note held.
std::vector<Note> intro() {
    std::vector<Note> n;
    const double steps[] = {-9, -5, -2, 3, 7, 10, 15};
    for (int i = 0; i < 7; i++) n.push_back({0.11 * i, i == 6 ? 1.2 : 0.35, steps[i], 0, 0.7, 0.5});
    n.push_back({0.66, 1.2, -9, 0, 0.35, 0.2});
    return n;
}

// A quick fanfare on G major, ending on a bright chord.
std::vector<Note> win() {
    std::vector<Note> n;
    const double steps[] = {-2, 2, 5, 10};
    for (int i = 0; i < 4; i++) n.push_back({0.09 * i, 0.25, steps[i], 0, 0.7, 0.9});
    for (const double p : {10.0, 14.0, 17.0, 22.0}) n.push_back({0.4, 1.0, p, 0, 0.45, 0.9});
    return n;
}

// Four notes falling on C minor, each sagging a little, the last one sinking away.
std::vector<Note> loose() {
    std::vector<Note> n;
    const double steps[] = {-2, -4, -6, -9};
    for (int i = 0; i < 4; i++)
        n.push_back({0.32 * i, i == 3 ? 1.4 : 0.4, steps[i], i == 3 ? -3.0 : -0.4, 0.7, 0.3});
    return n;
}

// A piece set down: one low, short knock.
std::vector<Note> move() { return {{0, 0.09, -19, -2, 0.8, 0.3, 0.6}}; }

// A piece taken: two knocks close together, the second higher and harder.
std::vector<Note> capture() {
    return {{0, 0.07, -19, -2, 0.6, 0.3, 0.6}, {0.06, 0.11, -14, -3, 0.9, 0.5, 0.9}};
}

// Check: a short bright call of two rising notes, no knock.
std::vector<Note> check() { return {{0, 0.12, 3, 0, 0.6, 0.8}, {0.1, 0.22, 10, 0, 0.7, 0.8}}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-soundgen <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, std::vector<Note>> sounds[] = {
        {"ChessIntro.wav", intro()}, {"win.wav", win()},         {"loose.wav", loose()},
        {"move.wav", move()},        {"capture.wav", capture()}, {"check.wav", check()}};
    for (const auto& [name, notes] : sounds) {
        const std::string path = dir + "/" + name;
        if (!writeWav(path, render(notes))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
