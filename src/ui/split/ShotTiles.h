#pragma once

#include "media/split/SplitVideoModel.h"

#include <QListView>

namespace tarnwick {

// The split tool's grid of shots: one tile per shot, in as many columns of
// at least 118 points (narrow) or 150 as the width holds, 12 apart, rows 14
// apart, every row laid out, none scrolled. A tile is the shot's picture
// cropped to 16 : 9 with corners of 10 (on the text colour at 6 % until it
// comes), its number ("%02d", white on black at 55 %) at the top left, and
// under it the start time and the length ("%.1f s") or "skipped". A kept
// tile is outlined in the stroke colour when light, not at all when dark; a
// left-out one is outlined dashed (4 on, 3 off) and drawn at 40 %.
//
// A click on a tile (its gaps included) leaves the shot out or takes it
// back when the model lets a click do so; a right-click opens the menu:
// "Merge with previous shot" (not the first, not while saving), "Leave
// this shot out" / "Include this shot" (not while saving) and, after a
// merge, "Restore all cuts". The tooltip is "1:15.50–1:20.25".
// Main thread.
class ShotTiles : public QListView {
    Q_OBJECT
public:
    static constexpr double kColumnGap = 12;
    static constexpr double kRowGap = 14;
    static constexpr double kCaptionGap = 6;

    explicit ShotTiles(SplitVideoModel& model, QWidget* parent = nullptr);

    // The least width of a column.
    static double leastWidth(bool narrow) { return narrow ? 118 : 150; }
    // The number of columns and the width of a tile at `width`.
    static int columns(double width, bool narrow);
    static double tileWidth(double width, bool narrow);
    // "07"; "120".
    static QString numberText(int position);
    // "1:15.50–1:20.25".
    static QString toolTip(const ShotDetect::Shot& shot);

    // The menu a right-click on the shot `id` opens.
    std::shared_ptr<class MenuModel> menuFor(int id) const;
    // The tile's whole rectangle, gaps included.
    QRect tileRect(int position) const;
    double currentTileWidth() const { return tile_.width(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    QSize tileAt(int width) const;

    SplitVideoModel& model_;
    class ShotListModel* list_;
    QSizeF tile_;
};

} // namespace tarnwick
