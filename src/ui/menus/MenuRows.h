#pragma once

#include "ui/menus/MenuLevelState.h"
#include "ui/menus/MenuModel.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <memory>

namespace tarnwick {

// The stack of rows of one menu level: one row per visible entry, 5 points
// of padding all round, as wide as the widest row wants within the
// model's least width and the larger of that and 380 points, every row
// then spanning the whole inner width (the tags row keeps its 178 × 30).
// Item rows are at least 23 points tall, tags rows 30, separators 9. It
// paints the rows; it takes no input. Main thread.
class MenuRows : public QWidget {
    Q_OBJECT
public:
    struct Row {
        std::shared_ptr<MenuEntry> entry;
        QRectF frame;  // in this widget's coordinates
    };

    static constexpr double kPadding = 5;
    static constexpr double kItemHeight = 23;
    static constexpr double kTagsHeight = 30;
    static constexpr double kSeparatorHeight = 9;
    static constexpr double kWidestLimit = 380;

    MenuRows(std::shared_ptr<MenuModel> model, std::shared_ptr<MenuLevelState> state, QWidget* parent);

    // Lays the rows out afresh from the model and the theme's fonts and
    // takes the ideal size.
    void relayout();
    const QList<Row>& rows() const { return rows_; }
    QSize sizeHint() const override { return ideal_; }

    // The font of titles: the content font at 13 points with the theme's
    // letter spacing.
    static QFont titleFont();
    // Corner radii by style: highlighted rows 9, 3 or 5; swatches 5, 2 or 3.
    static double highlightRadius();
    static double swatchRadius();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double idealWidth(const MenuEntry& entry, const QFontMetricsF& metrics) const;
    void paintItem(QPainter& painter, const Row& row) const;
    void paintSeparator(QPainter& painter, const Row& row) const;

    std::shared_ptr<MenuModel> model_;
    std::shared_ptr<MenuLevelState> state_;
    QList<Row> rows_;
    QSize ideal_;
};

} // namespace tarnwick
