/*
 * Builds the card that sets up a recording, and the small text button it uses. The constructor
 * lays out the fixed rows once, and follow() then fits them to the page, so it has to be called
 * again after the page changes. The switches keep no setting of their own: they read and write
 * through the page, which must outlive the card.
 */
#include "ui/callnotes/CallNotesRecordCard.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/callnotes/CallNotesLive.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/callnotes/CallNotesPage.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Kind = CallRecorder::Phase::Kind;

CallNotesTextButton::CallNotesTextButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(localized(title));
    setFont(Typography::contentFont(12));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CallNotesTextButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Both measures are rounded up so that the text is not cut: an advance of 41.3 and a height of
    // 14.2 give 46 by 17, with the margins of 4 and 2.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 4, int(std::ceil(metrics.height())) + 2);
}

void CallNotesTextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.setPen(CallNotesLooks::textInk());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(Theme::outlineInk(Theme::accent()), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The pen is 1.5 wide and centred on its path, so an inset of 0.75 keeps the whole stroke
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
}

CallNotesRecordCard::CallNotesRecordCard(CallNotesPage& page, QWidget* parent)
    : DeckCard(u"Record"_s, nullptr, new QWidget, parent), page_(page)
{
    column_ = new QVBoxLayout(content());
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);

    // One container holds both rows, so follow() can hide them together.
    switches_ = new QWidget;
    auto* both = new QVBoxLayout(switches_);
    both->setContentsMargins(0, 0, 0, 0);
    both->setSpacing(16);
    mic_ = new DeckSwitchRow(u"Microphone"_s, u"Your voice — marked as Me in the transcript"_s,
                             {[this] { return page_.useMic(); }, [this](bool on) { page_.setUseMic(on); }});
    system_ = new DeckSwitchRow(u"Call audio"_s,
                                u"Zoom, Meet, Teams, the browser — everything you hear, marked as Them"_s,
                                {[this] { return page_.useSystem(); }, [this](bool on) { page_.setUseSystem(on); }});
    both->addWidget(mic_);
    both->addWidget(system_);
    column_->addWidget(switches_);

    consent_ = CallNotesLooks::smallText(localized(u"Let everyone on the call know you're recording."_s),
                                         CallNotesLooks::dimInk, true);
    column_->addWidget(CallNotesLooks::symbolLine(u"exclamationmark.bubble"_s, 12, CallNotesLooks::dimInk, consent_, 8));

    auto* folderRow = new QWidget;
    auto* line = new QHBoxLayout(folderRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    folder_ = new ThemeText({.size = 12, .tracking = true, .ink = CallNotesLooks::dimInk, .elide = Qt::ElideMiddle});
    // The width of the text is ignored in the layout: a long folder name is elided in the middle
    // and does not widen the card.
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(new DeckSymbol(u"folder"_s, 12, CallNotesLooks::dimInk), 0, Qt::AlignVCenter);
    line->addWidget(folder_, 1, Qt::AlignVCenter);
    line->addSpacing(8);
    change_ = new CallNotesTextButton(u"Change…"_s);
    connect(change_, &QAbstractButton::clicked, this, [this] { page_.chooseFolder(); });
    line->addWidget(change_, 0, Qt::AlignVCenter);
    column_->addWidget(folderRow);
    // Comes last because it uses the rows, the folder text and the button made above.
    follow();
}

void CallNotesRecordCard::follow()
{
    const bool recording = page_.recorderIs(Kind::recording);
    switches_->setVisible(!recording);
    // The test of live_ lets follow() run repeatedly during a recording without building a second
    // display. The sources are read once, when the display is made.
    if (recording && !live_) {
        live_ = new CallNotesLive(page_.recorder(), page_.useMic(), page_.useSystem());
        column_->insertWidget(0, live_);
    } else if (!recording && live_) {
        delete live_;
        // Cleared so that live() gives null and the next recording builds a fresh display.
        live_ = nullptr;
    }
    mic_->toggle().update();
    system_->toggle().update();
    const QUrl folder = page_.saveFolder();
    // Both names go into one arg() call, so a folder whose own name contains "%2" is not filled in
    // a second time.
    folder_->setText(localized(u"Saves to “%1” in %2"_s)
                         .arg(displayName(folder), displayName(fileURL(parentPath(folder)))));
    change_->setVisible(!page_.busy());
}

} // namespace tarnwick
