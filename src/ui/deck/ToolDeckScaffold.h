#pragma once

#include "ui/deck/DeckHead.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace tarnwick {

// The header a tool tab draws above its tool's cards; the tool tab host
// makes it. The scaffold hands it the page's width and the tool's head
// whenever either changes.
class DeckHeader : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void showHead(double width, const DeckHead& head) = 0;
};

// The page of every tool, shown as a sheet or in a tool tab: the optional
// header and a column of cards scrolling together, and the optional footer
// pinned to the bottom edge.
//
// Contract:
// - The column is aligned to the start; its spacing is `compactSpacing`
//   while the compact flag is on, else `spacing`; it is inset 12 (compact)
//   or 24 at the sides, 8 at the top and 24 at the bottom. Without a header
//   (a sheet) the first card sits 8 points below the top of the scroll area.
// - A footer lies over the bottom of the scroll area, as wide as the page;
//   the column's bottom inset grows by the footer's height so the last card
//   can scroll clear of it. Without a footer there is no inset and nothing
//   lies over the cards.
// - `width` is called with the scroll area's width whenever it changes.
// - The scaffold is the scope of its main button's Return
//   (DefaultActionScopeKey). Main thread.
class ToolDeckScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTopInset = 8;
    static constexpr double kBottomInset = 24;
    static double sideInset(bool compact) { return compact ? 12 : 24; }

    ToolDeckScaffold(DeckHeader* header, DeckHead head, double spacing, double compactSpacing,
                     std::function<void(double)> width, QWidget* parent = nullptr);

    // Appends a card to the column, stretched unless an alignment is given.
    void addCard(QWidget* card, Qt::Alignment alignment = {});
    // Puts the footer in (null: none), replacing any before.
    void setFooter(QWidget* footer);
    void setHead(const DeckHead& head);

    DeckHeader* header() const { return header_; }
    QWidget* footer() const { return footer_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    QVBoxLayout& column() const { return *column_; }
    const DeckHead& head() const { return head_; }
    double measuredWidth() const { return width_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void placeFooter();
    void measure();

    QPointer<DeckHeader> header_;
    DeckHead head_;
    double spacing_;
    double compactSpacing_;
    std::function<void(double)> report_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QPointer<QWidget> footer_;
    double width_ = -1;
};

} // namespace tarnwick
