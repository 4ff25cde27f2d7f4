#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class AdaptiveChoice;
class EditSection;
class EditSlider;
class PhotoEditorController;
class SheetSymbolButton;

// The Crop panel: the group "Rotate" (turn left, turn right, flip across,
// flip up and down in a wrapping row, then "Straighten" −45 … 45°) and the
// group "Crop" (the frame's aspect, seven cases, and the hint that the
// result shows on Adjust). Neither has an eye.
//
// Contract:
// - A turn adds 3 (left) or 1 (right) quarter turns modulo 4, then removes
//   the crop: two changes of the edit. A flip toggles its mirror and keeps
//   the crop.
// - Picking another aspect than the current one stores it and fits the
//   frame to it (applyAspect); picking the current one does nothing.
// - "Rotate"'s reset clears the turns, the flips and the straightening in
//   four changes and keeps the crop; "Crop"'s removes the crop, then sets
//   the aspect back to Free.
// The panel follows the controller's changes. Main thread; the controller
// outlives the panel.
class CropPanel : public QWidget {
    Q_OBJECT
public:
    explicit CropPanel(PhotoEditorController& editor, QWidget* parent = nullptr);

    // Turns by `quarters` (3 left, 1 right) and removes the crop.
    static void rotate(PhotoEditorController& editor, int quarters);
    // The frame of the chosen aspect centred on the preview, one change;
    // nothing without a preview or for Free.
    static void applyAspect(PhotoEditorController& editor);

    EditSection& rotateSection() const { return *rotate_; }
    EditSection& cropSection() const { return *crop_; }
    // Left, right, across, up and down.
    const QList<SheetSymbolButton*>& rotateButtons() const { return buttons_; }
    EditSlider& straightenSlider() const { return *straighten_; }
    AdaptiveChoice& aspectChoice() const { return *aspect_; }

private:
    void follow();

    PhotoEditorController& editor_;
    EditSection* rotate_;
    EditSection* crop_;
    QList<SheetSymbolButton*> buttons_;
    EditSlider* straighten_;
    AdaptiveChoice* aspect_;
};

} // namespace tarnwick
