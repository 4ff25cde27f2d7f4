#pragma once

#include <QStringList>
#include <QWidget>

#include <cstddef>

class QLineEdit;

namespace tarnwick {

class AdaptiveChoice;
class ColorSwatches;
class EditSlider;
class FontPicker;
class PhotoEditorController;
class SheetButton;
class SmallCheck;
class ThemeText;

// The controls of the selected layer, one under another: "Opacity"
// (0 … 1, "%.2f", neutral 1), the ten blend modes, "Rotation" (−180 … 180,
// "%+.0f°", neutral 0); for text the text field ("Text"), "Size" (8 … 600,
// "%.0f px", neutral 96), the font row, "Bold" and the colours; for a shape
// "Fill" and "Outline" each with "None" and the colours, "Outline width"
// (1 … 80, "%.0f px", neutral 8) while it has an outline and "Corners"
// (0 … 400, "%.0f px", neutral 0) for a rectangle; "Remove Mask" while the
// layer has a mask.
//
// Contract: every control writes the layer at `index` through
// PhotoLayerActions (a text or shape change re-measures or keeps the box
// as they say), so a layer gone or of another kind takes no change. The
// inspector follows the edit: values, the outline width, the corners and
// the mask button come and go with the layer. Typing keeps the field's
// focus and cursor. Main thread; the controller outlives the inspector.
class LayerInspector : public QWidget {
    Q_OBJECT
public:
    LayerInspector(PhotoEditorController& editor, std::size_t index, const QStringList& families,
                   QWidget* parent = nullptr);

    EditSlider& opacitySlider() const { return *opacity_; }
    AdaptiveChoice& blendChoice() const { return *blend_; }
    EditSlider& rotationSlider() const { return *rotation_; }
    // A text layer's; none for the others.
    QLineEdit* textField() const { return text_; }
    EditSlider* sizeSlider() const { return size_; }
    FontPicker* fontPicker() const { return font_; }
    SmallCheck* boldCheck() const { return bold_; }
    ColorSwatches* textColors() const { return textColors_; }
    // A shape layer's; none for the others.
    ColorSwatches* fillColors() const { return fill_; }
    ColorSwatches* outlineColors() const { return outline_; }
    EditSlider* outlineWidthSlider() const { return outlineWidth_; }
    EditSlider* cornersSlider() const { return corners_; }
    SheetButton& removeMaskButton() const { return *removeMask_; }

private:
    void follow();

    PhotoEditorController& editor_;
    std::size_t index_;
    EditSlider* opacity_;
    AdaptiveChoice* blend_;
    EditSlider* rotation_;
    QLineEdit* text_ = nullptr;
    EditSlider* size_ = nullptr;
    FontPicker* font_ = nullptr;
    SmallCheck* bold_ = nullptr;
    ColorSwatches* textColors_ = nullptr;
    ColorSwatches* fill_ = nullptr;
    ColorSwatches* outline_ = nullptr;
    EditSlider* outlineWidth_ = nullptr;
    EditSlider* corners_ = nullptr;
    SheetButton* removeMask_;
};

} // namespace tarnwick
