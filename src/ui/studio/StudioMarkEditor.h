#pragma once

#include "capture/studio/StudioMark.h"

#include <QAbstractButton>
#include <QUuid>
#include <QWidget>

#include <memory>

namespace tarnwick {

class ColorChooser;
class ColourWell;
class DeckMenu;
class DeckSecondaryButton;
class SheetTextField;
class StudioModel;
class StudioSlider;

// The editor of the selected mark in the studio's marks card, on a rounded
// plate (Theme::radius(8)) of the text colour at 5 %, padded 12, its parts
// 12 apart: the text field (text marks), "Start here" and "End here", the
// colour well (text and arrow marks), the "Size" slider ("Strength" for a
// blur; none for a picture) over 0.5…3, the "Appears" motion menu and
// "Delete mark".
//
// Contract (main thread; the model outlives the editor):
// - Every control edits the mark with `id` through the mark binding: a
//   copy with the field set replaces it (StudioModel::updateAnnotation,
//   which restyles); a mark gone meanwhile is left alone.
// - "Start here" sets the start to the playhead but at most 0.2 s before
//   the end; "End here" the end to the playhead but at least 0.2 s after
//   the start.
// - A colour picked through `colours` is stored as its sRGB 0xRRGGBB.
// - `refresh` shows the mark as the model holds it now; the text field is
//   rewritten only when it differs, so typing keeps its place.
class StudioMarkEditor : public QWidget {
    Q_OBJECT
public:
    StudioMarkEditor(StudioModel& model, QUuid id, StudioMark::Kind kind, std::shared_ptr<ColorChooser> colours,
                     QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    SheetTextField* textField() const { return text_; }
    DeckSecondaryButton& startHereButton() const { return *startHere_; }
    DeckSecondaryButton& endHereButton() const { return *endHere_; }
    ColourWell* colourWell() const { return well_; }
    StudioSlider* slider() const { return slider_; }
    DeckMenu& motionMenu() const { return *motion_; }
    QAbstractButton& deleteButton() const { return *delete_; }
    QColor plate() const;

    void refresh();
    // Asks `colours` for the mark's colour, as a click on the well does.
    void pickColour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StudioModel& model_;
    QUuid id_;
    std::shared_ptr<ColorChooser> colours_;
    SheetTextField* text_ = nullptr;
    DeckSecondaryButton* startHere_;
    DeckSecondaryButton* endHere_;
    ColourWell* well_ = nullptr;
    StudioSlider* slider_ = nullptr;
    DeckMenu* motion_;
    QAbstractButton* delete_;
};

} // namespace tarnwick
