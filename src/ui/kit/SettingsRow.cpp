#include "ui/kit/SettingsRow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& note, QWidget* control, bool localizes,
                         QWidget* parent)
    : QWidget(parent)
    , title_(new ThemeText({.size = 12, .tracking = true, .wraps = true}, localizes ? localized(title) : title))
    , note_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}))
    , control_(control)
    , localizes_(localizes)
{
    auto* head = new QHBoxLayout(this);
    head->setContentsMargins(kPadding, kVerticalPadding, kPadding, kVerticalPadding);
    head->setSpacing(kPadding);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title_);
    texts->addWidget(note_);
    head->addLayout(texts, 1);
    if (control_)
        head->addWidget(control_, 0, Qt::AlignVCenter);
    title_->setVisible(!title.isEmpty());
    setNote(note);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void SettingsRow::setNote(const std::optional<QString>& note)
{
    note_->setText(note ? (localizes_ ? localized(*note) : *note) : QString());
    note_->setVisible(note.has_value());
}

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
    painter.fillRect(QRectF(kPadding, height() - 1, width() - kPadding, 1), Theme::stroke().resolve());
}

} // namespace tarnwick
