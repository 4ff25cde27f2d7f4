#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarnwick {

// What the file lists show of a document: its number of pages or slides and
// the size of its first page. A plain value; every field may be missing.
struct DocInfo {
    std::optional<qint64> pages;       // above zero
    std::optional<double> widthPoints; // as the page is shown, 1/72 inch
    std::optional<double> heightPoints;

    bool operator==(const DocInfo&) const = default;

    // The paper's name ("A4", "A4 ↔" when turned), else the size in whole
    // millimetres ("353 × 176 mm"); "—" without a size.
    QString sizeText() const;
    // "210 × 297 mm · 8.27 × 11.69 in · 595 × 842 pt" and the aspect's name
    // when it has one; empty without a size.
    QString sizeDetail() const;

    // The first paper of the table (A3 … Tabloid) within `tolerance` mm,
    // upright, else turned (the name and " ↔"); none when no paper fits.
    static std::optional<QString> paperName(double widthMM, double heightMM, double tolerance);
    // "16:9", "16:10", "4:3", "3:2" or "1:1" when width / height lies within
    // 0.02 of it; none otherwise, or unless both are above zero.
    static std::optional<QString> aspectName(double width, double height);
};

} // namespace tarnwick
