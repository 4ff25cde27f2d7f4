#pragma once

#include <QByteArray>

#include <cstdint>

namespace tarnwick::WebPEncoder {

// The lossless bitstream as it is written: values go in least significant
// bit first, each above the bits already waiting, and every complete byte
// moves to the output.
class LosslessBits {
public:
    explicit LosslessBits(qsizetype expectedBytes = 0) { bytes_.reserve(expectedBytes); }

    // Writes the low `count` bits (0…31) of `value`.
    void write(std::uint32_t value, int count)
    {
        waiting_ |= std::uint64_t(value & ((std::uint64_t(1) << count) - 1)) << used_;
        used_ += count;
        while (used_ >= 8) {
            bytes_.append(char(waiting_ & 0xff));
            waiting_ >>= 8;
            used_ -= 8;
        }
    }

    // The bytes, a partly filled last byte with its unused high bits zero.
    QByteArray finish()
    {
        if (used_ > 0)
            bytes_.append(char(waiting_ & 0xff));
        waiting_ = 0;
        used_ = 0;
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    std::uint64_t waiting_ = 0;
    int used_ = 0;
};

} // namespace tarnwick::WebPEncoder
