#pragma once

#include <QLayout>
#include <QList>

namespace tarnwick {

// The text preview's header: the facts of the file (language, form, lock)
// from the left and its actions (the edited mark, Revert, Save) against the
// right edge of one row when they all fit at their ideal widths; where
// there is no room, the facts flow onto as many rows as they need and the
// actions take a row of their own below them, so no text is ever drawn
// narrower than it is.
//
// Contract:
// - Every row is `rowHeight` high and its items are centred in it; within
//   a group neighbours are `spacing` apart, and in one row the actions stand
//   at least `gap` after the facts. The contents margins go round the rows.
// - Facts and actions keep their order; a row of actions that fits stands
//   against the right edge, one that does not flows from the left as the
//   facts do. An item wider than the room is given the room's width.
// - Hidden widgets take no place; a header with nothing shown is one row.
// - The height follows the width (heightForWidth).
// Main thread (it is a layout).
class TextHeaderLayout : public QLayout {
public:
    TextHeaderLayout(int rowHeight, int spacing, int gap, QWidget* parent = nullptr);
    ~TextHeaderLayout() override;

    void addFact(QWidget* widget);
    void addAction(QWidget* widget);
    // How many rows the width lays the shown items out on.
    int rowsAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        bool action;
    };
    struct Placed {
        QLayoutItem* item;
        QRect bounds;
    };
    struct Arrangement {
        QList<Placed> placed;
        int rows = 1;
    };
    // Where each shown item goes in `inner`, the room inside the margins.
    Arrangement arrange(const QRect& inner) const;
    QList<QLayoutItem*> shown(bool actions) const;
    int groupWidth(const QList<QLayoutItem*>& items) const;

    int rowHeight_;
    int spacing_;
    int gap_;
    QList<Entry> entries_;
};

} // namespace tarnwick
