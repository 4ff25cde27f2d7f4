/*
 * Runs one inline edit from its first showing to a single commit or cancel. Showing the field
 * queues the step that takes the focus and sets the first selection; after that, keys and focus
 * changes lead to `finish`, which lets just the first outcome through. The remembered first
 * selection and its clock are shared by the appearing step, the focus handler and the typing
 * handler, which clears it. The field draws its own rounded frame and leaves the text to
 * QLineEdit.
 */
#include "ui/filelist/FileListEditor.h"

#include "core/panes/WordRange.h"
#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace tarnwick {
namespace {

} // namespace

FileListEditor::FileListEditor(const QString& text, const QString& placeholder, QWidget* parent)
    : QLineEdit(text, parent)
{
    setPlaceholderText(placeholder);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(4, 0, 4, 0);
    const auto restyle = [this] {
        QPalette colours = palette();
        // The base is transparent so that QLineEdit does not paint over the frame drawn in
        // `paintEvent`.
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, Theme::text().resolve());
        // The list paints its own selection and clears its highlight, which
        // the field would inherit: the selected part of the name would then
        // be drawn on nothing, invisible in a dark appearance.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            colours.setColor(group, QPalette::Highlight, Theme::accent());
            colours.setColor(group, QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
        }
        setPalette(colours);
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    // `textEdited` is sent for the user's changes and not for `setText`, so text set by code is
    // not reported.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) {
        // Typing ends the protection of the first selection.
        initialSelection_.reset();
        if (onChange)
            onChange(now);
    });
}

void FileListEditor::finish(bool commit)
{
    if (finished_)
        return;
    // The flag is set before the callback, because the callback may take the focus away or call
    // `finish` again.
    finished_ = true;
    if (onFinish)
        onFinish(commit);
}

bool FileListEditor::event(QEvent* event)
{
    // Return and Escape are the editor's, whatever a window or sheet would
    // do with them.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key as an ordinary press, which
            // `keyPressEvent` then handles.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void FileListEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: finish(true); return;
    case Qt::Key_Escape: finish(false); return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void FileListEditor::focusInEvent(QFocusEvent* event)
{
    // The selection is read before the base class runs, since QLineEdit may select the whole text
    // when it gains the focus by Tab.
    const std::optional<TextRange> kept =
        hasSelectedText() ? std::optional(TextRange{selectionStart(), selectionLength()}) : std::nullopt;
    QLineEdit::focusInEvent(event);
    // The first selection wins while it is fresh. Both ranges are checked against the text, which
    // may have become shorter since.
    if (initialSelection_ && initialSince_.isValid() && initialSince_.elapsed() < kInitialMilliseconds
        && initialSelection_->location + initialSelection_->length <= text().size())
        select(*initialSelection_);
    else if (kept && kept->location + kept->length <= text().size())
        select(*kept);
}

void FileListEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus commits, unless it comes back at once (a reload).
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus() && !finished_)
            finish(true);
    });
}

void FileListEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (text().isEmpty())
        return;
    const int at = cursorPositionAt(event->position().toPoint());
    if (at >= 0 && at <= text().size())
        select(wordRange(text(), at));
}

void FileListEditor::showEvent(QShowEvent* event)
{
    QLineEdit::showEvent(event);
    if (!selectOnAppear)
        return;
    // The window is remembered weakly, so the queued step does nothing if the field has moved to
    // another window by then.
    QPointer<QWidget> window = this->window();
    QTimer::singleShot(0, this, [this, window] {
        if (window == this->window())
            appear();
    });
}

void FileListEditor::appear()
{
    // Taking the value out makes this a one-time step: a later showing finds nothing and leaves
    // the focus alone.
    const std::optional<Appearing> appearing = std::exchange(selectOnAppear, std::nullopt);
    if (!appearing)
        return;
    setFocus(Qt::OtherFocusReason);
    if (appearing->toEnd) {
        end(false);
        return;
    }
    // Selecting comes after taking the focus, which could itself change the selection.
    select(appearing->range);
    initialSelection_ = appearing->range;
    initialSince_.start();
}

void FileListEditor::select(TextRange range)
{
    setSelection(int(range.location), int(range.length));
}

void FileListEditor::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        QPainterPath shape;
        // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside
        // the widget.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(shape, Theme::elevated().resolve());
        QColor border = Theme::accent();
        border.setAlphaF(0.8);
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }
    // The text goes on top of the frame. The painter above has to be gone by now, as a widget
    // takes one active painter at a time, hence the inner block.
    QLineEdit::paintEvent(event);
}

} // namespace tarnwick
