/*
 * Frames the meetings views with a header, a body and an error line, and keeps them in step with
 * the centre and the calendar settings. Both change signals lead to `evaluate`, which reads the
 * state anew and sets the status, the refresh button, the body and the error. The body is either
 * the connect panel or the list, replaced only when the other kind is needed. The actions keep no
 * result here: they call the centre or the calendar, or close the popover and open the settings.
 */
#include "ui/meetings/MeetingsPopover.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCenter.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/ConnectPanel.h"
#include "ui/meetings/MeetingErrorBox.h"
#include "ui/meetings/MeetingList.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kStateMotion{200};

} // namespace

// The child widgets are made without a parent and get one when their layouts are installed on this
// widget.
MeetingsPopover::MeetingsPopover(MeetingsContext context, std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      context_(std::move(context)),
      close_(std::move(close)),
      title_(new ThemeText({.size = 13, .weight = QFont::DemiBold, .tracking = true}, localized(u"Meetings"_s))),
      status_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                             .elide = Qt::ElideRight})),
      refresh_(new ToolbarIconButton(u"arrow.clockwise"_s, u"Refresh"_s, [this] { context_.center.refresh(); })),
      settings_(new ToolbarIconButton(u"gearshape"_s, u"Meetings settings"_s, [this] { settings(); })),
      error_(new MeetingErrorBox)
{
    setFixedWidth(kWidth);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(1);
    heading->addWidget(title_);
    heading->addWidget(status_);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    header->setSpacing(4);
    header->addLayout(heading, 1);
    header->addSpacing(8);
    header->addWidget(refresh_, 0, Qt::AlignVCenter);
    header->addWidget(settings_, 0, Qt::AlignVCenter);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    frame->setSpacing(kSpacing);
    frame->addLayout(header);
    // The error starts at index 1, just under the header; the body is later inserted at that index
    // and moves it below.
    frame->addWidget(error_);
    // With reduced motion no duration is passed at all.
    const std::optional<std::chrono::milliseconds> motion = Motion::reduced() ? std::nullopt : std::optional(kStateMotion);
    refresh_->setStateMotion(motion);
    settings_->setStateMotion(motion);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::base().resolve());
    setPalette(palette);
    connect(&context_.center, &MeetingCenter::changed, this, &MeetingsPopover::evaluate);
    connect(&context_.calendar, &MeetingCalendar::changed, this, &MeetingsPopover::evaluate);
    // Needed here because the signals only tell of later changes; it also makes the first body.
    evaluate();
}

QString MeetingsPopover::statusLine(MeetingSource source, const std::optional<QString>& email, bool signedIn)
{
    switch (source) {
    case MeetingSource::off: return localized(u"Not connected"_s);
    case MeetingSource::calendar: return localized(u"Desktop Calendars"_s);
    case MeetingSource::google: break;
    }
    // Only the Google source gets this far. A known address wins even when signedIn is false; the
    // plain name is for a sign-in without an address.
    if (email)
        return u"Google · "_s + *email;
    if (signedIn)
        return u"Google"_s;
    return u"Google · "_s + localized(u"not signed in"_s);
}

bool MeetingsPopover::needsConnecting(MeetingSource source, bool signedIn)
{
    // The desktop source never needs the panel, whatever the sign-in state.
    return source == MeetingSource::off || (source == MeetingSource::google && !signedIn);
}

void MeetingsPopover::evaluate()
{
    const MeetingCalendar& calendar = context_.calendar;
    status_->setText(statusLine(calendar.source(), calendar.googleEmail(), calendar.isSignedIn()));
    // With the source off there is nothing to refresh, so the button goes; during a refresh it
    // stays but cannot be pressed.
    refresh_->setVisible(calendar.source() != MeetingSource::off);
    refresh_->setEnabled(!context_.center.isRefreshing());
    showBody(needsConnecting(calendar.source(), calendar.isSignedIn()));
    error_->setVisible(calendar.lastError().has_value());
    // An empty text replaces the old sentence once the error is gone, so the hidden box holds
    // nothing stale.
    error_->setText(calendar.lastError().value_or(QString()));
    // The body or the error may have changed the height, so the parent has to ask for the size
    // again.
    updateGeometry();
}

// The panel or the list, made when it comes and gone when it goes; the list
// starts its own timeline then.
void MeetingsPopover::showBody(bool connecting)
{
    // A body of the right kind is kept, so routine changes do not restart the list's timeline or
    // lose its scroll position. On the first call both pointers are null and this falls through.
    if (connecting ? bool(panel_) : bool(list_))
        return;
    auto* frame = static_cast<QVBoxLayout*>(layout());
    for (QWidget* old : {static_cast<QWidget*>(panel_.data()), static_cast<QWidget*>(list_.data())}) {
        if (!old)
            continue;
        // It may be the sender of the click that got here.
        frame->removeWidget(old);
        // Hidden at once, as deletion waits for the event loop and the old body would otherwise
        // show beside the new one.
        old->hide();
        old->deleteLater();
    }
    // Cleared by hand because the old widgets are still alive; otherwise the test at the top would
    // take them for the current body.
    panel_ = nullptr;
    list_ = nullptr;
    QWidget* body = nullptr;
    if (connecting)
        body = panel_ = new ConnectPanel(context_.calendar, [this] { signIn(); }, [this] { useDesktop(); }, this);
    else
        body = list_ = new MeetingList(context_.center, context_.clock, close_, this);
    // Index 0 is the header, so this puts the body between it and the error.
    frame->insertWidget(1, body);
}

void MeetingsPopover::signIn()
{
    if (!MeetingCalendar::isClientID(context_.calendar.clientID())) {
        // Where the identifier is entered; the sign-in would only fail.
        const auto openSettings = context_.openSettings;
        // The callback was copied to a local beforehand, so it can still be called if closing
        // destroys this popover.
        if (close_)
            close_();
        if (openSettings)
            openSettings(u"meetings"_s);
        return;
    }
    context_.calendar.signIn();
}

void MeetingsPopover::useDesktop()
{
    // Setting the source it already has would be no change, so the meetings are fetched again
    // instead.
    if (context_.calendar.source() == MeetingSource::calendar)
        context_.center.refresh();
    else
        context_.calendar.setSource(MeetingSource::calendar);
}

void MeetingsPopover::settings()
{
    // Copied before closing, for the same reason as in signIn: no member may be touched after
    // close_ has run.
    const auto openSettings = context_.openSettings;
    if (close_)
        close_();
    if (openSettings)
        openSettings(u"meetings"_s);
}

QSize MeetingsPopover::sizeHint() const
{
    const QLayout* frame = layout();
    // Wrapped text makes the height depend on the width, so it is asked for at the fixed width;
    // the plain hint serves only when no item depends on width.
    return QSize(kWidth, frame->hasHeightForWidth() ? frame->totalHeightForWidth(kWidth) : frame->totalSizeHint().height());
}

} // namespace tarnwick
