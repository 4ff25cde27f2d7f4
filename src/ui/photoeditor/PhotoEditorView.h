#pragma once

#include "core/fileops/FilesQuestion.h"
#include "ui/photoeditor/LayersPanel.h"
#include "ui/photoeditor/LayerCanvas.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QScrollArea;
class QShortcut;

namespace tarnwick {

class AppState;
class TabModel;
class PanelColumn;
class LayerOverlay;
class PhotoCanvas;
class PhotoEditorController;
class PhotoTopBar;
class SheetEmptyState;
class ThemeDivider;
class ToolTab;
class ToolTabJob;

// The photo editor, as the window's sheet (exactly 1120 × 760 on the base
// colour, with Close) or filling a tool tab (on the pane colour, without):
// the top bar (PhotoTopBar), a divider and the body, over one
// PhotoEditorController that loads the picture when first shown.
//
// Contract:
// - Body: "Cannot open the image" with the file's name once loading failed;
//   else, 640 points wide and more, the canvas beside a divider and a
//   300-wide scrolling column of the panel padded 12; narrower, one
//   scrolling column of the canvas 340 high, a divider and the panel.
// - Buttons: before/after toggles before mode; Undo and Redo need a step
//   to take; Reset (the default edit) needs a changed edit; Save Copy needs
//   the picture and no save running; Save also needs the edit to differ
//   from the saved one; Close runs the dismiss action.
// - Keys, while the editor is the tool in front (always as a sheet): B
//   toggles before mode, except while a text field has focus, so typing
//   "b" into a mark never toggles it; Ctrl+Z undoes, Ctrl+Shift+Z redoes,
//   Ctrl+S saves over the picture, each only when its button is enabled.
// - In a tool tab the tab is busy while the edit is unsaved, so closing it
//   asks "Discard changes?"; discarding closes it without saving.
// - A save selects the written file in the tool's source tab, else in the
//   active tab of the active pane, and reloads every tab.
// - The Layers panel adds, lists, arranges and inspects layers; a group
//   of `layers` given by the caller takes the place of the standard one.
//   "Image…" asks for pictures (several) in the folder a save would reveal
//   in, and adds the readable ones at the canvas centre. Over the picture
//   the LayerOverlay draws and drags, filling in the layer canvas handlers
//   the caller did not give; the Select group is SelectSection's.
// Main thread; the state outlives the view.
class PhotoEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 1120;
    static constexpr int kSheetHeight = 760;
    static constexpr int kNarrowBelow = 640;
    static constexpr int kColumnWidth = 300;
    static constexpr int kNarrowCanvasHeight = 340;
    static constexpr int kColumnPadding = 12;

    PhotoEditorView(AppState& app, QUrl url, ToolTab* tool, LayersPanel::Contents layers = {},
                    LayerCanvas::Handlers layerCanvas = {}, QWidget* parent = nullptr);
    ~PhotoEditorView() override;

    PhotoEditorController& controller() const { return *editor_; }
    bool inTab() const { return tool_ != nullptr; }
    bool isNarrow() const { return narrow_; }
    PhotoTopBar& topBar() const { return *topBar_; }
    PhotoCanvas& canvas() const { return *canvas_; }
    LayerOverlay& layerOverlay() const { return *overlay_; }
    PanelColumn& column() const { return *column_; }
    QScrollArea& scroller() const { return *scroll_; }
    // None until loading failed.
    SheetEmptyState* emptyState() const { return empty_; }

    void toggleBefore();
    void resetEdit();

    // What asks which pictures to add; the window-modal files chooser
    // unless a test gives another.
    using ChooseFiles = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)>;
    void setFilesChooser(ChooseFiles chooser) { chooseFiles_ = std::move(chooser); }
    // "Image…": the chooser, then a picture layer per readable picture.
    static QCoro::Task<> chooseImageLayers(QPointer<PhotoEditorView> view);

    // As narrow as the stacked body, whichever body is shown: the side by
    // side body's own minimum would keep a narrowing pane from ever
    // reaching the width where the body stacks.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange(bool narrow);
    void follow();
    void followFailure();
    void followKeys();
    TabModel* revealTab() const;
    LayersPanel::Contents standardLayers(LayersPanel::Contents given);

    AppState& app_;
    QPointer<ToolTab> tool_;
    ToolTabJob* job_ = nullptr;
    PhotoEditorController* editor_;
    PhotoTopBar* topBar_;
    QWidget* body_;
    LayerOverlay* overlay_;
    PhotoCanvas* canvas_;
    ThemeDivider* sideDivider_;
    ThemeDivider* stackDivider_;
    QWidget* columnHolder_;
    PanelColumn* column_;
    QScrollArea* scroll_;
    SheetEmptyState* empty_ = nullptr;
    ChooseFiles chooseFiles_;
    QShortcut* beforeKey_;
    QShortcut* undoKey_;
    QShortcut* redoKey_;
    QShortcut* saveKey_;
    bool narrow_ = false;
    bool arranged_ = false;
    bool loaded_ = false;
};

} // namespace tarnwick
