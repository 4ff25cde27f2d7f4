/*
 * Edits the comment of the selected files and writes it away from the main thread. restart begins
 * a selection with its known text, and setFacts then supplies the files, without which nothing can
 * be written. Save and Clear both go through write, which runs the edit on the work pool and comes
 * back to the main thread to refresh the app and emit written. A counter raised by restart keeps a
 * late answer from touching a box that has moved on.
 */
#include "ui/inspector/CommentBox.h"

#include "core/files/FinderComment.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tarnwick {

CommentBox::CommentBox(AppState& app, const QString& initial, QWidget* parent)
    : QWidget(parent), app_(app), initial_(initial), editor_(new QPlainTextEdit(this)),
      save_(new SheetButton(localized(QStringLiteral("Save")), SheetButtonStyle::Weight::normal, this)),
      clear_(new SheetButton(localized(QStringLiteral("Clear")), SheetButtonStyle::Weight::normal, this))
{
    editor_->setFixedHeight(62);
    editor_->setPlainText(initial_);
    QFont font = editor_->font();
    font.setPointSizeF(11);
    editor_->setFont(font);
    // The sheet holds colours as plain text, so it is rebuilt on each theme change. HexArgb keeps
    // their alpha.
    const auto restyle = [this] {
        editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                                              "border-radius: %4px; }")
                                   .arg(Theme::base().resolve().name(QColor::HexArgb),
                                        Theme::text().resolve().name(QColor::HexArgb),
                                        Theme::stroke().resolve().name(QColor::HexArgb))
                                   .arg(Theme::cornerRadius()));
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);

    ThemeText::Style style;
    style.size = 9;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    // A function rather than a colour, so the theme is read when it is called. It scales the
    // existing alpha: 0.5 becomes 0.3.
    style.ink = [] {
        QColor dim = Theme::textDim().resolve();
        dim.setAlphaF(dim.alphaF() * 0.6);
        return dim;
    };
    auto* note = new ThemeText(style, localized(QStringLiteral("File comment")), this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(save_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(note);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(editor_);
    column->addLayout(buttons);

    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { edited(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { save(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { clear(); });
    showState();
}

void CommentBox::restart(const QString& initial)
{
    // Makes the answer of a write still under way stale, which is why writing_ can be reset here
    // at once.
    ++start_;
    initial_ = initial;
    facts_.reset();
    writing_ = false;
    dirty_ = false;
    editor_->setReadOnly(false);
    // Setting a text lays the editor out anew: a box that already holds it,
    // and nothing to undo from the files before, is left as it is.
    if (editor_->document()->isUndoAvailable() || editor_->toPlainText() != initial) {
        // Keeps edited() from running for a text the user did not type. setPlainText also drops
        // the undo history, so undo cannot bring back another file's comment.
        editor_->blockSignals(true);
        editor_->setPlainText(initial);
        editor_->blockSignals(false);
    }
    showState();
}

void CommentBox::hold()
{
    // Only restart makes the editor writable again.
    editor_->setReadOnly(true);
}

void CommentBox::setFacts(std::shared_ptr<const SelectionFacts> facts)
{
    facts_ = std::move(facts);
    showState();
}

QString CommentBox::text() const
{
    return editor_->toPlainText();
}

void CommentBox::edited()
{
    // Compares whole texts, so typing back to the starting text turns Save off again.
    dirty_ = text() != initial_;
    showState();
}

void CommentBox::showState()
{
    // Call after any change to facts_, writing_, dirty_ or the text. Clear needs some text but no
    // edit.
    const bool ready = facts_ && !writing_;
    save_->setEnabled(ready && dirty_);
    clear_->setEnabled(ready && !text().isEmpty());
}

void CommentBox::save()
{
    // Copied here because the worker must not read the widget.
    const QString comment = text();
    write([comment](const QStringList& paths) { setFinderComment(comment, paths); });
}

void CommentBox::clear()
{
    // Blocked so that emptying the editor does not count as an edit; write updates the buttons
    // afterwards.
    editor_->blockSignals(true);
    editor_->clear();
    editor_->blockSignals(false);
    write([](const QStringList& paths) { clearFinderComment(paths); });
}

void CommentBox::write(std::function<void(const QStringList& paths)> edit)
{
    if (!facts_ || writing_)
        return;
    writing_ = true;
    dirty_ = false;
    showState();
    // The worker holds its own reference, so restart may drop facts_ meanwhile. The box may also
    // be destroyed, hence the QPointer, while the AppState must outlive the write.
    const std::shared_ptr<const SelectionFacts> facts = facts_;
    QPointer<CommentBox> self(this);
    AppState* app = &app_;
    const qint64 start = start_;
    answerOnMainThread(
        workPool(),
        [facts, edit] {
            edit(facts->unchangedPaths());
            return true;
        },
        [self, app, start](bool) {
        // Comes before the check because the files were edited whatever became of the box. If
        // start was 4 and restart made it 5, only this refresh happens.
        app->refreshAll();
        if (!self || self->start_ != start)
            return;
        self->writing_ = false;
        self->showState();
        // Emitted last, with the state settled, so a slot may call restart or delete the box.
        Q_EMIT self->written();
    });
}

} // namespace tarnwick
