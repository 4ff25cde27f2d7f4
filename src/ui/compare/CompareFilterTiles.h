#pragma once

#include "ui/compare/CompareSheetText.h"

#include <QWidget>

#include <functional>

namespace tarnwick {

class EasedValue;

// The filter tiles of the folder comparison's tool page, drawn as one grid
// on a rounded card: each tile its count (22, medium) over its label (12);
// the selected one on the text colour at 92 % with both in the pane
// colour. Two columns while narrow, else one per tile; 4 apart, padded 5.
//
// Contract:
// - A click on a tile's rounded rectangle calls `choose` with its filter;
//   the highlight slides there over 0.12 s, at once with reduced motion.
// - The selected tile is the one whose filter equals the selection given;
//   none when no tile has it.
// Main thread.
class CompareFilterTiles : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 4;
    static constexpr double kPadding = 5;
    static constexpr int kMoveMilliseconds = 120;

    explicit CompareFilterTiles(std::function<void(CompareEntry::Filter)> choose, QWidget* parent = nullptr);

    void setTiles(const QList<CompareSheetText::Tile>& tiles, CompareEntry::Filter selected, bool narrow,
                  bool compact);
    const QList<CompareSheetText::Tile>& tiles() const { return tiles_; }
    int columns() const;
    int rows() const;
    // The tile's rectangle in the widget's coordinates.
    QRectF tileRect(int index) const;
    // The index of the selected tile; -1 for none.
    int selectedIndex() const { return selected_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    double tileHeight() const;
    QRectF cellRect(double column, double row, double width) const;

    std::function<void(CompareEntry::Filter)> choose_;
    QList<CompareSheetText::Tile> tiles_;
    int selected_ = -1;
    bool narrow_ = false;
    bool compact_ = false;
    EasedValue* column_;
    EasedValue* row_;
};

} // namespace tarnwick
