/*
 * Joins a line edit to the caller's text and paints the label, box and placeholder around it.
 * Typing goes out through the binding's setter, and refresh() brings in changes the caller made;
 * both compare first, so neither echoes the other. The editor itself is transparent: the rounded
 * box is painted by the field, at the place the layout gives to boxHolder_. Showing and hiding the
 * field start and end the request for focus.
 */
#include "ui/deck/DeckField.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// The line edit of a field: Return belongs to the field's own submit
// action, when it has one, before any Return shortcut of the page.
class FieldEditor : public QLineEdit {
public:
    explicit FieldEditor(std::function<void()> onSubmit) : onSubmit_(std::move(onSubmit))
    {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        if (onSubmit_)
            connect(this, &QLineEdit::returnPressed, this, [this] { onSubmit_(); });
    }

protected:
    bool event(QEvent* event) override
    {
        // Qt sends ShortcutOverride before it tries shortcuts. Accepting it makes the key arrive
        // as an ordinary press, which then emits returnPressed and runs the submit action. Without
        // one, the event takes QLineEdit's usual course, so a shortcut around the field can still
        // have Return.
        if (event->type() == QEvent::ShortcutOverride && onSubmit_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

private:
    std::function<void()> onSubmit_;
};

} // namespace

DeckField::DeckField(const QString& label, Binding text, const QString& prompt, bool monospaced, bool large,
                     bool autofocus, std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), large_(large), autofocus_(autofocus)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(large ? 12 : 8);
    label_ = new ThemeText({.size = large ? 13.0 : 12.0,
                            .tracking = true,
                            .ink = DeckColors::role(large ? Theme::text() : Theme::textDim())},
                           localized(label));
    stack->addWidget(label_);

    boxHolder_ = new QWidget;
    auto* padded = new QVBoxLayout(boxHolder_);
    const int side = large ? 16 : 12;
    const int vertical = large ? 13 : 10;
    padded->setContentsMargins(side, vertical, side, vertical);
    editor_ = new FieldEditor(std::move(onSubmit));
    padded->addWidget(editor_);
    stack->addWidget(boxHolder_);

    // This and the recolouring below work on editor_, so they must stay after its creation.
    setMonospaced(monospaced);
    const auto recolour = [this] {
        QPalette colours = editor_->palette();
        colours.setColor(QPalette::Text, Theme::text().resolve());
        // A clear base lets the box painted by the field show through the editor.
        colours.setColor(QPalette::Base, Qt::transparent);
        editor_->setPalette(colours);
        update();
    };
    recolour();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, recolour);

    placeholder_ = new ThemeText({.size = 13,
                                  .tracking = true,
                                  .ink = DeckColors::role(Theme::promptInk()),
                                  .elide = Qt::ElideRight,
                                  .leastScale = 0.8},
                                 localized(prompt), editor_);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    editor_->installEventFilter(this);

    // Set before the connection is made, so the first fill isn't written back to the caller. The
    // placeholder's first state therefore has to be set by hand at the end.
    editor_->setText(text_.get());
    connect(editor_, &QLineEdit::textChanged, this, [this](const QString& now) {
        placeholder_->setVisible(now.isEmpty());
        // When refresh() puts the caller's own text into the editor, the two are already equal and
        // the setter isn't called.
        if (text_.get() != now)
            text_.set(now);
    });
    placeholder_->setVisible(editor_->text().isEmpty());
}

void DeckField::setMonospaced(bool monospaced)
{
    QFont font = Typography::contentFont(13);
    if (monospaced) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system's fixed font brings its own size; this brings it to that of the content font.
        font.setPointSizeF(13);
    }
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    editor_->setFont(font);
}

void DeckField::refresh()
{
    const QString now = text_.get();
    // Setting equal text would still move the cursor to the end and drop the selection and the
    // undo history.
    if (editor_->text() != now)
        editor_->setText(now);
}

QColor DeckField::fieldFill() const
{
    return large_ ? DeckColors::raised() : DeckColors::at(Theme::text().resolve(), 0.05);
}

// The holder is a direct child of the field, so its geometry is already in the field's
// coordinates.
QRect DeckField::box() const { return boxHolder_->geometry(); }

void DeckField::placePlaceholder()
{
    // Over the editor's text area, where typed text would start.
    const QRect area = editor_->rect().adjusted(2, 0, -2, 0);
    placeholder_->setGeometry(area);
}

bool DeckField::eventFilter(QObject* watched, QEvent* event)
{
    // The placeholder is a child of the editor but in no layout, so it has to follow each resize
    // here.
    if (watched == editor_ && event->type() == QEvent::Resize)
        placePlaceholder();
    return QWidget::eventFilter(watched, event);
}

void DeckField::showEvent(QShowEvent*)
{
    placePlaceholder();
    if (!autofocus_)
        return;
    // Drops the request of an earlier showing, so that two never run side by side. The task object
    // stands for the request: it is handed to delayedFocus(), and deleting it ends the asking.
    delete focusTask_;
    focusTask_ = new QObject(this);
    delayedFocus(focusTask_, focusing(*editor_));
}

// The QPointer turns null once the task is gone, so hiding a field without a request deletes
// nothing.
void DeckField::hideEvent(QHideEvent*) { delete focusTask_; }

void DeckField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(large_ ? 14 : 10);
    const QRectF area(box());
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, fieldFill());
    QPainterPath edge;
    // Half a point in on each side, so the whole 1-point line falls inside the box.
    edge.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.strokePath(edge, QPen(Theme::controlOutline().resolve(), 1));
}

} // namespace tarnwick
