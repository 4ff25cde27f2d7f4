#pragma once

#include <QListView>

namespace tarnwick {

class FamilyActions;
class FamilyCardDelegate;
class FontFamilyModel;

// The section's families as a grid of drawn cards (FontFamilyModel without
// styles, FamilyCardDelegate): as many columns of at least 260 points, 12
// apart, as the width holds (one at the least), with 12 around the grid.
// A right click (or Meta+click) on a card opens the family's menu; the
// scroll target is served as the list serves it. Main thread.
class FontFamilyGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kLeastColumn = 260;
    static constexpr int kSpacing = 12;

    FontFamilyGrid(FamilyActions& actions, QWidget* parent = nullptr);
    ~FontFamilyGrid() override;

    FontFamilyModel& families() const { return *model_; }
    FamilyCardDelegate& cards() const { return *delegate_; }
    // Columns for the width inside the grid's outer padding.
    static int columns(int innerWidth);
    int columnCount() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int usableWidth() const;
    void placeCells();
    void serveScrollTarget();
    void showLook();

    FamilyActions& actions_;
    FontFamilyModel* model_;
    FamilyCardDelegate* delegate_;
};

} // namespace tarnwick
