#pragma once

#include "media/photo/Annotation.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace tarnwick {

class ColorSwatch;
class ColorSwatches;
class EditSection;
class EditSlider;
class PhotoEditorController;
class SheetSymbolButton;
class ThemeText;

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
    MarkupPanel(PhotoEditorController& editor, std::function<void()> endTextEntry, QWidget* parent = nullptr);

    // The tool's button symbol.
    static QString symbol(DrawTool tool);
    // "1 mark — drawn on the saved image".
    static QString caption(qint64 marks);

    EditSection& section() const { return *section_; }
    // In DrawTool order.
    const QList<SheetSymbolButton*>& toolButtons() const { return tools_; }
    const QList<ColorSwatch*>& swatches() const;
    EditSlider& widthSlider() const { return *width_; }
    ThemeText& captionText() const { return *caption_; }

private:
    void follow();

    PhotoEditorController& editor_;
    EditSection* section_;
    QList<SheetSymbolButton*> tools_;
    ColorSwatches* swatches_;
    EditSlider* width_;
    ThemeText* caption_;
};

} // namespace tarnwick
