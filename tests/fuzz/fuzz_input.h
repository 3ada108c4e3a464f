// Reading a fuzz input as a sequence of little-endian fields; past the end
// every field reads as zero.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take() {
        T v{};
        const std::size_t n = sizeof(T) < size_ - pos_ ? sizeof(T) : size_ - pos_;
        std::memcpy(&v, data_ + pos_, n);
        pos_ += n;
        return v;
    }
    QByteArray bytes(std::size_t n) {
        if (n > size_ - pos_) n = size_ - pos_;
        const QByteArray out(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return out;
    }
    QByteArray rest() { return bytes(size_ - pos_); }
    bool done() const { return pos_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The same layout, written: the seed tool builds inputs with it.
class Output {
public:
    template <typename T>
    Output& put(T v) {
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    Output& put_bytes(const QByteArray& b) {
        out_.append(b);
        return *this;
    }
    const QByteArray& bytes() const { return out_; }

private:
    QByteArray out_;
};

// Folder-load inputs: a 32-bit header, the save file, then the item file.
// The header's low 24 bits are the save file's length; bit 30 leaves the
// save file out, bit 31 the item file.
inline constexpr std::uint32_t kLengthMask = 0xFFFFFF;
inline constexpr std::uint32_t kNoSaveFile = 1u << 30;
inline constexpr std::uint32_t kNoItemFile = 1u << 31;

// Codec inputs: a 16-bit image length and the image, then operations, each an
// Op byte followed by Operation's fields.
enum class Op : std::uint8_t {
    HexRead, TextRead, MesRead, SlotRead, TextList, NumberList, NumberRead, TextRead1,
    NumberWrite, TextWrite, Radix, Count
};
struct Operation {
    std::int64_t start;
    std::int32_t w;
    std::int32_t stride;  // radix: the base to read in
    std::int32_t n;       // radix: the base to write in
    std::int64_t value;   // Slot_Fields_Read: the slot flags as bits, bit 0 for slot 0
    std::uint16_t text_length;  // then that many bytes of UTF-8 text
};

}  // namespace fuzz
