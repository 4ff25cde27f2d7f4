#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class BrandLogoFileTile;
class BrandMinWidthRow;
class FlowLayout;
class ThemeText;

// The content of the guide card's logo variants section, top to bottom,
// 8 points apart: without logo files the hint "none — drop PNG/SVG-
// rasterised logo files here" (content font 12, dim, wrapping); one tile
// per logo file (BrandLogoFileTile) in the order of the guide's list, as
// BrandStore::logoURLs gives them (a name that is no single entry has no
// place in the store and no tile), flowing 6 points apart onto further
// rows when the card is narrow; and the least width (BrandMinWidthRow)
// when it shows anything. It follows the state: tiles stay while their
// files stay in the list (their pictures are not asked again), new ones
// are added in their place and removed ones go, and the width field keeps
// what is typed. Main thread; the state outlives it.
class BrandLogoFilesSection : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTileSpacing = 6;
    static constexpr int kSpacing = 8;

    explicit BrandLogoFilesSection(BrandGuardianState& state, QWidget* parent = nullptr);

    ThemeText& hint() const { return *hint_; }
    // The tiles in their order.
    const QList<BrandLogoFileTile*>& tiles() const { return tiles_; }
    QWidget& tileFlow() const { return *flowHolder_; }
    BrandMinWidthRow& minWidthRow() const { return *minWidth_; }

private:
    void follow();
    void followTiles();

    BrandGuardianState& state_;
    ThemeText* hint_;
    QWidget* flowHolder_;
    FlowLayout* flow_;
    BrandMinWidthRow* minWidth_;
    QList<BrandLogoFileTile*> tiles_;
};

} // namespace tarnwick
