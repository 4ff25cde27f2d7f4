#pragma once

#include <QList>
#include <QWidget>

namespace tarnwick {

class PhotoEditorController;
class SheetButton;
class SheetSymbolButton;

// The Select group's content, two wrapping rows 6 points apart: the four
// tool buttons (Move, Rectangle, Ellipse, Lasso: a symbol each, named by
// its help text, the current tool's in primary weight) and "Subject"; then
// "Remove Background", "Mask Layer" or "Mask Background" (whichever the
// mask would go to), "Delete Selected", "Layer via Copy" and "Deselect".
//
// Contract: a tool button sets the tool and nothing else. "Subject" and
// "Remove Background" are disabled while work shows its busy text; the
// other four while there is no selection. The buttons run
// PhotoSelectionActions. Main thread; the controller outlives the content.
class SelectSection : public QWidget {
    Q_OBJECT
public:
    explicit SelectSection(PhotoEditorController& editor, QWidget* parent = nullptr);

    // In the order of PhotoLayerTool's cases.
    const QList<SheetSymbolButton*>& toolButtons() const { return tools_; }
    SheetButton& subjectButton() const { return *subject_; }
    // "Remove Background", the mask button, "Delete Selected", "Layer via
    // Copy", "Deselect".
    const QList<SheetButton*>& commandButtons() const { return commands_; }

private:
    void follow();

    PhotoEditorController& editor_;
    QList<SheetSymbolButton*> tools_;
    SheetButton* subject_;
    QList<SheetButton*> commands_;
};

} // namespace tarnwick
