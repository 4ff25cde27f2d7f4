#pragma once

#include <QByteArray>

#include <optional>

namespace tarnwick {

// A cursor over the bytes of one SVG attribute value (path data, point
// lists, transform arguments, view boxes). Separators are space, comma,
// tab, line feed and carriage return.
class SvgScanner {
public:
    explicit SvgScanner(QByteArray bytes) : bytes_(std::move(bytes)) {}

    void skipSeparators();
    // The next number: an optional sign, digits with at most one decimal
    // point, and an exponent only when digits follow the "e" (its sign
    // optional). Nothing is taken when there is no number here. "1.5.5"
    // scans as 1.5 then 0.5, "10-5" as 10 then -5, "2e" as 2 leaving the e.
    std::optional<double> number();
    // A "0" or "1" after separators, read as 0 or 1; nothing is taken else.
    std::optional<double> flag();

    bool atEnd() const { return index_ >= bytes_.size(); }
    char peek() const { return atEnd() ? '\0' : bytes_[index_]; }
    void advance() { ++index_; }

private:
    QByteArray bytes_;
    qsizetype index_ = 0;
};

} // namespace tarnwick
