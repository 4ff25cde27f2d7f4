#pragma once

#include <QLayout>
#include <QList>

namespace tarnwick {

// Two widgets side by side when their ideal widths fit, else one above the
// other: the first of two arrangements that fits the width given.
//
// Contract:
// - Row: the leading widget at its ideal width on the left, the trailing
//   one at its ideal width against the right edge, at least `gap` between
//   them, both centred vertically.
// - Column: the leading widget above the trailing one, `spacing` between
//   them, both at the left at their ideal widths (never wider than the
//   room).
// - The row is chosen when leading + gap + trailing ideal widths fit; a
//   hidden trailing widget counts as absent. Height follows the width.
// Main thread.
class RowOrColumnLayout : public QLayout {
    Q_OBJECT
public:
    RowOrColumnLayout(QWidget* leading, QWidget* trailing, double gap, double spacing, QWidget* parent = nullptr);
    ~RowOrColumnLayout() override;

    // Whether the width lays the two out in one row.
    bool fitsInRow(int width) const;
    bool inRow() const { return inRow_; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize ideal(int index) const;
    bool trailingShown() const;

    QList<QLayoutItem*> items_;
    int gap_;
    int spacing_;
    bool inRow_ = true;
};

} // namespace tarnwick
