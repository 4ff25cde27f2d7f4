#pragma once

#include <QString>

namespace tarnwick {

class ThemeText;

// The captions of the editor's panels (the size's, the crop hint, the mark
// count): content font 12 with the theme's tracking, dim, wrapping onto as
// many lines as they need. The text is shown as given: callers localise.
ThemeText* panelCaption(const QString& text = {});

} // namespace tarnwick
