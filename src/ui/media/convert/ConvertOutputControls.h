#pragma once

#include <QWidget>

namespace tarnwick {

class ConvertFormatMenuButton;
class ConvertOptionsSection;
class ConvertSheetModel;
class ConvertTileGrid;
class Mono;

// The contents of the convert tool's output block, top to bottom 10 apart:
// the "OUTPUT" heading with the format menu button at its end, the format
// tiles, and the current group's options. It follows the model, its job and
// its estimates as they change.
//
// `compact` and `narrow` are the form's layout flags: either puts the tiles
// in two columns. Main thread.
class ConvertOutputControls : public QWidget {
    Q_OBJECT
public:
    ConvertOutputControls(ConvertSheetModel& model, bool compact, bool narrow, QWidget* parent = nullptr);

    void setLayoutFlags(bool compact, bool narrow);
    // Shows the model's values now.
    void refresh();

    Mono& heading() const { return *heading_; }
    ConvertFormatMenuButton& menuButton() const { return *menu_; }
    ConvertTileGrid& tileGrid() const { return *tiles_; }
    ConvertOptionsSection& options() const { return *options_; }

private:
    ConvertSheetModel& model_;
    Mono* heading_;
    ConvertFormatMenuButton* menu_;
    ConvertTileGrid* tiles_;
    ConvertOptionsSection* options_;
};

} // namespace tarnwick
