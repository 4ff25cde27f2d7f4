/*
 * Lays a transparent Qt text editor over a card painted by hand on the same viewport. The
 * constructor fixes the layout, then restyle() loads the theme's colours into the palette and runs
 * again on each theme signal, while paintEvent resolves the card's own colours anew at each paint.
 * The two mouse handlers share a timer and a point to tell a triple-click from a fresh press. A
 * flag raised around setText keeps the program's changes out of textEdited.
 */
#include "ui/kit/NoteEditor.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

NoteEditor::NoteEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The card is drawn in paintEvent; the viewport itself stays clear.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    document()->setDocumentMargin(6);
    // The signal arrives while setPlainText is still running, so a plain flag is enough to tell
    // the program's change from the user's.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_)
            Q_EMIT textEdited(toPlainText());
    });
}

void NoteEditor::restyle()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    const QColor ink = Theme::text().resolve();
    QColor selection = Theme::accent();
    selection.setAlphaF(0.45);
    // Active and Inactive get the same colours, so the selection looks no different when the
    // window loses focus. The Disabled group keeps what it had.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Text, ink);
        colours.setColor(group, QPalette::Highlight, selection);
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);
    viewport()->update();
}

void NoteEditor::setInset(int horizontal, int vertical)
{
    // The document keeps one margin for all sides; the viewport's own
    // margins give the longer side the rest.
    const int common = std::min(horizontal, vertical);
    document()->setDocumentMargin(common);
    setViewportMargins(horizontal - common, vertical - common, horizontal - common, vertical - common);
}

void NoteEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Noted before the branch below, so a third press finds the paragraph whether the double-click
    // took a word or the whole text.
    if (event->button() == Qt::LeftButton) {
        tripleClick_.start();
        doubleClickedAt_ = event->position().toPoint();
    }
    if (!selectsAll_ || event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectAll();
    event->accept();
}

void NoteEditor::mousePressEvent(QMouseEvent* event)
{
    // isValid() comes first because the elapsed time of a timer that was never started means
    // nothing. The press must also land close to the double-click, so a quick click elsewhere just
    // places the cursor.
    const bool triple = tripleClick_.isValid() && tripleClick_.elapsed() < QApplication::doubleClickInterval()
                        && event->button() == Qt::LeftButton
                        && (event->position().toPoint() - doubleClickedAt_).manhattanLength()
                               < QApplication::startDragDistance();
    // Spent by whichever press comes next, so a fourth quick click is an ordinary one again.
    tripleClick_.invalidate();
    if (!triple) {
        QPlainTextEdit::mousePressEvent(event);
        return;
    }
    // The paragraph, not the wrapped line the base class would take.
    QTextCursor paragraph = cursorForPosition(event->position().toPoint());
    paragraph.movePosition(QTextCursor::StartOfBlock);
    paragraph.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(paragraph);
    event->accept();
}

void NoteEditor::setText(const QString& text)
{
    if (text == toPlainText())
        return;
    settingText_ = true;
    setPlainText(text);
    settingText_ = false;
}

void NoteEditor::setEditable(bool editable)
{
    setReadOnly(!editable);
    // Set after setReadOnly, which picks interaction flags of its own and would otherwise replace
    // these.
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void NoteEditor::setNoteFont(const QFont& font)
{
    setFont(font);
    document()->setDefaultFont(font);
}

void NoteEditor::setCornerRadius(double radius)
{
    radius_ = radius;
    viewport()->update();
}

QColor NoteEditor::cardFill() const { return fill_ ? fill_() : Theme::base().resolve(); }

void NoteEditor::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // viewport; two active painters on one widget are not allowed.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a point in on each side, so the 1-wide outline, which is centred on its path, is
        // not cut off at the viewport's edge.
        const QRectF card = QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(card, radius_, radius_);
        painter.fillPath(shape, cardFill());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(shape);
    }
    QPlainTextEdit::paintEvent(event);
}

} // namespace tarnwick
