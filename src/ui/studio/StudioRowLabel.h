#pragma once

#include "ui/kit/ThemeText.h"

namespace tarnwick {

// The caption over a group of the studio cards' controls, and the title
// of their slider rows: the localised title in the content font at 13
// points, regular, with the theme's tracking, in the text colour. Main
// thread.
class StudioRowLabel : public ThemeText {
    Q_OBJECT
public:
    explicit StudioRowLabel(const QString& title, QWidget* parent = nullptr);
};

} // namespace tarnwick
