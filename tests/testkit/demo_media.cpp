// The demo game's pictures, textures and sounds: drawn and synthesised in code, so that the
// viewer has something worth looking at and listening to without the game.
#include "testkit/demo_media.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "testkit/sound_writer.h"
#include "testkit/tm_writer.h"
#include "testkit/xmg_writer.h"

namespace orvane::testkit {

namespace {

// ---- Sounds -------------------------------------------------------------------------------

// One note: MIDI note number, start and length in seconds, loudness, and on which channels of
// a stereo sound it sounds (bit 0 left, bit 1 right).
struct Note {
    // A MIDI note number, where 69 is A at 440 Hz.
    int midi;
    double start;
    double length;
    // The summed harmonics peak at no more than 1.55 times this gain before the envelope.
    double gain = 0.3;
    // 3 sets both bits, so a note sounds on both sides unless told otherwise; mono output ignores
    // this.
    int channels = 3;
};

double Frequency(int midi) {
    // Equal temperament from A4: note 60 gives 440 * 2^(-9/12), about 261.6 Hz, and every 12 steps
    // double the frequency.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A soft bell-like tone: three harmonics under a quick attack and an exponential decay.
double ToneAt(const Note& note, double t) {
    // t is the time since the note's start, and outside the note the tone is silent.
    if (t < 0 || t > note.length) return 0;
    // Rises linearly over 10 ms (0.5 at 5 ms) and falls linearly over the last 20 ms, so neither
    // end clicks. The exponential leaves about e^-3, roughly 5 %, at the end.
    const double attack = std::min(1.0, t / 0.01);
    const double release = std::min(1.0, (note.length - t) / 0.02);
    const double envelope = attack * release * std::exp(-3.0 * t / note.length);
    const double w = 2 * std::numbers::pi * Frequency(note.midi) * t;
    return note.gain * envelope * (std::sin(w) + 0.4 * std::sin(2 * w) + 0.15 * std::sin(3 * w));
}

std::vector<std::int16_t> Render(const std::vector<Note>& notes, int rate, int channels,
                                 double seconds) {
    // Truncates to whole frames: 2.0 s at 22050 Hz gives 44100 frames, or 88200 interleaved
    // samples in stereo.
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        for (int c = 0; c < channels; ++c) {
            double v = 0;
            for (const Note& n : notes) {
                // Mono mixes every note; stereo adds a note to channel c only if bit c of its mask
                // is set.
                if (channels == 1 || (n.channels & (1 << c))) v += ToneAt(n, t - n.start);
            }
            // Overlapping notes can sum past 1, so the mix is clipped and then scaled by 32000,
            // under the int16 limit of 32767.
            samples[f * channels + c] = static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32000);
        }
    }
    return samples;
}

std::vector<Note> Melody(const std::vector<int>& midis, double step, int channels = 3,
                         double gain = 0.3) {
    std::vector<Note> notes;
    for (std::size_t i = 0; i < midis.size(); ++i) {
        // Notes start one step apart but last 1.8 steps, so each rings into the next. With step
        // 0.2, the ninth note starts at 1.6 s and ends at 1.96 s.
        notes.push_back({midis[i], step * static_cast<double>(i), step * 1.8, gain, channels});
    }
    return notes;
}

std::vector<Note> Chords(const std::vector<std::vector<int>>& chords, double step) {
    std::vector<Note> notes;
    for (std::size_t i = 0; i < chords.size(); ++i) {
        for (std::size_t k = 0; k < chords[i].size(); ++k) {
            // Spread the chord over the stereo field: low notes left, high notes right.
            int side = k == 0 ? 1 : k + 1 == chords[i].size() ? 2 : 3;
            // The mask is 1 (left) for the first note, 2 (right) for the last and 3 for the middle
            // ones, so a single-note chord plays left only. Chords last 1.2 steps at gain 0.2.
            notes.push_back({chords[i][k], step * static_cast<double>(i), step * 1.2, 0.2, side});
        }
    }
    return notes;
}

struct Tune {
    std::vector<Note> notes;
    int rate;
    double seconds;
};

Tune TuneFor(int variant) {
    // There are six tunes, so variant 6 repeats tune 0. The rate chosen here also sets DemoSound's
    // rate flag, and only tune 2 uses 44100.
    switch (variant % 6) {
        case 0:  // an arpeggio up and down
            return {Melody({60, 64, 67, 72, 76, 72, 67, 64, 60}, 0.2), 22050, 2.0};
        case 1:  // a two-note chime
            return {Melody({84, 91}, 0.3, 3, 0.35), 22050, 1.0};
        case 2:  // a little theme
            return {Melody({67, 69, 71, 74, 71, 69, 67, 62}, 0.25), 44100, 2.4};
        case 3: {  // a duet: melody on the left, bass on the right
            std::vector<Note> notes = Melody({72, 71, 69, 67, 69, 71, 72}, 0.25, 1);
            // The bass plays on the right only; its fourth note starts at 1.35 s, lasts 0.81 s and
            // ends at 2.16 s, inside the 2.2 s.
            for (Note n : Melody({48, 55, 52, 55}, 0.45, 2, 0.35)) notes.push_back(n);
            return {notes, 22050, 2.2};
        }
        case 4:  // one broad chord
            // With Chords' masks, 48 plays left, 67 plays right and the three middle notes play on
            // both.
            return {Chords({{48, 55, 60, 64, 67}}, 1.0), 22050, 1.5};
        default:  // a progression of four chords
            return {Chords({{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, 0.45), 22050,
                    2.2};
    }
}

// ---- Pictures -----------------------------------------------------------------------------

constexpr Rgb kNight{16, 24, 48};

QImage Canvas(int width, int height, Rgb background) {
    // RGB32 has no alpha channel, so every picture is opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(background.r, background.g, background.b));
    return image;
}

// Block letters of the game's name, 5 x 7 cells each.
const char* const kLetters[] = {
    ".###.#...##...##...##...##...#.###.",  // O
    "####.#...##...#####.#.#..#..#.#...#",  // R
    "#...##...##...##...##...#.#.#...#..",  // V
    ".###.#...##...#######...##...##...#",  // A
    "#...###..##.#.##..###...##...##...#",  // N
    "######....#....####.#....#....#####",  // E
};

void DrawTitle(QPainter& p, int x0, int y0, int cell) {
    // One vertical gradient spans the seven cell rows and is shared by all letters.
    QLinearGradient gold(0, y0, 0, y0 + 7 * cell);
    gold.setColorAt(0, QColor(255, 230, 140));
    gold.setColorAt(1, QColor(200, 130, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    for (int letter = 0; letter < 6; ++letter) {
        for (int i = 0; i < 35; ++i) {
            if (kLetters[letter][i] != '#') continue;
            // Each letter advances six cells, five for the glyph and one gap. Cell i sits at
            // column i % 5 and row i / 5, so each string reads row by row from the top.
            int x = x0 + letter * 6 * cell + (i % 5) * cell;
            int y = y0 + (i / 5) * cell;
            p.drawRect(QRectF(x, y, cell, cell));
        }
    }
}

QImage TitleCard() {
    QImage image = Canvas(240, 120, kNight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 150, 60), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(8, 8, 224, 104);
    // With 5 px cells the six letters span x 30..205 and y 32..67, inside the frame drawn at
    // 8..232.
    DrawTitle(p, 30, 32, 5);
    p.setPen(QPen(QColor(200, 150, 60), 2));
    p.drawLine(40, 84, 200, 84);
    return image;
}

QImage Emblem() {
    QImage image = Canvas(128, 128, kNight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(24, 20);
    shield.lineTo(104, 20);
    shield.lineTo(104, 64);
    // The lower half is two quadratic curves meeting at the point (64, 116).
    shield.quadTo(104, 100, 64, 116);
    shield.quadTo(24, 100, 24, 64);
    shield.closeSubpath();
    QLinearGradient steel(24, 20, 104, 116);
    steel.setColorAt(0, QColor(90, 110, 160));
    steel.setColorAt(1, QColor(30, 40, 90));
    p.setPen(QPen(QColor(220, 180, 80), 4));
    p.setBrush(steel);
    p.drawPath(shield);
    QPolygonF star;
    // Ten points alternate radius 26 and 11, 36 degrees apart and starting straight up, which
    // makes a five-pointed star centred at (64, 62).
    for (int i = 0; i < 10; ++i) {
        double r = i % 2 == 0 ? 26 : 11;
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(64 + r * std::cos(a), 62 + r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 110));
    p.drawPolygon(star);
    return image;
}

QImage Dawn() {
    QImage image = Canvas(200, 100, kNight);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 100);
    sky.setColorAt(0, QColor(20, 30, 90));
    sky.setColorAt(0.6, QColor(220, 120, 90));
    sky.setColorAt(1, QColor(255, 210, 120));
    // The gradient covers the whole canvas, so the night background never shows.
    p.fillRect(image.rect(), sky);
    return image;
}

QImage Valley() {
    QImage image = Canvas(224, 144, kNight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 90);
    sky.setColorAt(0, QColor(60, 110, 200));
    sky.setColorAt(1, QColor(170, 210, 240));
    // The sky fills rows 0..89 and the ground rows 90..143. Later shapes paint over earlier ones,
    // so the scene is drawn back to front.
    p.fillRect(QRect(0, 0, 224, 90), sky);
    QRadialGradient sun(170, 30, 18);
    sun.setColorAt(0, QColor(255, 250, 200));
    sun.setColorAt(1, QColor(255, 200, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(170, 30), 16, 16);
    p.setBrush(QColor(90, 100, 120));
    p.drawPolygon(QPolygonF({QPointF(0, 90), QPointF(50, 35), QPointF(100, 90)}));
    p.setBrush(QColor(110, 120, 140));
    p.drawPolygon(QPolygonF({QPointF(60, 90), QPointF(120, 25), QPointF(190, 90)}));
    p.setBrush(QColor(240, 245, 250));
    // The snow cap shares the second peak's apex at (120, 25) and is drawn after it to stay on
    // top.
    p.drawPolygon(QPolygonF({QPointF(107, 40), QPointF(120, 25), QPointF(133, 40)}));
    p.fillRect(QRect(0, 90, 224, 54), QColor(70, 140, 60));
    p.setBrush(QColor(50, 110, 190));
    // The lake has to come after the ground fill, which would otherwise cover it.
    p.drawEllipse(QRectF(120, 100, 90, 26));
    for (int i = 0; i < 5; ++i) {
        // Five trees stand 20 px apart from x 14; each trunk is drawn before its crown, and the
        // greens brighten with i.
        int x = 14 + i * 20;
        p.setBrush(QColor(100, 70, 40));
        p.drawRect(x + 4, 118, 4, 12);
        p.setBrush(QColor(30, 100 + i * 10, 40));
        p.drawEllipse(QPointF(x + 6, 110), 9, 11);
    }
    return image;
}

// ---- Textures -----------------------------------------------------------------------------

TmTextureLayout Texture(std::string name, int width, int height,
                        const std::function<int(int x, int y)>& index) {
    // Pixels are stored row by row, top row first, one palette index per byte, so index must
    // return 0..255.
    TmTextureLayout texture{std::move(name), width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) texture.pixels.push_back(static_cast<char>(index(x, y)));
    }
    return texture;
}

// A pseudo-random but repeatable value 0..n-1 for a cell.
int Grain(int x, int y, int n) {
    // Mixes the coordinates by multiplying, xoring and shifting, so the same (x, y, n) always
    // gives the same value. The modulo bounds the result below n, which must be positive.
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<int>((h ^ (h >> 15)) % static_cast<unsigned>(n));
}

std::string KnightSet() {
    // Armour indices stay under the 64 given here: rivets are 63, seams 8, and plates 28 + 0..15 +
    // 0..3, that is 28..46.
    TmPaletteLayout steel{GradientPalette(64, {20, 24, 30}, {230, 235, 245}), {}, "tail"};
    steel.textures.push_back(Texture("armour.bmp", 64, 64, [](int x, int y) {
        bool seam = x % 16 == 0 || y % 16 == 0;
        bool rivet = (x % 16 == 3 || x % 16 == 13) && (y % 16 == 3 || y % 16 == 13);
        return rivet ? 63 : seam ? 8 : 28 + (x + y) % 16 + Grain(x, y, 4);
    }));
    steel.textures.push_back(Texture("helmet.bmp", 32, 32, [](int x, int y) {
        int dx = x - 16, dy = y - 14;
        bool visor = y > 12 && y < 16 && x > 6 && x < 26;
        // Brightest at (16, 14) and darkening with squared distance: the corner (0, 31) gives 60 -
        // 545/6 = -30, which is raised to the floor of 4.
        return visor ? 2 : std::max(4, 60 - (dx * dx + dy * dy) / 6);
    }));
    TmPaletteLayout cloth{GradientPalette(32, {60, 0, 10}, {250, 200, 60}), {}, {}};
    cloth.textures.push_back(Texture("cloak.bmp", 48, 64, [](int x, int) {
        // 12 + 10 sin lies in 2..22, so indices run 6..26, under the 32 colours. The stripes
        // repeat about every 19 px.
        return 4 + static_cast<int>(12 + 10 * std::sin(x / 3.0));
    }));
    // A checker of 4-pixel squares on an odd 31 x 17, so the last column and row of squares are
    // cut short.
    cloth.textures.push_back(Texture(
        "crest.bmp", 31, 17, [](int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? 31 : 6; }));

    return BuildTm(1, {steel, cloth});
}

std::string WallsSet() {
    TmPaletteLayout brick{GradientPalette(48, {70, 20, 10}, {220, 120, 80}), {}, {}};
    brick.textures.push_back(Texture("bricks.bmp", 64, 64, [](int x, int y) {
        int row = y / 8;
        // Rows are 8 px high, and vertical joints every 16 px shift by 8 on odd rows, so the
        // bricks overlap like a wall.
        bool mortar = y % 8 == 0 || (x + (row % 2) * 8) % 16 == 0;
        // Halving the coordinates gives each grain value to a 2 x 2 block. Bricks span 6..25 and
        // mortar is 40, all under 48.
        return mortar ? 40 : 6 + Grain(x / 2, y / 2, 20);
    }));
    TmPaletteLayout stone{GradientPalette(16, {40, 40, 45}, {200, 200, 190}), {}, {}};
    stone.textures.push_back(Texture("stones.bmp", 64, 32, [](int x, int y) {
        // Each 12 x 10 cell takes one shade, 6..13, from its cell coordinates, and borders use 1.
        int cell = Grain(x / 12, y / 10, 8);
        bool edge = x % 12 == 0 || y % 10 == 0;
        return edge ? 1 : 6 + cell;
    }));
    // A palette that holds no textures.
    TmPaletteLayout empty{GradientPalette(4, {0, 0, 0}, {255, 255, 255}), {}, {}};
    TmPaletteLayout moss{GradientPalette(24, {10, 40, 10}, {140, 220, 90}), {}, {}};
    moss.textures.push_back(Texture("moss.bmp", 33, 33, [](int x, int y) {
        // Grain 0..11 plus 11 on a scatter of pixels gives at most 22, below the 24 colours.
        return Grain(x, y, 12) + ((x * x + y * y) % 97 < 40 ? 11 : 0);
    }));
    // A small gem whose single pixels differ from their neighbours: zoomed, each shows as a
    // sharp square.
    moss.textures.push_back(Texture("gem.bmp", 16, 16, [](int x, int y) {
        // 2x - 15 and 2y - 15 are odd, so d is even. Inside the diamond (d up to 14), even-sum
        // pixels take 23 and the rest take 16 - d/2, that is 9..15; outside it they take 0.
        int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);
        return d > 15 ? 0 : ((x + y) % 2 == 0 ? 23 : 16 - d / 2);
    }));
    return BuildTm(2, {brick, stone, empty, moss});
}

}  // namespace

std::string DemoSound(SoundKind kind, int variant) {
    const Tune tune = TuneFor(variant);
    const bool stereo = kind == SoundKind::PcmStereo || kind == SoundKind::AdpcmStereo;
    const int channels = stereo ? 2 : 1;
    const std::vector<std::int16_t> samples = Render(tune.notes, tune.rate, channels, tune.seconds);
    SoundEntryLayout layout;
    layout.name = "demo" + std::to_string(variant);
    // Both flags are the text "1" or "0", and only a 44100 Hz tune sets the rate flag.
    layout.stereo = stereo ? "1" : "0";
    layout.rate = tune.rate == 44100 ? "1" : "0";
    // PCM kinds return here with plain sample bytes; the others are IMA ADPCM encoded.
    if (kind == SoundKind::PcmMono || kind == SoundKind::PcmStereo) {
        layout.data = PcmBytes(samples);
        return BuildPcmSoundEntry(layout);
    }
    AdpcmData adpcm = EncodeImaAdpcm(samples, channels, tune.rate);
    // Stereo needs 2048-byte encoder blocks before ToGameStereoLayout rearranges them; any other
    // size throws instead of returning a sound.
    if (stereo && adpcm.blockAlign != 2048) {
        throw std::logic_error("stereo ADPCM needs 2048-byte blocks");
    }
    layout.data = stereo ? ToGameStereoLayout(adpcm.blocks) : adpcm.blocks;
    // The block size and frame count are stored as decimal text.
    layout.blockSize = std::to_string(adpcm.blockAlign);
    layout.sampleCount = std::to_string(adpcm.frames);
    return BuildAdpcmSoundEntry(layout);
}

std::string DemoImage(int variant) {
    // Variants 0 to 3 give the emblem, title card, valley and dawn, each lossy-encoded with kNight
    // passed along.
    switch (variant % 4) {
        case 0:
            return EncodeXmg(Emblem(), kNight, XmgQuality::Lossy);
        case 1:
            return EncodeXmg(TitleCard(), kNight, XmgQuality::Lossy);
        case 2:
            return EncodeXmg(Valley(), kNight, XmgQuality::Lossy);
        default:
            return EncodeXmg(Dawn(), kNight, XmgQuality::Lossy);
    }
}

std::string DemoTextureSet(int variant) {
    // Even variants give the knight set and odd ones the walls.
    return variant % 2 == 0 ? KnightSet() : WallsSet();
}

}  // namespace orvane::testkit
