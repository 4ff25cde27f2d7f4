#pragma once

#include <QByteArray>

// Blender files written byte by byte: only the blocks a reader of their
// saved picture walks.
namespace tarnwick::test {

// `value` in `size` bytes, little or big endian.
inline QByteArray number(quint64 value, int size, bool little)
{
    QByteArray bytes(size, '\0');
    for (int index = 0; index < size; ++index)
        bytes[little ? index : size - 1 - index] = char((value >> (8 * index)) & 0xFF);
    return bytes;
}

// A Blender file: header, one ordinary block, the thumbnail block of
// `width` × `height` pixels (row r filled with the value r), then ENDB.
inline QByteArray blend(const QByteArray& header, int width, int height, bool little, bool newForm,
                        bool eightBytePointers)
{
    const auto block = [&](const QByteArray& code, const QByteArray& data) {
        QByteArray head = code;
        if (newForm) {
            head += number(0, 4, little) + number(0, 8, little) + number(quint64(data.size()), 8, little)
                + number(1, 8, little);
        } else {
            head += number(quint64(data.size()), 4, little) + QByteArray(eightBytePointers ? 8 : 4, '\0')
                + number(0, 4, little) + number(1, 4, little);
        }
        return head + data;
    };
    QByteArray pixels;
    for (int row = 0; row < height; ++row)
        pixels += QByteArray(width * 4, char(row));
    return header + block("REND", QByteArray(8, 'r'))
        + block("TEST", number(quint64(width), 4, little) + number(quint64(height), 4, little) + pixels)
        + block("ENDB", {});
}

} // namespace tarnwick::test
