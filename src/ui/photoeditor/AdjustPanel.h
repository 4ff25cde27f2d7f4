#pragma once

#include "media/photo/PhotoEdit.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <array>

namespace tarnwick {

class AdaptiveChoice;
class CurveEditor;
class EditSection;
class EditSlider;
class HistogramView;
class PhotoEditorController;
class SmallCheck;

// The Adjust panel: seven groups, "Light", "Levels", "Curve", "Color",
// "Detail", "Effects" (each with its eye over its switch in the edit) and
// "Size" (no eye): the sliders of kSliders in their groups, the levels'
// histogram of the preview with its black and white points above Black,
// Midtones and White, the tone curve, the "Black & White" check after Hue,
// and the long side of the saved picture ("4096 px" … "800 px",
// "Original") with its caption.
//
// Contract: a group's reset puts its own values back to those of a fresh
// edit in one change and never touches its switch; every control writes
// the edit at once and keeps nothing; the panel follows the controller's
// changes (edit, histogram). Main thread; the controller outlives it.
class AdjustPanel : public QWidget {
    Q_OBJECT
public:
    struct Slider {
        const char16_t* group;
        const char16_t* title;
        double PhotoEdit::*field;
        double lower;
        double upper;
        const char16_t* format;
        double neutral;
    };
    static const std::array<Slider, 17> kSliders;
    // Long sides offered, then none ("Original").
    static constexpr std::array<int, 5> kLongSides{4096, 2048, 1600, 1080, 800};

    explicit AdjustPanel(PhotoEditorController& editor, QWidget* parent = nullptr);

    // In the order of their groups.
    const QList<EditSection*>& sections() const { return sections_; }
    // The slider titled `title` (English); none when there is none.
    EditSlider* slider(const QString& title) const;
    HistogramView& histogram() const { return *histogram_; }
    CurveEditor& curve() const { return *curve_; }
    SmallCheck& monochrome() const { return *monochrome_; }
    AdaptiveChoice& sizeChoice() const { return *size_; }

private:
    void follow();

    PhotoEditorController& editor_;
    QList<EditSection*> sections_;
    QList<std::pair<QString, EditSlider*>> sliders_;
    HistogramView* histogram_;
    CurveEditor* curve_;
    SmallCheck* monochrome_;
    AdaptiveChoice* size_;
};

} // namespace tarnwick
