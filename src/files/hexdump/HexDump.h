#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The file and text work behind the hex viewer: windows of a file, their
// lines at a width, the hex and character columns, search patterns and
// their search through the file, and go-to offsets. No state; any thread.
// Only regular files are read (a link is followed); a folder, a named
// pipe or a device is refused without waiting on it.
namespace tarnwick::HexDump {

// One line of the dump: its bytes, copied out of the window.
struct Line {
    qint64 offset = 0; // of its first byte in the file; the line's identity
    QByteArray bytes;

    friend bool operator==(const Line&, const Line&) = default;
};

// Up to `count` bytes from `offset` (a negative one reads from 0); empty
// at or beyond the end. Throws PosixError when the file cannot be opened
// or read.
QByteArray read(const QUrl& file, qint64 offset, qint64 count);

// `window` cut into lines of `bytesPerLine` bytes (only the last may be
// shorter), the first at `startingAt`. Nothing for a line length below 1.
QList<Line> lines(QByteArrayView window, qint64 startingAt, int bytesPerLine);

// The longest line, 48 or 32 bytes, whose offset, hex and character
// columns fit `width` with `charWidth` per character and `padding` beside;
// 16 when neither fits (a width that is no number fits nothing).
int bytesPerLine(double width, double charWidth, double padding);

// "00 01 … 07  08 …": two lower-case digits a byte, one space between
// bytes and two between groups of eight.
QString hexText(QByteArrayView bytes);

// One character per byte: printable ASCII as itself, every other byte "·".
QString charText(QByteArrayView bytes);

// The bytes a search text stands for: hex pairs ("4d 5a", "4D5A",
// "0x4d 0x5a") once every "0x" and space is dropped and an even run of
// ASCII hex digits is left, otherwise the text's UTF-8 as typed. None for
// an empty text.
std::optional<QByteArray> pattern(const QString& text);

// The offset of the first occurrence of `pattern` at or after `from` (0
// when negative), read 4 MiB at a time with the last bytes of one chunk
// kept before the next, so an occurrence across chunks is found; the next
// chunk is read on a thread of its own while one is searched, so at most
// two chunks are held. None when
// there is none or the pattern is empty (the file is then not opened).
// Throws PosixError when the file cannot be opened or read.
std::optional<qint64> find(QByteArrayView pattern, const QUrl& file, qint64 from);

// The offset a go-to text names, trimmed of spaces and tabs: "0x" and hex
// digits, else a decimal number, else hex digits, each with an optional
// sign ("1000", "ff", "0x1000", "-5"). None for an empty or unreadable
// text and for values beyond 64 bits.
std::optional<qint64> offset(const QString& text);

} // namespace tarnwick::HexDump
