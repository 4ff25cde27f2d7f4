/*
 * Shows the guide's notes. Both signals run follow, which takes the line limit from the editor's
 * state and the text from the guide, and sets each only when it differs from what is shown.
 */
#include "ui/brand/BrandNotesText.h"

#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/PlainToolTip.h"

namespace tarnwick {

BrandNotesText::BrandNotesText(BrandGuardianState& state, QWidget* parent)
    : ThemeText({.size = 13, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true},
                QString(), parent),
      state_(state)
{
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandNotesText::follow);
    connect(&state_, &BrandGuardianState::editingChanged, this, &BrandNotesText::follow);
    follow();
}

void BrandNotesText::follow()
{
    // 0 stands for no limit, so the open editor shows the whole notes.
    const int lines = state_.editing() ? 0 : kClosedLines;
    if (style().lines != lines) {
        Style limited = style();
        limited.lines = lines;
        setStyle(limited);
    }
    const QString& notes = state_.guide().notes;
    if (text() != notes) {
        setText(notes);
        setToolTip(plainToolTip(notes));
    }
}

} // namespace tarnwick
