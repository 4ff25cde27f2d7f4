/*
 * Stacks settings rows on a card that paints its own background and border, under an optional
 * caption. The constructor builds only the caption and the empty card; rows then arrive one by one
 * through addRow, which puts them into the card's layout and corrects the separators on the way.
 * Rows therefore have to be added in the order they are shown.
 */
#include "ui/kit/SettingsGroup.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/ThemeText.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

class SettingsCard : public QWidget {
public:
    explicit SettingsCard(QWidget* parent) : QWidget(parent)
    {
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SheetButtonStyle::radius();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::elevated().resolve());
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // The border lies inside the edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        // A 1-point pen is centred on its path, so a path moved in by 0.5 keeps the whole stroke
        // inside the widget, and a radius smaller by the same 0.5 keeps it parallel to the corner
        // of the fill.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
};

} // namespace

SettingsGroup::SettingsGroup(const std::optional<QString>& title, bool localizes, QWidget* parent)
    : QWidget(parent)
    , card_(new SettingsCard(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (title) {
        caption_ = new ThemeText({.size = 10, .weight = QFont::DemiBold, .tracking = true,
                                  .ink = [] { return Theme::textDim().resolve(); }},
                                 (localizes ? localized(*title) : *title).toUpper(), this);
        caption_->setContentsMargins(4, 0, 0, 0);
        column->addWidget(caption_);
    }
    column->addWidget(card_);
}

SettingsRow* SettingsGroup::addRow(SettingsRow* row)
{
    // The row that was last now has one below it: with A and B present, adding C turns B's
    // separator on.
    if (!rows_.isEmpty())
        rows_.last()->setShowsSeparator(true);
    row->setParent(card_);
    // A row starts with its separator on, so the new last one has to be told to hide it.
    row->setShowsSeparator(false);
    card_->layout()->addWidget(row);
    rows_.append(row);
    return row;
}

} // namespace tarnwick
