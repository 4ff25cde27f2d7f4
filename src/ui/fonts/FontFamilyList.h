#pragma once

#include "ui/fonts/FamilyListView.h"

namespace tarnwick {

class FaceCharacters;
class FamilyActions;
class FamilyRowDelegate;
class FontFamilyModel;

// The section's families as a scrolling list of drawn rows (FontFamilyModel
// and FamilyRowDelegate), unfolded families with their styles.
//
// Contract:
// - A right click (or Meta+click) on any row of a family opens the
//   family's menu (FamilyActions::familyMenu).
// - The scroll target is served as every family list serves it
//   (FamilyListView).
// - Rows are laid out again when what they show changes their heights
//   (preview size, text, glyphs, a glyph grid read).
// Main thread.
class FontFamilyList : public FamilyListView {
    Q_OBJECT
public:
    FontFamilyList(FamilyActions& actions, QWidget* parent = nullptr);
    ~FontFamilyList() override;

    FontFamilyModel& families() const { return *model_; }
    FamilyRowDelegate& rows() const { return *delegate_; }

protected:
    std::optional<int> rowOfFamily(const QString& name) const override;

private:
    FamilyActions& actions_;
    FontFamilyModel* model_;
    FaceCharacters* characters_;
    FamilyRowDelegate* delegate_;
};

} // namespace tarnwick
