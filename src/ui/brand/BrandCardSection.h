#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class Mono;

// One headed section of the guide card: a column, 8 points apart, of a
// Mono caption of the heading upper-cased (the upper-cased heading is its
// localisation key) in the caption's own dim ink, then the section's rows,
// each a child of this same column so rows stand 8 apart too. The rows are
// the section's content; it follows the state itself. Main thread.
class BrandCardSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 8;

    explicit BrandCardSection(const QString& heading, QWidget* parent = nullptr);

    // Appends a row under the caption and the rows before it.
    void addRow(QWidget* row);

    Mono& caption() const { return *caption_; }
    // A caption made of words and values, localised and upper-cased by the
    // caller ("COLOURS · ΔE ≤ 6").
    void setCaption(const QString& shown);

private:
    QVBoxLayout* column_;
    Mono* caption_;
};

} // namespace tarnwick
