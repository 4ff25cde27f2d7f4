/*
 * Builds the header's single row of controls once, in the constructor; after that setState only
 * swaps texts, visibility and enabled states. Clicks are forwarded as the header's own signals and
 * change nothing here, so the row looks the same until its owner answers with another setState.
 * The constructor hides none of the controls, so setState has to run before the header is first
 * shown.
 */
#include "ui/meetings/DayCalendarHeader.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"
#include "ui/meetings/DayCalendarInk.h"
#include "ui/meetings/PlainTextButton.h"

#include <QHBoxLayout>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QColor dim() { return DayCalendarInk::text(Theme::sidebarTextDim(0.9).resolve(), false); }
// Symbols are read as shapes: 3:1.
QColor symbolInk() { return DayCalendarInk::edge(Theme::sidebarTextDim(0.9).resolve()); }

SymbolButton* symbolButton(const QString& symbol, const QString& help, QSize frame)
{
    // The ink goes in as a function, not as a resolved colour, so the button can ask for it again
    // under another theme.
    auto* button = new SymbolButton(symbol, 9, symbolInk);
    button->setFrame(frame);
    button->setFixedSize(frame);
    button->setHelp(help);
    return button;
}

} // namespace

DayCalendarHeader::DayCalendarHeader(QWidget* parent) : QWidget(parent)
{
    ThemeText::Style dateStyle;
    dateStyle.size = 11;
    dateStyle.weight = QFont::DemiBold;
    dateStyle.tracking = true;
    dateStyle.ink = dim;
    date_ = new ThemeText(dateStyle);

    ThemeText::Style nowStyle;
    nowStyle.size = 10;
    nowStyle.weight = QFont::DemiBold;
    nowStyle.ink = [] { return Theme::sidebarAccent().resolve(); };
    now_ = new PlainTextButton(nowStyle, localized(u"Now"_s));
    now_->setToolTip(localized(u"Back to the current time"_s));

    earlier_ = symbolButton(u"chevron.up"_s, localized(u"Earlier"_s), {16, 14});
    later_ = symbolButton(u"chevron.down"_s, localized(u"Later"_s), {16, 14});
    for (SymbolButton* chevron : {earlier_, later_})
        chevron->setDisabledOpacity(kBlockedOpacity);
    refresh_ = symbolButton(u"arrow.clockwise"_s, localized(u"Refresh the calendar"_s), {12, 12});

    // The smallest spinner at 70 %, in a 12-point frame.
    spinner_ = new QWidget;
    // The same 12 by 12 as the refresh button, so swapping one for the other in setState does not
    // move the chevrons.
    spinner_->setFixedSize(12, 12);
    auto* arc = new TurningArc(8, symbolInk, spinner_);
    // Centred by hand, as the spinner has no layout: (12 - 8) / 2 leaves 2 on each side.
    arc->setGeometry(2, 2, 8, 8);

    // The controls were made without a parent; adding them to this layout makes them children of
    // the header, which then owns them.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(date_, 0, Qt::AlignVCenter);
    // Takes up the free width, so the date stays at the leading edge and the controls at the
    // trailing one.
    layout->addStretch(1);
    for (QWidget* each : std::initializer_list<QWidget*>{now_, earlier_, later_, refresh_, spinner_})
        layout->addWidget(each, 0, Qt::AlignVCenter);

    connect(now_, &QAbstractButton::clicked, this, &DayCalendarHeader::nowClicked);
    connect(earlier_, &QAbstractButton::clicked, this, &DayCalendarHeader::earlierClicked);
    connect(later_, &QAbstractButton::clicked, this, &DayCalendarHeader::laterClicked);
    connect(refresh_, &QAbstractButton::clicked, this, &DayCalendarHeader::refreshClicked);
}

QString DayCalendarHeader::dateText(const QDate& day)
{
    // The C locale gives English names in any user language, and a single "d" leaves the day
    // unpadded: "Dec 5", not "Dec 05".
    return QLocale::c().toString(day, u"ddd, MMM d"_s);
}

void DayCalendarHeader::setState(const QDate& day, bool shifted, bool earlier, bool later, bool refreshing)
{
    date_->setText(dateText(day));
    now_->setVisible(shifted);
    // The chevrons come and go as a pair. With earlier true and later false both show and the
    // later one is disabled, so neither jumps sideways when the window reaches an end.
    const bool moves = earlier || later;
    earlier_->setVisible(moves);
    later_->setVisible(moves);
    earlier_->setEnabled(earlier);
    later_->setEnabled(later);
    refresh_->setVisible(!refreshing);
    spinner_->setVisible(refreshing);
}

} // namespace tarnwick
