/*
 * The draft name lives in the flow's state, not here: each edit is written there at once, and the
 * field ends the naming only through FontAddFlow. Finishing the edit commits and Escape cancels,
 * both after checking that the state's current naming is still the one this field was made for.
 * The editor is frameless and transparent, so the rounded box around it is painted by the widget
 * beneath.
 */
#include "ui/fonts/FontNamingField.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FontAddFlow.h"
#include "ui/kit/DelayedFocus.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr int kOuterSide = 8;
constexpr int kOuterAbove = 2;
constexpr int kInnerSide = 8;
constexpr int kInnerAbove = 4;

} // namespace

FontNamingField::FontNamingField(FontAddFlow& flow, FontManagerState::Naming naming, QWidget* parent)
    : QWidget(parent), flow_(flow), naming_(naming), editor_(new QLineEdit(this))
{
    auto* line = new QHBoxLayout(this);
    // The editor sits inside the painted box: 8 + 8 = 16 in from each side, 2 + 4 = 6 from top and
    // bottom. sizeHint adds the same sums, so the two must change together.
    line->setContentsMargins(kOuterSide + kInnerSide, kOuterAbove + kInnerAbove, kOuterSide + kInnerSide,
                             kOuterAbove + kInnerAbove);
    line->addWidget(editor_);
    editor_->setFrame(false);
    editor_->setFont(Typography::contentFont(13));
    editor_->setPlaceholderText(localized(naming == FontManagerState::Naming::collection
                                              ? QStringLiteral("Collection name")
                                              : QStringLiteral("Folder name")));
    // Picks up a draft that already exists. setText does not emit textEdited, so filling the
    // editor never writes back to the state.
    editor_->setText(flow_.state().draftName());
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    palette.setColor(QPalette::PlaceholderText, Theme::textDim().resolve());
    editor_->setPalette(palette);
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) { flow_.state().setDraftName(text); });
    // Return and the loss of the focus alike.
    connect(editor_, &QLineEdit::editingFinished, this, [this] {
        if (flow_.state().naming() == naming_)
            flow_.commitNaming();
    });
}

QSize FontNamingField::sizeHint() const
{
    const QSize inner = editor_->sizeHint();
    return {inner.width() + 2 * (kOuterSide + kInnerSide), inner.height() + 2 * (kOuterAbove + kInnerAbove)};
}

bool FontNamingField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (flow_.state().naming() == naming_)
            flow_.cancelNaming();
        // Swallowed even when the naming is already over, so Escape reaches neither the editor nor
        // a parent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FontNamingField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-wide outline is centred on its path, so half a point more inset keeps it inside the
    // box: the left edge at 8.5 is stroked from 8 to 9.
    const QRectF box = QRectF(rect()).adjusted(kOuterSide + 0.5, kOuterAbove + 0.5, -kOuterSide - 0.5,
                                               -kOuterAbove - 0.5);
    const double radius = Theme::cornerRadius();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, Theme::elevated().resolve());
    QColor outline = Theme::accent();
    outline.setAlphaF(0.8F);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(shape);
}

void FontNamingField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (asked_)
        return;
    // Set before asking, so hiding and showing the field again does not take the focus a second
    // time.
    asked_ = true;
    // The field may be deleted before the request runs; the guarded pointer then turns it into
    // nothing.
    QPointer<QLineEdit> editor(editor_);
    delayedFocus(editor_, [editor] {
        if (editor)
            editor->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace tarnwick
