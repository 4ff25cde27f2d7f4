#pragma once

#include "ui/kit/ThemeSlider.h"
#include "ui/studio/StudioBinding.h"

#include <QWidget>

namespace tarnwick {

class StudioRowLabel;

// A titled slider row of the studio's cards for one number of the style:
// the title (StudioRowLabel) over a ThemeSlider, 6 points apart, leading
// aligned. The slider moves continuously (no step) over `lower`…`upper`
// (ordered, constant), shows `marks`, is tinted in the signal orange and
// reads and writes the value only through `value`. It keeps no copy:
// `refresh` redraws what the binding says now. Main thread.
class StudioSlider : public QWidget {
    Q_OBJECT
public:
    StudioSlider(const QString& title, StudioStyleBinding<double> value, double lower, double upper,
                 ThemeSlider::Marks marks = ThemeSlider::Marks::none(), QWidget* parent = nullptr);

    StudioRowLabel& title() const { return *title_; }
    ThemeSlider& slider() const { return *slider_; }
    void refresh();

private:
    StudioRowLabel* title_;
    ThemeSlider* slider_;
};

} // namespace tarnwick
