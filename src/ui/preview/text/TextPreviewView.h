#pragma once

#include "core/files/FileItem.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace tarnwick {

class AppState;
class CodeEditorView;
class GlyphImage;
class QuickLookPreview;
class StripButton;
class TextEditorModel;
class ThemeText;

// One text file in the preview pane or the Quick Look sheet: a header of
// 26-point rows (language, encoding with " BOM", line ending, the read-only
// lock, "● Edited", Revert and Save; one row where they fit, else as many as
// TextHeaderLayout needs so none is cut) over the coloured editor; only the pane
// colour while the file loads; the other preview (QuickLookPreview) when it
// is no text after all.
//
// Contract:
// - A view stands for one path at a time, each with a fresh model; the
//   file is loaded when the view is made or given the path. setItem with a
//   new modification time of the same file asks the model whether the file
//   changed under it; setItem with another path leaves the last file as the
//   view going would and loads the new one (only the pane colour until it
//   is there, an empty undo history, another preview when it is no text).
// - Leaving a file with edits (the view goes, is given another path, or the
//   program quits) saves them as the model saves when leaving, so they land
//   in the file or, when another program changed it meanwhile, in a side
//   copy; nothing typed is dropped.
// - A conflicting save asks, window-modal through the state's prompter,
//   Overwrite, Reload or Cancel; Cancel keeps the edits. An answer that
//   comes after the view left that file is spent: the leaving save already
//   took care of the edits.
// Main thread.
class TextPreviewView : public QWidget {
    Q_OBJECT
public:
    // The height of one row of the header.
    static constexpr int kHeaderHeight = 26;

    TextPreviewView(const FileItem& item, AppState& app, QWidget* parent = nullptr);
    ~TextPreviewView() override;

    void setItem(const FileItem& item);
    const FileItem& item() const { return item_; }

    TextEditorModel& model() const { return *model_; }
    // None until the file turned out to be text.
    CodeEditorView* editor() const { return editor_; }
    // None unless the file turned out not to be text.
    QuickLookPreview* fallback() const { return fallback_; }
    // The header's texts as shown ("Swift", "UTF-8 · LF"...).
    QString languageText() const;
    QString formText() const;
    QString lockText() const;
    bool showsEditedMark() const;
    StripButton& revertButton() const { return *revert_; }
    StripButton& saveButton() const { return *save_; }

private:
    void update();
    void restyle();
    void askAboutConflict();
    // Makes the model of `item_` and starts reading it.
    void loadModel();
    // Lets the model of the file left go, saving its edits first.
    static void leave(TextEditorModel* model);

    AppState& app_;
    FileItem item_;
    TextEditorModel* model_;
    QStackedLayout* pages_;
    QWidget* blank_;
    QWidget* ready_;
    QMetaObject::Connection modelWatch_;
    QWidget* header_;
    ThemeText* language_;
    ThemeText* form_;
    // The lock and its words, shown only for a file read only.
    QWidget* lockRow_ = nullptr;
    GlyphImage* lock_;
    ThemeText* lockText_;
    ThemeText* edited_;
    StripButton* revert_;
    StripButton* save_;
    CodeEditorView* editor_ = nullptr;
    QuickLookPreview* fallback_ = nullptr;
    bool asking_ = false;
};

} // namespace tarnwick
