#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Appends little-endian fields to a byte string; the BMP and WAV headers are written with it
// field by field, never by casting a struct.
class LeWriter {
public:
    explicit LeWriter(std::string& out) : out_(out) {}

    LeWriter& Text(std::string_view chars) {
        out_.append(chars);
        return *this;
    }
    LeWriter& U8(std::uint8_t v) { return Put(v, 1); }
    LeWriter& U16(std::uint16_t v) { return Put(v, 2); }
    LeWriter& U32(std::uint32_t v) { return Put(v, 4); }
    LeWriter& I32(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    LeWriter& Zeros(std::size_t count) {
        out_.append(count, '\0');
        return *this;
    }

private:
    LeWriter& Put(std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string& out_;
};

}  // namespace orvane
