#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace tarnwick {

class ThemeText;

// One cell of FlowButtons: a plain button whose localised title (content
// font 12, the theme's tracking, the text colour, one line, centred)
// shrinks to 80 % of its size before it is cut at its end, never wrapping;
// 6 points above and below it, on a rounded plate (Theme::radius(6)) of
// the text colour at 8 %. Every cell looks the same: no selected look.
// Main thread.
class FlowButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double kPlateOpacity = 0.08;

    explicit FlowButton(const QString& title, QWidget* parent = nullptr);

    ThemeText& label() const { return *label_; }
    QColor plate() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeText* label_;
};

// A wrapping grid of plain action buttons on the studio's cards: one cell
// per item in order, in as many columns as fit at least 104 points each
// with 8 between (at least one), sharing the width equally (EqualColumns);
// rows 8 apart. The cells are placed again on every resize; with fewer
// items than columns they take the first columns and the rest of the row
// stays empty. Pressing a cell calls its item's action. Main thread.
class FlowButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeastColumn = 104;
    static constexpr int kSpacing = 8;

    struct Item {
        QString title;
        std::function<void()> action;
    };

    explicit FlowButtons(QList<Item> items, QWidget* parent = nullptr);

    // How many columns a grid `width` points wide holds.
    static int columnsFor(int width);
    int columns() const { return columnsFor(width()); }
    int rows() const;
    const QList<FlowButton*>& cells() const { return cells_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int cellHeight() const;

    QList<FlowButton*> cells_;
};

} // namespace tarnwick
