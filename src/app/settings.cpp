#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "base/ascii.h"

namespace orvane {

namespace {

constexpr const char* kSettingsKey = "HKEY_CURRENT_USER\\Software\\Tamsor\\Orvane Viewer";

// The largest point size a font takes.
constexpr double kMaxFontSize = 2160;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A decimal number with "." as its separator, whatever the locale.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A whole number in [low, high], rounded as integer conversion rounds (halves to even).
std::optional<long long> ParseInteger(std::string_view text, long long low, long long high) {
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    double rounded = std::nearbyint(*number);
    if (rounded < static_cast<double>(low) || rounded > static_cast<double>(high)) {
        return std::nullopt;
    }
    return static_cast<long long>(rounded);
}

// "True" or "False" in any letter case, or any number (zero is false).
std::optional<bool> ParseBoolean(std::string_view text) {
    if (ascii::EqualIgnoringCase(Trimmed(text), "true")) return true;
    if (ascii::EqualIgnoringCase(Trimmed(text), "false")) return false;
    if (auto number = ParseNumber(text)) return *number != 0;
    return std::nullopt;
}

// The shortest text that reads back as the same single-precision number.
std::string SingleText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
}

std::string DoubleText(double value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string BooleanText(bool value) {
    return value ? "True" : "False";
}

// Reads one value at a time. Each read answers false when the value is there but does not
// convert, which ends the reading; an absent value changes nothing.
class ValueReader {
public:
    explicit ValueReader(const RegistryFile& store) : store_(store) {}

    std::optional<std::string> Text(const char* name) const {
        const RegistryFile::Value* value = store_.Find(kSettingsKey, name);
        if (value == nullptr || value->type != kRegSz) return std::nullopt;
        return value->data.substr(0, value->data.find('\0'));
    }

    bool Number(const char* name, double& target) const {
        auto text = Text(name);
        if (!text) return true;
        auto number = ParseNumber(*text);
        if (number) target = *number;
        return number.has_value();
    }

    bool Integer(const char* name, int& target, long long low, long long high) const {
        auto text = Text(name);
        if (!text) return true;
        auto number = ParseInteger(*text, low, high);
        if (number) target = static_cast<int>(*number);
        return number.has_value();
    }

    bool Boolean(const char* name, bool& target) const {
        auto text = Text(name);
        if (!text) return true;
        auto value = ParseBoolean(*text);
        if (value) target = *value;
        return value.has_value();
    }

    bool WindowState(int& target) const {
        int state = target;
        if (!Integer("MainWindowState", state, INT32_MIN, INT32_MAX)) return false;
        if (state == WindowPlacement::kMaximized) target = state;  // only this one is applied
        return true;
    }

    bool FontName(std::string& target) const {
        auto text = Text("FontName");
        if (!text) return true;
        if (text->empty()) return false;
        target = *text;
        return true;
    }

    bool FontSize(double& target) const {
        double size = target;
        if (!Number("FontSize", size) || size <= 0 || size > kMaxFontSize) return false;
        target = size;
        return true;
    }

    bool Colour(std::uint32_t& target) const {
        int colour = static_cast<int>(target);
        if (!Integer("FontColor", colour, 0, 0xFFFFFF)) return false;
        target = static_cast<std::uint32_t>(colour);
        return true;
    }

private:
    const RegistryFile& store_;
};

}  // namespace

Settings::Settings(std::string storePath)
    : storePath_(std::move(storePath)), store_(RegistryFile::Load(storePath_)) {}

SettingsValues Settings::Read(SettingsValues current) {
    SettingsValues v = current;
    WindowPlacement& place = v.placement;
    FontChoice& font = v.text.font;
    ViewOptions& options = v.options;
    ValueReader r(store_);
    // Each value in turn; the chain stops at the first that does not convert.
    bool converted =
        r.Number("MainLeft", place.left) && r.Number("MainTop", place.top) &&
        r.Number("MainWidth", place.width) && r.Number("MainHeight", place.height) &&
        r.WindowState(place.state) && r.Number("Splitter", place.splitter) &&
        r.FontName(font.name) && r.Integer("FontCharset", font.charset, 0, 255) &&
        r.FontSize(font.size) && r.Integer("FontWeigh", font.weight, 1, 1000) &&
        r.Boolean("FontItalic", font.italic) && r.Boolean("FontUnderline", font.underline) &&
        r.Boolean("FontStrike", font.strikeout) && r.Colour(v.text.colour) &&
        r.Boolean("AutoSize", options.autoSize) && r.Boolean("AutoPlay", options.autoplay) &&
        r.Boolean("FileMode", options.fileMode);
    if (converted) saveAllChoices = r.Text("SaveAll").value_or(saveAllChoices);
    return v;
}

bool Settings::Write(const SettingsValues& values) {
    // Values written by others since the store was loaded (another copy of the program, the
    // video types) stay as they are now on disk. A file that has become unreadable meanwhile
    // is left alone too (Save refuses it).
    RegistryFile store = RegistryFile::Load(storePath_);
    auto set = [&store](const char* name, std::string text) {
        store.Set(kSettingsKey, {name, kRegSz, std::move(text)});
    };
    const WindowPlacement& place = values.placement;
    const FontChoice& font = values.text.font;
    set("MainWindowState", std::to_string(place.state));
    if (place.state == WindowPlacement::kNormal) {
        set("MainLeft", SingleText(place.left));
        set("MainTop", SingleText(place.top));
        set("MainWidth", SingleText(place.width));
        set("MainHeight", SingleText(place.height));
    }
    set("Splitter", SingleText(place.splitter));
    set("FontName", font.name);
    set("FontCharset", std::to_string(font.charset));
    set("FontSize", DoubleText(std::round(font.size * 10000) / 10000));
    set("FontWeigh", std::to_string(font.weight));
    set("FontItalic", BooleanText(font.italic));
    set("FontUnderline", BooleanText(font.underline));
    set("FontStrike", BooleanText(font.strikeout));
    set("FontColor", std::to_string(values.text.colour));
    set("AutoSize", BooleanText(values.options.autoSize));
    set("AutoPlay", BooleanText(values.options.autoplay));
    set("FileMode", BooleanText(values.options.fileMode));
    set("SaveAll", saveAllChoices);
    store_ = store;
    return store.Save(storePath_);
}

std::string Settings::StoreNotice() const {
    if (store_.problem().empty()) return "";
    return "The settings file " + storePath_ + " cannot be read (" + store_.problem() +
           "). It is left as it is: settings changed now last only until the viewer closes.";
}

}  // namespace orvane
