/*
 * Shows a model's text in an editor and lays syntax colours over it. A change in the model leads
 * to update, which puts the text in through applyContent when the reset token has moved; typing
 * only restarts a delay timer. When that timer fires, the text is coloured on the work pool and
 * the spans come back to apply. Putting text in, scheduling a run and switching models each raise
 * generation_, so an answer carrying an older number is discarded.
 */
#include "ui/preview/text/CodeEditorView.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "files/text/SyntaxHighlighter.h"
#include "platform/threads/WorkPool.h"
#include "ui/preview/text/CodeTextView.h"
#include "ui/preview/text/TextEditorModel.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// Takes its arguments by value, since the coroutine outlives the call that starts it. `apply` may
// hold a bare pointer to the view, so it is called only after the guarded pointer shows the view
// is still there.
QCoro::Task<> colourLater(QPointer<CodeEditorView> view, QString text, SyntaxLanguage language,
                          std::function<void(const QString&, const QList<SyntaxSpan>&)> apply)
{
    // Named futures: g++ 12 frees a temporary inside a co_await expression.
    QFuture<QList<SyntaxSpan>> colouring = QtConcurrent::run(
        &workPool(), [text, language] { return SyntaxHighlighter::highlight(text, language); });
    const QList<SyntaxSpan> spans = co_await colouring;
    if (view)
        apply(text, spans);
}

} // namespace

CodeEditorView::CodeEditorView(TextEditorModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), textView_(new CodeTextView(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(textView_);
    textView_->document()->setDocumentMargin(6);
    // Neither overwriting nor leaving, so a file changed by another program raises the conflict
    // question instead of being replaced.
    textView_->onSave = [this] {
        if (model_)
            model_->save(false, false);
    };

    delay_.setSingleShot(true);
    // Reads generation_ when it fires, not when it was started, so the run carries the number of
    // the latest schedule.
    connect(&delay_, &QTimer::timeout, this, [this] { colourInBackground(generation_); });
    // The model hears of the changes themselves from the document.
    connect(textView_, &QPlainTextEdit::textChanged, this, [this] {
        // Putting text in changes the document too; applyContent schedules its own colouring, so
        // that change is not taken for typing.
        if (!applying_)
            scheduleHighlight(false, kEditDelayMs);
    });
    attach();
    const auto themeChanged = [this] {
        applyTheme();
        scheduleHighlight(false, 0);
    };
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, themeChanged);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, themeChanged);
    applyTheme();
    applyContent();
}

void CodeEditorView::setModel(TextEditorModel& model)
{
    disconnect(modelWatch_);
    if (model_ && model_->textView() == textView_)
        model_->setTextView(nullptr);
    model_ = &model;
    // Colouring under way was for the last file's text.
    ++generation_;
    delay_.stop();
    // Tokens start at 0 and only go up, so -1 matches none and the new model's text goes in even
    // when both models stand at the same token.
    appliedToken_ = -1;
    attach();
    applyContent();
}

void CodeEditorView::attach()
{
    model_->setTextView(textView_);
    modelWatch_ = connect(model_.data(), &TextEditorModel::changed, this, [this] { update(); });
}

// Answers the model's changed signal. Until content is there applyContent returns without
// recording the token, so the next signal tries again.
void CodeEditorView::update()
{
    if (appliedToken_ != model_->resetToken())
        applyContent();
    textView_->setReadOnly(model_->readOnly());
}

void CodeEditorView::applyTheme()
{
    QPalette palette = textView_->palette();
    palette.setColor(QPalette::Base, Theme::pane().resolve());
    palette.setColor(QPalette::Text, Theme::text().resolve());
    QColor selection = Theme::accent();
    selection.setAlphaF(0.45);
    palette.setColor(QPalette::Highlight, selection);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    textView_->setPalette(palette);
}

void CodeEditorView::applyContent()
{
    if (!model_->content())
        return;
    ++generation_;
    delay_.stop();
    applying_ = true;
    model_->showText();
    applying_ = false;
    textView_->setFont(CodeTextView::regularFont());
    // Undo never goes back past a load or a revert.
    textView_->document()->clearUndoRedoStacks();
    textView_->setReadOnly(model_->readOnly());
    appliedToken_ = model_->resetToken();
    const bool immediate = model_->content()->text.size() < kImmediateLength;
    if (!immediate)
        colourScreen();
    scheduleHighlight(immediate, 0);
}

