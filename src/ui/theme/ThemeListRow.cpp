/*
 * Builds one clickable row of texts, dots and a checkmark, and restyles it through show(), which
 * the constructor calls too so that a new row is filled at once. listed_ is the theme a click
 * stands for and look_.shown the one drawn; they differ while the selected theme is being edited.
 * The row paints just the selection tint, and its child widgets draw the rest on top.
 */
#include "ui/theme/ThemeListRow.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeText.h"
#include "ui/theme/SignatureDots.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

ThemeListRow::ThemeListRow(const ThemeSpec& listed, QWidget* parent)
    : QAbstractButton(parent)
    , listed_(listed)
    , name_(new ThemeText({.size = 14, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideRight}))
    , family_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                             .elide = Qt::ElideRight}))
    , edited_(new ThemeText({.size = 9, .weight = QFont::Medium, .tracking = true, .ink = [] { return Theme::accentInk().resolve(); }},
                            localized(QStringLiteral("edited"))))
    , dots_(new SignatureDots(listed, 8))
    , check_(new ThemeText({.size = 10, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                            .ink = [] { return Theme::accentInk().resolve(); }},
                           QStringLiteral("✓")))
{
    setCursor(Qt::PointingHandCursor);
    // Without this a press on a text or dot would go to that child first; now the whole row acts
    // as the button.
    for (QWidget* part : std::initializer_list<QWidget*>{name_, family_, edited_, dots_, check_})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(name_);
    auto* detail = new QHBoxLayout;
    detail->setSpacing(5);
    detail->addWidget(family_);
    detail->addWidget(edited_);
    detail->addStretch(1);
    texts->addLayout(detail);
    // SignatureDots centres its dots in its own width, so it is kept at its natural width here;
    // stretched, the dots would drift to the middle.
    texts->addWidget(dots_, 0, Qt::AlignLeft);
    // Adding the nested layouts to the row's own layout also makes this the parent of the widgets
    // in them, which were created without one.
    row->addLayout(texts, 1);
    row->addWidget(check_, 0, Qt::AlignTop);
    check_->setContentsMargins(0, 3, 0, 0);
    // Keeps the row's height whether or not the mark shows.
    QSizePolicy keep = check_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    check_->setSizePolicy(keep);
    show(listed, {.shown = listed});
}

// This name hides QWidget::show() for callers holding a ThemeListRow; setVisible(true) still makes
// the widget visible.
void ThemeListRow::show(const ThemeSpec& listed, Look look)
{
    listed_ = listed;
    look_ = std::move(look);
    // Taken from look_, since the parameter has just been moved from.
    const ThemeSpec& shown = look_.shown;
    // Changes the weight on a copy of the present style, so size, tracking and eliding stay as the
    // constructor set them.
    ThemeText::Style nameStyle = name_->style();
    nameStyle.weight = look_.selected ? QFont::DemiBold : QFont::Medium;
    name_->setStyle(nameStyle);
    name_->setText(shown.name.isEmpty() ? localized(QStringLiteral("Untitled")) : shown.name);
    family_->setText(shown.fontFamily);
    edited_->setVisible(look_.edited);
    dots_->setSpec(shown);
    check_->setVisible(look_.current);
    update();
}

void ThemeListRow::paintEvent(QPaintEvent*)
{
    if (!look_.selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accentTint());
    const double radius = SheetButtonStyle::radius();
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 0, -4, 0), radius, radius);
}

} // namespace tarnwick
