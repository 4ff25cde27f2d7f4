/*
 * Shows a translated note or hides itself, keeping the untranslated text in note_ for callers to
 * read back.
 */
#include "ui/media/convert/ConvertNoteLine.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"

namespace tarnwick {

ConvertNoteLine::ConvertNoteLine(QWidget* parent)
    : ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}, {},
                parent)
{
    setVisible(false);
}

void ConvertNoteLine::setNote(const std::optional<QString>& note)
{
    note_ = note;
    // Without a note the previous text stays in the hidden label.
    if (note)
        setText(localized(*note));
    setVisible(note.has_value());
}

} // namespace tarnwick
