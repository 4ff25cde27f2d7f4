/*
 * Builds the card that offers the two ways to connect a calendar and passes clicks on to the
 * actions it was given. The only part that changes afterwards is the sign-in button, which
 * follow() sets from the calendar at construction and again at each change it reports.
 */
#include "ui/meetings/ConnectPanel.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCalendar.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/SectionCard.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

ConnectPanel::ConnectPanel(MeetingCalendar& calendar, std::function<void()> signIn, std::function<void()> useDesktop,
                           QWidget* parent)
    : QWidget(parent),
      calendar_(calendar),
      intro_(new ThemeText({.size = 12, .tracking = true, .wraps = true},
                           localized(u"Get a reminder before each call and join it with one click."_s))),
      signIn_(new SheetButton(localized(u"Sign in with Google"_s), SheetButtonStyle::Weight::primary)),
      desktop_(new SheetButton(localized(u"Use Desktop Calendars"_s), SheetButtonStyle::Weight::normal)),
      hint_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                           .wraps = true},
                          localized(u"Desktop Calendars reads the calendar files of the desktop's calendar app and "
                                    u"the files you add in Settings ▸ Meetings — no extra sign-in."_s)))
{
    intro_->setContentsMargins(4, 0, 4, 0);
    hint_->setContentsMargins(4, 0, 4, 0);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    // The texts and buttons were made without a parent; adding them to the layout installed on the
    // content widget hands them to it, and it deletes them with itself.
    stack->addWidget(intro_);
    stack->addWidget(signIn_);
    stack->addWidget(desktop_);
    stack->addWidget(hint_);
    card_ = new SectionCard(u"Connect a calendar"_s, content, this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(card_);
    // The connection owns the moved action, so no member is needed to keep it. It is called
    // without a test for emptiness, so both actions must be callable.
    connect(signIn_, &QAbstractButton::clicked, this, [action = std::move(signIn)] { action(); });
    connect(desktop_, &QAbstractButton::clicked, this, [action = std::move(useDesktop)] { action(); });
    connect(&calendar_, &MeetingCalendar::changed, this, &ConnectPanel::follow);
    // A sign-in may already be running when the panel is made, and no change signal would tell of
    // it.
    follow();
}

// Reads the state afresh instead of tracking it, so repeated signals do no harm. Disabling the
// button keeps a second click from starting another sign-in, and the end of the sign-in, however
// it went, restores text and button.
void ConnectPanel::follow()
{
    const bool signingIn = calendar_.isSigningIn();
    signIn_->setText(signingIn ? localized(u"Signing In…"_s) : localized(u"Sign in with Google"_s));
    signIn_->setEnabled(!signingIn);
}

} // namespace tarnwick
