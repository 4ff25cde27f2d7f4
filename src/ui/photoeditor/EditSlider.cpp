/*
 * Ties a title, a printed number and a slider to one bound value. A slider move or a double-click
 * on the title writes through the binding and then calls refresh, which reads the value back for
 * the number, the title's ink and the slider. Changes made elsewhere need a refresh from outside.
 */
#include "ui/photoeditor/EditSlider.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

EditSlider::EditSlider(const QString& title, Binding value, double lower, double upper, const QString& format,
                       double neutral, QWidget* parent)
    : QWidget(parent), binding_(std::move(value)), format_(format), neutral_(neutral)
{
    ThemeText::Style titleStyle;
    titleStyle.size = 12;
    titleStyle.tracking = true;
    // The ink is a closure over the live value, so it needs binding_ and neutral_ to be set first.
    titleStyle.ink = [this] { return (atNeutral() ? Theme::textDim() : Theme::text()).resolve(); };
    title_ = new ThemeText(titleStyle, localized(title), this);
    title_->setToolTip(localized(u"Double-click to reset"_s));
    title_->installEventFilter(this);

    ThemeText::Style valueStyle;
    valueStyle.size = 11;
    valueStyle.tracking = true;
    valueStyle.ink = [] { return Theme::textDim().resolve(); };
    value_ = new ThemeText(valueStyle, {}, this);

    slider_ = new ThemeSlider({binding_.get,
                               [this](double changed) {
                                   binding_.set(changed);
                                   refresh();
                               }},
                              lower, upper, std::nullopt, ThemeSlider::Marks::none(), [](bool) {}, std::nullopt,
                              this);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(value_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(slider_);
    refresh();
}

bool EditSlider::atNeutral() const
{
    // Exact on purpose of the display: with a neutral of 0 and "%+.2f", a value of 0.004 prints as
    // +0.00 yet is not neutral.
    return binding_.get() == neutral_;
}

// The format must hold a single conversion for a double, as that is the one argument passed.
void EditSlider::refresh()
{
    // printf's formatting, the same in every locale.
    value_->setText(QString::asprintf(format_.toUtf8().constData(), binding_.get()));
    // The style itself is unchanged, but its ink depends on the value, so it is applied again.
    title_->setStyle(title_->style());
    slider_->update();
}

bool EditSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == title_ && event->type() == QEvent::MouseButtonDblClick) {
        binding_.set(neutral_);
        refresh();
        // The double-click is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
