// soundbake: synthesises the game's sounds at build time from a text of parameters, so the game
// ships small coded clips and no recordings.
//
//     soundbake SOUNDS.txt OUT.cpp [--listen DIR]
//
// OUT.cpp defines the table of Engine::PackedClip named in SOUNDS.txt's "table" line, the clips
// coded as IMA ADPCM. With --listen, DIR gets each clip as decoded (what the game plays) as a WAV
// file and a PNG: the waveform above, a spectrogram below (0 Hz at the bottom, the clip's Nyquist
// frequency at the top). Exit status 1, with a message naming the file and line, on any failure.
//
// Every number comes from +, -, *, / and exact scalings (no libm transcendental functions), so
// the native program and the same source run under Node write the same bytes.
//
// SOUNDS.txt, one statement a line, '#' starts a comment:
//     table <C++ name of the table>
//     clip <name> [rate=HZ] [peak=0..1] [loop] [drive=GAIN]
//       <wave> key=value ...          a layer of the clip above
// waves: sine, triangle, square, saw, noise. Layer keys (times in seconds, frequencies in Hz):
//     at, len          where the layer starts and how long it sounds
//     f=A[:B]          pitch, sliding exponentially from A to B over len (not for noise)
//     gain             level (default 1)
//     attack, hold     linear rise, then time at full level
//     decay            exponential fall's time constant after the hold (0: no fall)
//     lp|bp|hp=A[:B]   a state-variable filter whose cutoff slides from A to B; q (default 0.707)
//     am=RATE:DEPTH    tremolo; vib=RATE:DEPTH vibrato (depth a fraction of the pitch)
//     seed             the noise's seed
// A clip sums its layers, drops the direct-current part, saturates softly (drive) and is scaled
// to its peak; a looped clip's end is cross-faded into its start, so it repeats without a click.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/ImaAdpcm.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// --- Deterministic arithmetic ------------------------------------------------------------------

constexpr double PI = 3.14159265358979323846;
constexpr double LN2 = 0.69314718055994530942;

