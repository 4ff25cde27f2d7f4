#pragma once

#include "media/photo/Annotation.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace tarnwick {

class EditSection;
class EditSlider;
class PhotoEditorController;
class SheetSymbolButton;
class ThemeText;

// One colour of the markup palette: an 18-point circle of the colour,
// ringed inside its edge in the theme's text colour 2 points wide while it
// is the chosen colour, else in the stroke colour 1 point wide.
class MarkupSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSide = 18;

    MarkupSwatch(std::uint32_t color, std::function<bool()> chosen, QWidget* parent = nullptr);

    std::uint32_t color() const { return color_; }
    bool ringed() const { return chosen_(); }
    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t color_;
    std::function<bool()> chosen_;
};

// The Annotate panel: one group "Annotate" (no eye; its reset removes
// every mark in one change) holding the seven markup tools in a wrapping
// row (the chosen one in the primary weight), the eight palette colours,
// the "Width" slider (1 … 40, "%.0f px", neutral 6) and the caption
// "N marks — drawn on the saved image".
//
// Contract: the tool, colour and width are the controller's and are not
// part of the edit. Picking a tool, also the one already chosen, ends a
// text entry being placed (`endTextEntry`). The panel follows the
// controller's changes. Main thread; the controller outlives the panel.
class MarkupPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<std::uint32_t, 8> kPalette{0xDE4A37, 0xF0912C, 0xEBC64A, 0x4C9A5A,
                                                           0x3A698A, 0xB9B9BE, 0xFFFFFF, 0x101014};

    MarkupPanel(PhotoEditorController& editor, std::function<void()> endTextEntry, QWidget* parent = nullptr);

    // The tool's button symbol.
    static QString symbol(DrawTool tool);
    // "1 mark — drawn on the saved image".
    static QString caption(qint64 marks);

    EditSection& section() const { return *section_; }
    // In DrawTool order.
    const QList<SheetSymbolButton*>& toolButtons() const { return tools_; }
    const QList<MarkupSwatch*>& swatches() const { return swatches_; }
    EditSlider& widthSlider() const { return *width_; }
    ThemeText& captionText() const { return *caption_; }

private:
    void follow();

    PhotoEditorController& editor_;
    EditSection* section_;
    QList<SheetSymbolButton*> tools_;
    QList<MarkupSwatch*> swatches_;
    EditSlider* width_;
    ThemeText* caption_;
};

} // namespace tarnwick
