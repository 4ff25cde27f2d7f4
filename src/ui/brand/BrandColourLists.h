#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class BrandCardSection;
class BrandColourFlow;
class BrandGuardianState;
class BrandTintsList;
class Disclosure;

// The card's colours by role, outside the editor: "Primary colours"
// always (large rows, an empty flow when there are none), "Secondary
// colours" and "Text colours" when the guide has such (compact rows), then
// the tints group, folded under its label ("3 tints and special colours —
// …"), open while the state's `showTints` is. No row can be removed here.
// Follows the guide while shown; an open tints group stays open and shows
// the tints as they change. Main thread; the state outlives it.
class BrandColourLists : public QWidget {
    Q_OBJECT
public:
    explicit BrandColourLists(BrandGuardianState& state, QWidget* parent = nullptr);

    BrandCardSection& primary() const { return *primary_; }
    BrandCardSection& secondary() const { return *secondary_; }
    BrandCardSection& text() const { return *text_; }
    BrandColourFlow& primaryFlow() const { return *primaryFlow_; }
    BrandColourFlow& secondaryFlow() const { return *secondaryFlow_; }
    BrandColourFlow& textFlow() const { return *textFlow_; }
    Disclosure& tintsGroup() const { return *tintsGroup_; }
    // The open group's rows; none while it is closed.
    BrandTintsList* tintsList() const;

    // Shows the guide's colours as they are now; nothing while set aside.
    // Made empty: the card calls it once it has chosen which form shows,
    // so the other form never makes its rows.
    void follow();

private:
    QWidget* tintsBody();

    BrandGuardianState& state_;
    BrandCardSection* primary_;
    BrandCardSection* secondary_;
    BrandCardSection* text_;
    BrandColourFlow* primaryFlow_;
    BrandColourFlow* secondaryFlow_;
    BrandColourFlow* textFlow_;
    Disclosure* tintsGroup_;
    QPointer<QWidget> tintsBody_;
    QPointer<BrandTintsList> tintsList_;
    QList<BrandGuide::Color> tints_;
};

} // namespace tarnwick