double Sin(double x) {
    const double k = std::floor(x / (2 * PI) + 0.5);
    double r = x - k * 2 * PI;  // -pi..pi
    if (r > PI / 2) r = PI - r;
    if (r < -PI / 2) r = -PI - r;
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double Cos(double x) { return Sin(x + PI / 2); }

double Exp(double x) {
    const double k = std::floor(x / LN2 + 0.5);
    const double r = x - k * LN2;
    double term = 1, sum = 1;
    for (int n = 1; n <= 16; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

double Log(double x) {
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // 0.5..1
    if (m < 0.70710678118654752440) {
        m *= 2;
        --exponent;
    }
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double term = s, sum = 0;
    for (int n = 0; n < 24; ++n) {
        sum += term / (2 * n + 1);
        term *= s2;
    }
    return 2 * sum + exponent * LN2;
}

// --- The text ------------------------------------------------------------------------------------

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Filter { None, Low, Band, High };

struct Layer {
    Wave wave = Wave::Sine;
    double at = 0, len = 0.1;
    double f0 = 440, f1 = 440;
    double gain = 1, attack = 0.002, hold = 0, decay = 0;
    Filter filter = Filter::None;
    double c0 = 1000, c1 = 1000, q = 0.707;
    double amRate = 0, amDepth = 0, vibRate = 0, vibDepth = 0;
    uint32_t seed = 1;
};

struct Clip {
    std::string name;
    int rate = 16000;
    double peak = 0.8, drive = 1.5;
    bool loop = false;
    std::vector<Layer> layers;
    int line = 0;
};

struct Sounds {
    std::string table;
    std::vector<Clip> clips;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "soundbake: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

bool Number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// "A" or "A:B" into a, b (b = a when absent).
bool Pair(const std::string& text, double& a, double& b) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return Number(text, a) && Number(text, b);
    return Number(text.substr(0, colon), a) && Number(text.substr(colon + 1), b);
}

Sounds Parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, "cannot be read");
    Sounds sounds;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber);
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        std::string head;
        if (!(words >> head)) continue;
        std::vector<std::pair<std::string, std::string>> keys;
        std::vector<std::string> flags;
        std::string name;
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            if (equals == std::string::npos) flags.push_back(word);
            else keys.emplace_back(word.substr(0, equals), word.substr(equals + 1));
        }
        auto number = [&](const std::string& key, const std::string& value, double low, double high) {
            double x = 0;
            if (!Number(value, x) || x < low || x > high)
                Fail(where, key + "=" + value + " is not a number from " + std::to_string(low) + " to " + std::to_string(high));
            return x;
        };
        if (head == "table") {
            if (flags.size() != 1 || !keys.empty()) Fail(where, "table takes one name");
            sounds.table = flags[0];
        } else if (head == "clip") {
            if (flags.empty()) Fail(where, "clip needs a name");
            Clip clip;
            clip.name = flags[0];
            clip.line = lineNumber;
            for (size_t i = 1; i < flags.size(); ++i) {
                if (flags[i] != "loop") Fail(where, "unknown word " + flags[i]);
                clip.loop = true;
            }
            for (const auto& [key, value] : keys) {
                if (key == "rate") clip.rate = int(number(key, value, 8000, 48000));
                else if (key == "peak") clip.peak = number(key, value, 0.01, 1);
                else if (key == "drive") clip.drive = number(key, value, 0.1, 10);
                else Fail(where, "unknown clip key " + key);
            }
            for (const Clip& other : sounds.clips)
                if (other.name == clip.name) Fail(where, "clip " + clip.name + " is defined twice");
            sounds.clips.push_back(clip);
        } else {
            static const std::map<std::string, Wave> WAVES = {
                {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
            const auto wave = WAVES.find(head);
            if (wave == WAVES.end()) Fail(where, "unknown statement " + head);
            if (sounds.clips.empty()) Fail(where, "a layer needs a clip above it");
            if (!flags.empty()) Fail(where, "unknown word " + flags[0]);
            Layer layer;
            layer.wave = wave->second;
            layer.seed = uint32_t(lineNumber * 2654435761u) | 1;
            // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
            for (const auto& entry : keys) {
                const std::string& key = entry.first;
                const std::string& value = entry.second;
                double a = 0, b = 0;
                const bool pair = Pair(value, a, b);
                auto needPair = [&](double low, double high) {
                    if (!pair || a < low || a > high || b < low || b > high)
                        Fail(where, key + "=" + value + " is not A or A:B from " + std::to_string(low) + " to " + std::to_string(high));
                };
                if (key == "at") layer.at = number(key, value, 0, 10);
                else if (key == "len") layer.len = number(key, value, 0.001, 10);
                else if (key == "f") needPair(10, 20000), layer.f0 = a, layer.f1 = b;
                else if (key == "gain") layer.gain = number(key, value, 0, 10);
                else if (key == "attack") layer.attack = number(key, value, 0, 10);
                else if (key == "hold") layer.hold = number(key, value, 0, 10);
                else if (key == "decay") layer.decay = number(key, value, 0, 10);
                else if (key == "lp" || key == "bp" || key == "hp") {
                    needPair(10, 20000);
                    layer.filter = key == "lp" ? Filter::Low : key == "bp" ? Filter::Band : Filter::High;
                    layer.c0 = a, layer.c1 = b;
                } else if (key == "q") layer.q = number(key, value, 0.1, 30);
                else if (key == "am") needPair(0, 1000), layer.amRate = a, layer.amDepth = b;
                else if (key == "vib") needPair(0, 1000), layer.vibRate = a, layer.vibDepth = b;
                else if (key == "seed") layer.seed = uint32_t(number(key, value, 1, 4294967295.0));
                else Fail(where, "unknown layer key " + key);
            }
            if (layer.amDepth > 1) Fail(where, "am depth is at most 1");
            if (layer.vibDepth > 0.5) Fail(where, "vib depth is at most 0.5");
            sounds.clips.back().layers.push_back(layer);
        }
    }
    if (sounds.table.empty()) Fail(path, "no table line names the table");
    if (sounds.clips.empty()) Fail(path, "no clips");
    for (const Clip& clip : sounds.clips)
        if (clip.layers.empty()) Fail(path + ":" + std::to_string(clip.line), "clip " + clip.name + " has no layers");
    return sounds;
}

// --- Synthesis -----------------------------------------------------------------------------------

