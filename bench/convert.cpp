// Converter speed: an XMG decode and a stereo ADPCM rearrangement beside memcpy of the same
// output size, and one large texture conversion. Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/byte_range.h"
#include "convert/sound_header.h"
#include "convert/sound_wav.h"
#include "convert/tm_texture.h"
#include "convert/xmg_decoder.h"
#include "testkit/bytes.h"
#include "testkit/game_dir.h"
#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"

namespace {

using namespace orvane;

// Each figure is the minimum of this many runs, so a run slowed by other work on the machine is
// dropped.
constexpr int kRepeats = 5;

// The best of several runs, in milliseconds.
double BestMs(const std::function<void()>& run) {
    // This starts above any real time, so the first run always becomes the best.
    double best = 1e300;
    for (int i = 0; i < kRepeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        // A double-based millisecond duration keeps fractions: for example, 1500 microseconds
        // gives 1.5.
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// This is the baseline for each ratio: one plain copy of the same number of bytes, timed the same
// way.
double MemcpyMs(std::size_t bytes) {
    std::vector<char> from(bytes, 1), to(bytes, 0);
    return BestMs([&] {
        std::memcpy(to.data(), from.data(), bytes);
        // The empty asm takes the destination as an input and clobbers memory, so the compiler
        // must treat the copy as used and cannot remove it.
        asm volatile("" : : "r"(to.data()) : "memory");
    });
}

// A square image whose row pairs are runs of random kinds and lengths, in both control forms.
std::string MixedXmg(int side, std::mt19937& gen) {
    testkit::Bytes out;
    // The header is the magic text, four single bytes, the side twice as 32-bit width and height,
    // then twelve zero bytes.
    out.Raw("XMG1").U8(30).U8(60).U8(90).U8(0).I32(side).I32(side).Zeros(12);
    std::string stream;
    std::uniform_int_distribution<int> kind(0, 2), length(1, 300), byte(0, 255);
    // Each of the side / 2 row pairs is filled by runs whose counts add up to exactly side / 2,
    // because each count is clipped to what is left.
    for (int pair = 0; pair < side / 2; ++pair) {
        for (int left = side / 2; left > 0;) {
            int count = std::min(left, length(gen));
            int k = kind(gen);
            // Short form: one byte, with the kind in the top two bits and a count of 1 to 63
            // below. Long form: 0xC0 + kind * 0x10 + high count bits, then the low byte. For
            // example, count 300 gives 0xC0 + k * 0x10 + 1, then 0x2C.
            if (count <= 63) {
                stream.push_back(static_cast<char>(k * 0x40 + count));
            } else {
                stream.push_back(static_cast<char>(0xC0 + k * 0x10 + (count >> 8)));
                stream.push_back(static_cast<char>(count & 0xFF));
            }
            // The random payload per counted unit depends on the kind: 6 bytes, none, or 12 bytes.
            const int bytes = k == 0 ? 6 : k == 1 ? 0 : 12;
            for (int i = 0; i < count * bytes; ++i) stream.push_back(static_cast<char>(byte(gen)));
            left -= count;
        }
    }
    // A final zero byte follows the whole run stream.
    return out.Raw(stream).U8(0);
}

ByteRange Mapped(const testkit::GameDir& dir, const std::string& name, const std::string& bytes) {
    // This writes the bytes as a file in the temporary game directory and maps that whole file for
    // the converters.
    return ByteRange::WholeFile(dir.Write(name, bytes));
}

void Report(const char* what, double ms, double memcpyMs) {
    // A ratio above 1 means the conversion took longer than copying the same number of bytes.
    std::printf("%-44s %9.2f ms   memcpy %8.2f ms   ratio %5.2f\n", what, ms, memcpyMs,
                ms / memcpyMs);
}

}  // namespace

int main() {
    std::mt19937 gen(42);
    testkit::GameDir dir;

    // XMG: 4096 x 4096, mixed runs.
    ByteRange image = Mapped(dir, "mixed.xmg", MixedXmg(4096, gen));
    std::size_t pictureBytes = 0;
    // Capturing the decoded size inside the timed lambda lets the baseline copy match the
    // picture's size.
    double decodeMs = BestMs([&] { pictureBytes = DecodeXmg(image).pixels.size(); });
    std::printf("XMG entry %.1f MiB, picture %.1f MiB\n", image.size() / 1048576.0,
                pictureBytes / 1048576.0);
    Report("XMG decode 4096 x 4096 (target ratio <= 4)", decodeMs, MemcpyMs(pictureBytes));

    // Stereo ADPCM: 64 MiB of blocks, the rearrangement alone and the whole conversion.
    std::string data(64u << 20, '\0');
    // Only every eighth byte is random; the rest stay zero.
    for (std::size_t i = 0; i < data.size(); i += 8) data[i] = static_cast<char>(gen());
    std::vector<std::uint8_t> out(data.size(), 0);
    double rearrangeMs = BestMs([&] {
        const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
        for (std::size_t at = 0; at < data.size(); at += kStereoBlockSize) {
            RearrangeStereoBlock(in + at, out.data() + at);
        }
        // This keeps the rearranged output observable, as the memcpy baseline does.
        asm volatile("" : : "r"(out.data()) : "memory");
    });
    Report("stereo ADPCM rearrange 64 MiB (target <= 2)", rearrangeMs, MemcpyMs(data.size()));
    ByteRange sound = Mapped(
        dir, "stereo.sn",
        testkit::BuildAdpcmSoundEntry(testkit::SoundLayout("1", "1", data).SampleCount("1000")));
    // The two 64 MiB buffers are dropped once the sound entry has been written from them.
    data = std::string();
    out = std::vector<std::uint8_t>();
    SoundHeader header = SoundHeader::Parse(sound);
    std::size_t wavBytes = 0;
    double wavMs = BestMs([&] { wavBytes = SoundToWav(sound, header).size(); });
    Report("stereo sound entry to WAV, 64 MiB", wavMs, MemcpyMs(wavBytes - 60));

    // A 1024 x 1024 texture.
    std::string pixels(1024 * 1024, '\0');
    // Each pixel is a random byte.
    for (char& p : pixels) p = static_cast<char>(gen());
    // One layout with a 256-entry gradient palette from black to white and the single 1024 x 1024
    // image named big.bmp.
    testkit::TmPaletteLayout palette{testkit::GradientPalette(256, {0, 0, 0}, {255, 255, 255}),
                                     {{"big.bmp", 1024, 1024, pixels}},
                                     {}};
    ByteRange set = Mapped(dir, "big.tm", testkit::BuildTm(2, {palette}));
    std::size_t bmpBytes = 0;
    double textureMs = BestMs([&] { bmpBytes = TmTextureToBmp(set, "big.bmp")->size(); });
    Report("texture 1024 x 1024 to 8-bit BMP", textureMs, MemcpyMs(bmpBytes));
    return 0;
}
