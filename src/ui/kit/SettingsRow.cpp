/*
 * Wraps a head in padding and paints the line under it. Texts are localized here, before they
 * reach the head, and the choice made at construction is kept so that later notes are treated
 * alike. The separator is a flag read while painting and takes no room in the layout.
 */
#include "ui/kit/SettingsRow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SettingsRowHead.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// An absent text stays absent rather than becoming an empty one, because the head hides its note
// only when there is none.
std::optional<QString> shown(const std::optional<QString>& text, bool localizes)
{
    if (text && localizes)
        return localized(*text);
    return text;
}

} // namespace

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& note, QWidget* control, bool localizes,
                         QWidget* parent)
    : QWidget(parent)
    , head_(new SettingsRowHead(localizes ? localized(title) : title, shown(note, localizes), control))
    , column_(new QVBoxLayout(this))
    , localizes_(localizes)
{
    column_->setContentsMargins(kPadding, kVerticalPadding, kPadding, kVerticalPadding);
    column_->setSpacing(8);
    column_->addWidget(head_);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

ThemeText& SettingsRow::title() const { return head_->title(); }

ThemeText& SettingsRow::note() const { return head_->note(); }

QWidget* SettingsRow::control() const { return head_->control(); }

void SettingsRow::setNote(const std::optional<QString>& note) { head_->setNote(shown(note, localizes_)); }

void SettingsRow::setShowsSeparator(bool shows)
{
    separator_ = shows;
    update();
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    if (!separator_)
        return;
    QPainter painter(this);
    // The line fills the lowest point of the bottom padding and runs to the right edge: a row 300
    // wide gets a line from 12 to 300.
    painter.fillRect(QRectF(kPadding, height() - 1, width() - kPadding, 1), Theme::stroke().resolve());
}

} // namespace tarnwick