// One layer added into out (at the clip's rate).
void Render(const Layer& layer, int rate, std::vector<double>& out) {
    const size_t start = size_t(std::floor(layer.at * rate + 0.5));
    const size_t count = size_t(std::floor(layer.len * rate + 0.5));
    if (out.size() < start + count) out.resize(start + count, 0.0);
    const double pitchStep = Exp(Log(layer.f1 / layer.f0) / double(count));
    const double cutoffStep = Exp(Log(layer.c1 / layer.c0) / double(count));
    const double decayStep = layer.decay > 0 ? Exp(-1.0 / (layer.decay * rate)) : 1.0;
    const size_t releaseCount = size_t(0.004 * rate);
    double frequency = layer.f0, cutoff = layer.c0, phase = 0, decayed = 1;
    double ic1 = 0, ic2 = 0;
    uint32_t noise = layer.seed;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double vibrato = 1;
        if (layer.vibDepth > 0) vibrato += layer.vibDepth * Sin(2 * PI * layer.vibRate * t);
        double x = 0;
        switch (layer.wave) {
            case Wave::Sine: x = Sin(2 * PI * phase); break;
            case Wave::Triangle: x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
            case Wave::Square: x = phase < 0.5 ? 1 : -1; break;
            case Wave::Saw: x = 2 * phase - 1; break;
            case Wave::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                x = double(noise) / 2147483648.0 - 1;
                break;
        }
        phase += frequency * vibrato / rate;
        phase -= std::floor(phase);
        frequency *= pitchStep;

        if (layer.filter != Filter::None) {
            // Trapezoidal state-variable filter: stable at every cutoff below the Nyquist frequency.
            const double limited = cutoff < 0.45 * rate ? cutoff : 0.45 * rate;
            const double angle = PI * limited / rate;
            const double g = Sin(angle) / Cos(angle), k = 1 / layer.q;
            const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
            const double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2 * v1 - ic1;
            ic2 = 2 * v2 - ic2;
            x = layer.filter == Filter::Low ? v2 : layer.filter == Filter::Band ? v1 * k : x - k * v1 - v2;
            cutoff *= cutoffStep;
        }

        double envelope = 1;
        if (t < layer.attack) envelope = t / layer.attack;
        else if (t >= layer.attack + layer.hold) {
            envelope = decayed;
            decayed *= decayStep;
        }
        // A few milliseconds' fade at the end: a layer never stops on a step.
        if (count - i <= releaseCount) envelope *= double(count - i) / double(releaseCount + 1);
        if (layer.amDepth > 0) envelope *= 1 - layer.amDepth * 0.5 * (1 - Cos(2 * PI * layer.amRate * t));
        out[start + i] += layer.gain * envelope * x;
    }
}

std::vector<int16_t> Synthesise(const Clip& clip) {
    std::vector<double> mix;
    for (const Layer& layer : clip.layers) Render(layer, clip.rate, mix);
    // Drop the direct-current part (a one-pole high-pass near 20 Hz).
    const double pole = 1 - 2 * PI * 20 / clip.rate;
    double lastIn = 0, lastOut = 0;
    for (double& x : mix) {
        const double y = x - lastIn + pole * lastOut;
        lastIn = x;
        lastOut = y;
        x = y;
    }
    // Soft saturation: round peaks, no hard edges (a rational fit of tanh, exact to 2 %).
    for (double& x : mix) {
        double y = x * clip.drive;
        if (y > 3) y = 3;
        if (y < -3) y = -3;
        x = y * (27 + y * y) / (27 + 9 * y * y);
    }
    if (clip.loop) {
        // The last 30 ms fade into the first, and are cut: the end then runs on into the start.
        const size_t fade = size_t(0.03 * clip.rate);
        if (mix.size() > 2 * fade) {
            const size_t body = mix.size() - fade;
            for (size_t i = 0; i < fade; ++i) {
                const double w = double(i) / double(fade);
                mix[i] = mix[i] * w + mix[body + i] * (1 - w);
            }
            mix.resize(body);
        }
    }
    double peak = 0;
    for (double x : mix) peak = std::fabs(x) > peak ? std::fabs(x) : peak;
    const double scale = peak > 0 ? clip.peak * 32767 / peak : 0;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) samples[i] = int16_t(std::floor(mix[i] * scale + 0.5));
    return samples;
}

std::vector<uint8_t> Encode(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> codes((samples.size() + 1) / 2, 0);
    Engine::ImaAdpcm::State state;
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t code = Engine::ImaAdpcm::Encode(state, samples[i]);
        codes[i / 2] |= (i & 1) ? uint8_t(code << 4) : code;
    }
    return codes;
}

// --- Output --------------------------------------------------------------------------------------

void WriteSource(const std::string& path, const std::string& soundsPath, const Sounds& sounds,
                 const std::vector<std::vector<uint8_t>>& codes, const std::vector<size_t>& counts) {
    std::ostringstream out;
    out << "// Written by soundbake from " << soundsPath.substr(soundsPath.find_last_of('/') + 1) << ": do not edit.\n"
        << "#include <cstdint>\n\n#include \"engine/audio/ClipBank.h\"\n\nnamespace {\n";
    for (size_t c = 0; c < sounds.clips.size(); ++c) {
        out << "const uint8_t CLIP_" << c << "[] = {";
        for (size_t i = 0; i < codes[c].size(); ++i) out << (i % 32 == 0 ? "\n" : "") << int(codes[c][i]) << ',';
        out << "\n};\n";
    }
    out << "}  // namespace\n\nextern const Engine::PackedClip " << sounds.table << "[] = {\n";
    for (size_t c = 0; c < sounds.clips.size(); ++c)
        out << "    {\"" << sounds.clips[c].name << "\", " << sounds.clips[c].rate << ", " << counts[c] << ", CLIP_" << c << "},\n";
    out << "};\nextern const uint32_t " << sounds.table << "_COUNT = " << sounds.clips.size() << ";\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    if (!file.flush()) Fail(path, "cannot be written");
}

