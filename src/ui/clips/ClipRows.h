#pragma once

#include <QListView>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace tarnwick {

class ClipRowModel;
class EasedValue;
class MenuModel;

// The list of best clips, one painted card per row of a ClipRowModel, never
// a widget per row; as tall as its rows (12 apart), so the page around it
// scrolls.
//
// Contract (points):
// - A card is padded 14 (12 compact). Wide: the 16:9 picture 150 wide (120
//   compact), 14 after it the text column (title 13 medium on at most two
//   lines, the hook 12 italic on at most three, the time range 11
//   monospaced, the breakdown 11 on at most two, 5 apart), then at least 8
//   before the score column at the right (the virality 22 medium in the
//   text colour below 60 and the signal orange from 60, "VIRAL" under it).
//   Narrow: picture (150) and score on one row, the texts 10 below.
// - The picture's box is the text colour at 6 % until a picture comes; the
//   length ("35 s", white on black at 55 %) sits in its bottom-right corner.
// - A chosen card is the signal orange at 13 % with an 80 % rim; another is
//   the elevated colour (the glass card on glass themes), rimmed in the
//   stroke colour when light.
// - A change of a card's choice eases its fill and rim over 0.12 s (at
//   once when the desktop asks for less motion); new rows show at once.
// - A click anywhere on a card calls `click` with its row and whether it
//   was chosen as drawn; a right-click opens the themed menu `menu` fills.
// Main thread.
class ClipRows : public QListView {
    Q_OBJECT
public:
    static constexpr double kRowGap = 12;

    struct Actions {
        std::function<void(int row, bool wasChosen)> click;
        std::function<void(MenuModel& menu, int row, bool wasChosen)> menu;
    };

    // Where the parts of one card go, in the card's coordinates.
    struct Geometry {
        QRectF card;
        QRectF picture;
        QRectF title;
        QRectF hook;
        QRectF time;
        QRectF breakdown;
        QRectF score;
        QRectF viral;
    };

    ClipRows(ClipRowModel& rows, Actions actions, QWidget* parent = nullptr);
    ~ClipRows() override;

    Geometry geometry(int row, double width) const;
    // The card of `row` in the view's coordinates.
    QRect cardRect(int row) const;
    // How far the card of `row` is drawn as chosen: 0 to 1.
    double chosenness(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    void followChoices(int first, int last);

    ClipRowModel& rows_;
    Actions actions_;
    // The cards whose choice changed since their rows came, by clip key.
    std::map<QString, std::unique_ptr<EasedValue>> choices_;
};

} // namespace tarnwick
