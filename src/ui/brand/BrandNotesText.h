#pragma once

#include "ui/kit/ThemeText.h"

namespace tarnwick {

class BrandGuardianState;

// The notes section's content on the guide card: the guide's notes as
// written, in content font 13, tracked, dim, on at most four lines while
// the editor is closed (the last cut with "…") and on as many as they take
// while it is open; the whole notes are the text's tool tip. It follows the
// state's guide and editor. The card decides whether it shows. Main
// thread.
class BrandNotesText : public ThemeText {
    Q_OBJECT
public:
    static constexpr int kClosedLines = 4;

    explicit BrandNotesText(BrandGuardianState& state, QWidget* parent = nullptr);

private:
    void follow();

    BrandGuardianState& state_;
};

} // namespace tarnwick
