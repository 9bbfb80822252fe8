/*
 * Builds byte strings for tests by appending little-endian integers, raw text, runs of zeros,
 * NUL-terminated strings and length-prefixed strings to one std::string. Each call returns the
 * builder, so fields chain in file order, and str() or the string conversion gives the bytes.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::testkit {

// Builds little-endian byte strings field by field.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) { return Put(v, 1); }
    Bytes& I16(std::int16_t v) { return Put(static_cast<std::uint16_t>(v), 2); }
    Bytes& U16(std::uint16_t v) { return Put(v, 2); }
    Bytes& I32(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
    Bytes& U32(std::uint32_t v) { return Put(v, 4); }
    Bytes& Raw(std::string_view s) {
        data_.append(s);
        return *this;
    }
    Bytes& Zeros(std::size_t n) {
        data_.append(n, '\0');
        return *this;
    }
    Bytes& CString(std::string_view s) { return Raw(s).U8(0); }
    // An Int16 length and the text.
    Bytes& Counted(std::string_view s) { return I16(static_cast<std::int16_t>(s.size())).Raw(s); }

    const std::string& str() const { return data_; }
    std::size_t size() const { return data_.size(); }
    operator std::string() const { return data_; }

private:
    // Writes the low n bytes of v, lowest first: U16(0x1234) appends 0x34 then 0x12, and I16(-2)
    // passes through as 0xFFFE, giving FE FF.
    Bytes& Put(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) data_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string data_;
};

}  // namespace orvane::testkit
