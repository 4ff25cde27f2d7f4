#pragma once

#include "capture/studio/StudioStyle.h"
#include "ui/studio/StudioSheetState.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <memory>

namespace tarnwick {

class ColorChooser;
class ColourWell;
class DeckSecondaryButton;
class StudioSwatch;
class ThemeText;

// The studio's "Background" card content, 14 apart: the swatch row (10
// apart) of the six gradient presets, the plain colour and the picture;
// under it the colour well "Colour" while the background is the colour,
// or the picture's name (cut in the middle) with "Choose…" at the end
// while it is a picture that has a path.
//
// Contract (main thread; the state outlives the section):
// - The ring, the well and the row follow the style as it changes, a
//   loaded one included. A gradient swatch is chosen only for its own
//   index; an index past the table rings none.
// - A gradient swatch chooses the gradient and its index (two changes),
//   the colour swatch the colour, which keeps the one chosen last; each
//   restyles once. The picture swatch and "Choose…" always ask for a
//   picture (StudioSheetState::chooseBackgroundPicture).
// - The well shows `color`; a colour picked (without alpha, through
//   `colours`) is stored as 0xRRGGBB and restyles; the background stays.
//   Choosing another background clears none of the others' fields.
class StudioBackgroundSection : public QWidget {
    Q_OBJECT
public:
    StudioBackgroundSection(StudioSheetState& state, std::shared_ptr<ColorChooser> colours,
                            QWidget* parent = nullptr);

    // A colour of 0xRRGGBB, opaque.
    static QColor colourOf(quint32 rgb);

    void selectGradient(qint64 index);
    void selectColour();
    // The well's two-way binding: the stored colour; a colour written is
    // stored as its 0xRRGGBB (StudioModel::rgb), alpha dropped, and
    // restyles.
    StudioStyleBinding<QColor> colourBinding();

    // The gradients' swatches in table order, then the colour's and the
    // picture's.
    const QList<StudioSwatch*>& swatches() const { return swatches_; }
    StudioSwatch& colourSwatch() const { return *swatches_[StudioStyle::gradients.size()]; }
    StudioSwatch& pictureSwatch() const { return *swatches_.last(); }
    QWidget& colourRow() const { return *colourRow_; }
    ColourWell& colourWell() const { return *well_; }
    QWidget& pictureRow() const { return *pictureRow_; }
    ThemeText& pictureName() const { return *pictureName_; }
    DeckSecondaryButton& chooseButton() const { return *choose_; }

private:
    void follow();
    void choosePicture();
    void pickColour();

    StudioSheetState& state_;
    std::shared_ptr<ColorChooser> colours_;
    QList<StudioSwatch*> swatches_;
    QWidget* colourRow_;
    ColourWell* well_;
    QWidget* pictureRow_;
    ThemeText* pictureName_;
    DeckSecondaryButton* choose_;
};

} // namespace tarnwick
