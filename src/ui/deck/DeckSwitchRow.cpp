#include "ui/deck/DeckSwitchRow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {

DeckSwitch::DeckSwitch(Binding isOn, QWidget* parent) : QAbstractButton(parent), isOn_(std::move(isOn))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        isOn_.set(!isOn_.get());
        update();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void DeckSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0.5, 0.5, width() - 1, height() - 1);
    QPainterPath capsule;
    capsule.addRoundedRect(track, track.height() / 2, track.height() / 2);
    const bool on = isOn();
    painter.fillPath(capsule, on ? signalOrange() : DeckColors::at(Theme::text().resolve(), 0.18));
    const double knob = track.height() - 3;
    const double x = on ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

DeckSwitchRow::DeckSwitchRow(const QString& title, const std::optional<QString>& note, DeckSwitch::Binding isOn,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    title_ = new ThemeText({.size = 13, .tracking = true}, localized(title));
    texts->addWidget(title_);
    if (note) {
        note_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                              localized(*note));
        texts->addWidget(note_);
    }
    // The texts take the room; the row's spacing keeps the switch more
    // than 10 points away from them.
    row->addLayout(texts, 1);
    switch_ = new DeckSwitch(std::move(isOn));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

} // namespace tarnwick
