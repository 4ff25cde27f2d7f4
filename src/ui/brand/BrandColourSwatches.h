#pragma once

#include "ui/brand/BrandColourEntry.h"

#include <QWidget>

namespace tarnwick {

class BrandColourFlow;
class BrandGuardianState;

// The card's colours as one group, the content of its "Colours" section:
// every colour but the secondary ones, in the guide's order, as large rows
// outside the editor and as compact rows with remove buttons in it. In the
// editor the colour entry (field, Add, tolerance) follows in a flow of its
// own, 6 points apart, wrapping when the card is narrow; the entry is made
// once, when the editor first opens, so what is typed and the field's
// focus survive an Add. Follows the guide and the editor while shown. Main
// thread; the state outlives it.
class BrandColourSwatches : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEntrySpacing = 6;

    explicit BrandColourSwatches(BrandGuardianState& state, QWidget* parent = nullptr);

    BrandColourFlow& flow() const { return *flow_; }
    // The row of the entry's pieces, shown in the editor only.
    QWidget& entryRow() const { return *entryRow_; }
    // Its pieces are none until the editor first opened.
    const BrandColourEntry& entry() const { return entry_; }

    // Shows the guide's colours as they are now; nothing while set aside.
    // Made empty: the card calls it once it has chosen which form shows,
    // so the other form never makes its rows.
    void follow();

private:
    BrandGuardianState& state_;
    BrandColourFlow* flow_;
    QWidget* entryRow_;
    BrandColourEntry entry_;
};

} // namespace tarnwick
