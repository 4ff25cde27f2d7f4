#pragma once

#include "ui/fonts/FamilyListView.h"

namespace tarnwick {

class GoogleFamilyActions;
class GoogleFamilyModel;
class GoogleRowDelegate;

// The Google Fonts catalogue as a scrolling list of drawn rows
// (GoogleFamilyModel and GoogleRowDelegate).
//
// Contract:
// - Unfolding a family asks for all of its styles (the library rescans
//   after them), so its style rows fill in as they arrive.
// - A right click (or Meta+click) on any row of a family opens its menu
//   (GoogleFamilyActions::menu).
// - The scroll target is served as every family list serves it
//   (FamilyListView), so a reveal can bring a catalogue family into view.
// Main thread.
class GoogleFontsList : public FamilyListView {
    Q_OBJECT
public:
    GoogleFontsList(GoogleFamilyActions& actions, QWidget* parent = nullptr);
    ~GoogleFontsList() override;

    GoogleFamilyModel& families() const { return *model_; }
    GoogleRowDelegate& rows() const { return *delegate_; }

protected:
    std::optional<int> rowOfFamily(const QString& name) const override;

private:
    GoogleFamilyActions& actions_;
    GoogleFamilyModel* model_;
    GoogleRowDelegate* delegate_;
};

} // namespace tarnwick
