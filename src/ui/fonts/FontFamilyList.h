#pragma once

#include <QListView>

namespace tarnwick {

class FaceCharacters;
class FamilyActions;
class FamilyRowDelegate;
class FontFamilyModel;

// The section's families as a scrolling list of drawn rows (FontFamilyModel
// and FamilyRowDelegate), unfolded families with their styles; on the
// light preview's white or the pane colour.
//
// Contract:
// - A right click (or Meta+click) on any row of a family opens the
//   family's menu (FamilyActions::familyMenu).
// - A scroll target is served while the list is shown: cleared at once,
//   and 80 ms later its family's row scrolled to the top; a family not
//   listed scrolls nowhere.
// - Rows are laid out again when what they show changes their heights
//   (preview size, text, glyphs, a glyph grid read).
// Main thread.
class FontFamilyList : public QListView {
    Q_OBJECT
public:
    FontFamilyList(FamilyActions& actions, QWidget* parent = nullptr);
    ~FontFamilyList() override;

    FontFamilyModel& families() const { return *model_; }
    FamilyRowDelegate& rows() const { return *delegate_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void serveScrollTarget();
    void showLook();

    FamilyActions& actions_;
    FontFamilyModel* model_;
    FaceCharacters* characters_;
    FamilyRowDelegate* delegate_;
};

} // namespace tarnwick
