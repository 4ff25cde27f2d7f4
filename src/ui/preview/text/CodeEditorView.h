#pragma once

#include "files/text/SyntaxToken.h"

#include <QColor>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>
#include <QWidget>

namespace tarnwick {

class CodeTextView;
class TextEditorModel;

// The editor of the text preview: the model's text in a CodeTextView,
// coloured by its language in the theme's colours.
//
// Contract:
// - The text is put in again only when the model's reset token moves (a
//   load, a revert), with an empty undo history; otherwise the view keeps
//   what the user typed. It is editable exactly when the model is not
//   read-only.
// - Colours are laid over the text without changing the document, so they
//   never reach the undo history nor count as an edit. A text under
//   kImmediateLength UTF-16 units is coloured at once when put in; of a
//   longer one the lines on screen and kScreenMarginLines either side are
//   coloured at once (as if the text began there) and the whole on the work
//   pool, as is every edit (kEditDelay after the last key); a result for a
//   text that changed meanwhile, or for a run a newer one replaced, is
//   dropped.
// - A theme change (another accent, a light/dark switch) re-applies the
//   view's colours and recolours the text without putting it in again.
// - The model takes its edits from the document (TextEditorModel::showText).
// Main thread.
class CodeEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kImmediateLength = 100000;
    static constexpr int kEditDelayMs = 200;
    static constexpr int kScreenMarginLines = 200;

    explicit CodeEditorView(TextEditorModel& model, QWidget* parent = nullptr);

    // Edits another file's model from now on; the last model keeps what it
    // took of the text and no longer hears of the view. The text is put in
    // once the new model has it.
    void setModel(TextEditorModel& model);

    CodeTextView& textView() const { return *textView_; }
    static QColor color(SyntaxToken token);

    // How many colourings of the whole text were applied, for those who wait
    // for one.
    int appliedRuns() const { return appliedRuns_; }

Q_SIGNALS:
    void coloured();

private:
    void update();
    void applyTheme();
    void applyContent();
    void scheduleHighlight(bool immediate, int delayMs);
    void colourInBackground(quint64 generation);
    void colourScreen();
    // Lays the spans over the whole text and counts a run.
    void apply(const QList<SyntaxSpan>& spans);
    // Lays the spans over the blocks from `first` to `last`, those blocks'
    // colours replaced and the others' kept.
    void apply(const QList<SyntaxSpan>& spans, const QTextBlock& first, const QTextBlock& last);

    void attach();

    // Guarded for a Ctrl+S that comes as the preview is taken down.
    QPointer<TextEditorModel> model_;
    QMetaObject::Connection modelWatch_;
    CodeTextView* textView_;
    qint64 appliedToken_ = -1;
    quint64 generation_ = 0;
    bool applying_ = false;
    int appliedRuns_ = 0;
    QTimer delay_;
};

} // namespace tarnwick