void Put16(std::ofstream& f, int v) { f.put(char(v & 255)), f.put(char((v >> 8) & 255)); }
void Put32(std::ofstream& f, uint32_t v) { Put16(f, int(v & 0xffff)), Put16(f, int(v >> 16)); }

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    std::ofstream f(path, std::ios::binary);
    const uint32_t bytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4), Put32(f, 36 + bytes), f.write("WAVEfmt ", 8), Put32(f, 16), Put16(f, 1), Put16(f, 1);
    Put32(f, uint32_t(rate)), Put32(f, uint32_t(rate * 2)), Put16(f, 2), Put16(f, 16), f.write("data", 4), Put32(f, bytes);
    for (int16_t s : samples) Put16(f, s);
    if (!f.flush()) Fail(path, "cannot be written");
}

// Waveform (top 120 rows) and a spectrogram of 128 bands (bottom 256 rows, 60 dB of range
// below the loudest band, dark to bright), a column per 2.5 ms.
void WritePicture(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    const int hop = rate / 400, window = 256, bands = 128;
    const int width = int(samples.size() / size_t(hop)) + 1, waveRows = 120, height = waveRows + 2 * bands;
    std::vector<uint8_t> pixels(size_t(width) * height * 3, 16);
    std::vector<double> levels(size_t(width) * bands, 0.0);
    double loudest = 1;
    for (int x = 0; x < width; ++x) {
        int low = 0, high = 0;
        for (int i = x * hop; i < (x + 1) * hop && i < int(samples.size()); ++i)
            low = std::min(low, int(samples[i])), high = std::max(high, int(samples[i]));
        for (int y = 0; y < waveRows; ++y) {
            const int value = (waveRows / 2 - y) * 65536 / waveRows;
            uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
            if (value >= low && value <= high) p[0] = 110, p[1] = 230, p[2] = 120;
        }
        for (int band = 0; band < bands; ++band) {
            double re = 0, im = 0;
            for (int n = 0; n < window; ++n) {
                const int i = x * hop + n - window / 2;
                if (i < 0 || i >= int(samples.size())) continue;
                const double hann = 0.5 - 0.5 * Cos(2 * PI * n / window);
                const double angle = 2 * PI * band * n / window;
                re += samples[i] * hann * Cos(angle), im -= samples[i] * hann * Sin(angle);
            }
            levels[size_t(x) * bands + band] = re * re + im * im;
            loudest = std::max(loudest, re * re + im * im);
        }
    }
    for (int x = 0; x < width; ++x)
        for (int band = 0; band < bands; ++band) {
            const double level = levels[size_t(x) * bands + band];
            const double db = level > 0 ? 10 * Log(level / loudest) / Log(10.0) : -200;
            const int shade = std::max(0, std::min(255, int((db + 60) * 255 / 60)));
            for (int r = 0; r < 2; ++r) {
                uint8_t* p = &pixels[(size_t(height - 1 - 2 * band - r) * width + x) * 3];
                p[0] = uint8_t(shade), p[1] = uint8_t(shade * shade / 255), p[2] = uint8_t(shade / 3);
            }
        }
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) Fail(path, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--listen")) {
        std::fprintf(stderr, "usage: soundbake SOUNDS.txt OUT.cpp [--listen DIR]\n");
        return 1;
    }
    const Sounds sounds = Parse(argv[1]);
    std::vector<std::vector<uint8_t>> codes;
    std::vector<size_t> counts;
    for (const Clip& clip : sounds.clips) {
        const std::vector<int16_t> samples = Synthesise(clip);
        codes.push_back(Encode(samples));
        counts.push_back(samples.size());
        if (argc == 5) {
            std::vector<int16_t> decoded(samples.size());
            Engine::ImaAdpcm::Decode(codes.back().data(), samples.size(), decoded.data());
            const std::string stem = std::string(argv[4]) + "/" + clip.name;
            WriteWav(stem + ".wav", decoded, clip.rate);
            WritePicture(stem + ".png", decoded, clip.rate);
        }
    }
    WriteSource(argv[2], argv[1], sounds, codes, counts);
    return 0;
}
