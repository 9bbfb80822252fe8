// PNG files written through libpng, whose errors come back by longjmp: the one function that
// sets the jump point holds only plain values, and every failure becomes a GameError after it.
#include "convert/png_writer.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>
#include <exception>

namespace orvane {

namespace {

// Fast rather than small: a picture is saved while the user waits.
constexpr int kCompressionLevel = 2;

// Where the PNG goes, and libpng's complaint when it stopped.
struct PngSink {
    std::string* out = nullptr;
    std::array<char, 160> error{};
};

void RecordError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
    std::strncpy(sink->error.data(), message != nullptr ? message : "unknown error",
                 sink->error.size() - 1);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng is C: no exception may pass through it, so a failed append stops it as its own errors do.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        sink->out->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::exception&) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp) {}

// The palette's blue, green, red, zero entries as PNG's red, green, blue.
std::array<png_color, 256> PngPalette(const ColourTable& colours) {
    std::array<png_color, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i].red = colours[i * 4 + 2];
        palette[i].green = colours[i * 4 + 1];
        palette[i].blue = colours[i * 4];
    }
    return palette;
}

// Writes the checked picture to sink; false when libpng stopped, sink.error saying why.
bool WritePng(const Picture& picture, PngSink& sink) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, RecordError, IgnoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool indexed = picture.palette.has_value();
    const std::array<png_color, 256> palette =
        indexed ? PngPalette(*picture.palette) : std::array<png_color, 256>{};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, AppendBytes, FlushNothing);
    png_set_compression_level(png, kCompressionLevel);
    // Indices gain nothing from filtering; colour rows a little from their left neighbours.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (indexed) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    if (!indexed) png_set_bgr(png);  // the picture's pixels are blue, green, red
    for (int row = 0; row < picture.height; ++row) {
        png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(row) * picture.stride);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void RequireWritable(const Picture& picture) {
    if (picture.empty()) throw GameError(kInvalidArgument, "PNG of a picture without pixels");
    if (std::string passed = PictureLimitPassed(picture.width, picture.height, picture.stride);
        !passed.empty()) {
        throw GameError(kInvalidArgument, "PNG of a picture too large: " + passed);
    }
    const int bits = picture.palette ? 8 : 24;
    if (picture.stride != BitmapStride(picture.width, bits) ||
        picture.pixels.size() != static_cast<std::size_t>(picture.stride) * picture.height) {
        throw GameError(kInvalidArgument, "PNG of a picture whose buffer does not match its size");
    }
}

}  // namespace

std::string PngOf(const Picture& picture) {
    RequireWritable(picture);
    std::string png;
    PngSink sink;
    sink.out = &png;
    if (!WritePng(picture, sink)) {
        throw GameError(kInternalError,
                        std::string("PNG not written: ") +
                            (sink.error[0] != '\0' ? sink.error.data() : "libpng could not start"));
    }
    return png;
}

}  // namespace orvane
