#pragma once

#include "fonts/library/FontFace.h"

#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QScrollArea;
class QStackedLayout;

namespace tarnwick {

class CompareLayers;
class FaceSample;
class FontManagerState;
class SegmentedChoice;
class SheetButton;
class ThemeText;
class ToolEmptyState;

// The font manager's compare mode: the library's starred styles in its
// order, stacked one above another or laid over each other in the six
// palette colours at 70 %, all in the comparison text at the compare size.
// Fewer than two starred styles show "Star two or more fonts to compare".
//
// Contract:
// - The header holds the Stacked/Overlay picker, "N styles · zoom with
//   the size slider or pinch" and Clear Stars (clears every star).
// - Each style's caption is its remove button (FontLibrary::unstar) and
//   "Family — Style"; a style the library cannot draw shows in the
//   system font.
// - The sample area is white under the light preview, else the pane
//   colour; it scrolls both ways and zooms with a pinch (a native zoom
//   gesture) or Ctrl+wheel, each scaling the size it began at (state's
//   zoomChanged, zoomEnded).
// Main thread.
class FontCompareView : public QWidget {
    Q_OBJECT
public:
    explicit FontCompareView(FontManagerState& state, QWidget* parent = nullptr);

    bool showsEmptyState() const;
    ToolEmptyState& emptyState() const { return *empty_; }
    SegmentedChoice& layoutPicker() const { return *layouts_; }
    ThemeText& countText() const { return *count_; }
    SheetButton& clearButton() const { return *clear_; }
    QScrollArea& sampleArea() const { return *area_; }
    // The styles shown, in order, and their samples (stacked) or layer
    // colours (overlay).
    const QList<FontFace>& faces() const { return faces_; }
    const QList<FaceSample*>& samples() const { return samples_; }
    QList<QColor> layerColors() const;
    // The remove buttons of the captions, in order.
    QList<QAbstractButton*> removeButtons() const;
    // The colour the samples are drawn in (stacked).
    QColor sampleInk() const;
    // The captions' and the empty state's dim text: the theme's, or a grey
    // that reads on the light preview's white.
    QColor dimInk() const;
    QColor areaColor() const;

    static QString countLine(qsizetype styles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeCaption(const FontFace& face, QWidget* parent);
    void rebuild();
    void showSize();
    void showLook();

    FontManagerState& state_;
    QStackedLayout* stack_;
    ToolEmptyState* empty_;
    QWidget* content_;
    SegmentedChoice* layouts_ = nullptr;
    ThemeText* count_ = nullptr;
    SheetButton* clear_ = nullptr;
    QScrollArea* area_;
    QList<FontFace> faces_;
    QList<FaceSample*> samples_;
    QList<QAbstractButton*> removes_;
    CompareLayers* layers_ = nullptr;
    // The pinch so far, from its start.
    double pinch_ = 1;
    bool pinchRecognized_ = false;
};

} // namespace tarnwick