void CodeEditorView::colourScreen()
{
    QTextDocument& document = *textView_->document();
    const int top = textView_->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int bottom = textView_->cursorForPosition(QPoint(0, textView_->viewport()->height())).blockNumber();
    const QTextBlock first = document.findBlockByNumber(std::max(0, top - kScreenMarginLines));
    QTextBlock last = document.findBlockByNumber(std::min(document.blockCount() - 1, bottom + kScreenMarginLines));
    if (!last.isValid())
        last = document.lastBlock();
    const qsizetype end = last.position() + last.length() - 1;
    apply(SyntaxHighlighter::highlightLines(textView_->toPlainText(), model_->language(), first.position(), end), first,
          last);
}

// Replaces whatever was pending: the timer stops and the raised generation_ voids a run already on
// the pool.
void CodeEditorView::scheduleHighlight(bool immediate, int delayMs)
{
    ++generation_;
    delay_.stop();
    if (immediate) {
        apply(SyntaxHighlighter::highlight(textView_->toPlainText(), model_->language()));
        return;
    }
    delay_.start(delayMs);
}

void CodeEditorView::colourInBackground(quint64 generation)
{
    colourLater(this, textView_->toPlainText(), model_->language(),
                [this, generation](const QString& coloured, const QList<SyntaxSpan>& spans) {
                    // A newer run follows, or the user typed on: this one is stale.
                    if (generation != generation_ || coloured != textView_->toPlainText())
                        return;
                    apply(spans);
                });
}

void CodeEditorView::apply(const QList<SyntaxSpan>& spans)
{
    const QTextDocument& document = *textView_->document();
    apply(spans, document.firstBlock(), document.lastBlock());
    ++appliedRuns_;
    Q_EMIT coloured();
}

void CodeEditorView::apply(const QList<SyntaxSpan>& spans, const QTextBlock& first, const QTextBlock& last)
{
    QTextDocument& document = *textView_->document();
    const qsizetype length = document.characterCount() - 1;
    QHash<int, QList<QTextLayout::FormatRange>> perBlock;
    for (const SyntaxSpan& span : spans) {
        // A span reaching past the text's end is skipped whole.
        if (span.location + span.length > length)
            continue;
        QTextCharFormat format;
        format.setForeground(color(span.token));
        if (span.token == SyntaxToken::heading)
            format.setFont(CodeTextView::boldFont());
        // A span across line breaks is laid over each line it covers.
        for (QTextBlock block = document.findBlock(int(span.location));
             block.isValid() && block.position() < span.location + span.length; block = block.next()) {
            // With the lines "ab" and "cdef", a span at 1 of length 5 becomes one unit from 1 in
            // the first block and three from 0 in the second; the break between them is in
            // neither.
            const qsizetype start = std::max<qsizetype>(span.location, block.position());
            const qsizetype end = std::min<qsizetype>(span.location + span.length, block.position() + block.length() - 1);
            if (end > start)
                perBlock[block.blockNumber()].append({int(start - block.position()), int(end - start), format});
        }
    }
    // Blocks without spans get an empty list, which wipes their former colours.
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= last.blockNumber(); block = block.next())
        block.layout()->setFormats(perBlock.value(block.blockNumber()));
    // setFormats by itself does not tell the document's layout; this has the blocks laid out and
    // painted anew.
    document.markContentsDirty(first.position(), last.position() + last.length() - first.position());
}

// Theme colours are read at the moment of a run, so a theme switch shows in the text only once it
// is coloured again.
QColor CodeEditorView::color(SyntaxToken token)
{
    switch (token) {
    case SyntaxToken::keyword:
    case SyntaxToken::tag: return Theme::accent();
    case SyntaxToken::string: return QColor(78, 145, 136);
    case SyntaxToken::comment: return Theme::textDim().resolve(Theme::isDark());
    case SyntaxToken::number: return Theme::warning();
    case SyntaxToken::attribute:
    case SyntaxToken::key: return QColor(59, 123, 165);
    case SyntaxToken::heading:
    case SyntaxToken::emphasis: return Theme::text().resolve();
    }
    return Theme::text().resolve();
}

} // namespace tarnwick
