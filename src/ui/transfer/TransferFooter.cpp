/*
 * Chooses the footer's controls from the centre's stage, its pause flag and the sheet's page, and
 * hands each finished footer to the sheet's deck. All the connected signals lead to follow, which
 * works out the two parts with leadingFor and mainFor, then either rebuilds or refreshes the main
 * button's enabled state. The buttons only call the sheet or the centre; the footer itself changes
 * when a signal comes back.
 */
#include "ui/transfer/TransferFooter.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/ThemeText.h"
#include "ui/transfer/DirectTransferSheet.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

#include <cmath>

namespace tarnwick {

using Kind = DirectTransfer::Stage::Kind;

// The switch has no default, so a compiler can warn when a new stage is not handled. Idle leaves
// the switch and takes the last return.
TransferFooter::Leading TransferFooter::leadingFor(Kind stage)
{
    switch (stage) {
    case Kind::connecting:
    case Kind::code:
    case Kind::offer: return Leading::cancel;
    case Kind::waiting: return Leading::endSession;
    case Kind::moving: return Leading::cancelRunning;
    case Kind::done:
    case Kind::failed: return Leading::closeFinished;
    case Kind::idle: break;
    }
    return Leading::closeIdle;
}

// The pause flag counts only while moving and the page only while idle. Moving and paused gives
// resume; idle on page 0 gives getCode, and on any other page connect.
TransferFooter::Main TransferFooter::mainFor(Kind stage, bool paused, int page)
{
    switch (stage) {
    case Kind::connecting:
    case Kind::waiting: return Main::none;
    case Kind::code: return Main::codesMatch;
    case Kind::offer: return Main::accept;
    case Kind::moving: return paused ? Main::resume : Main::pause;
    case Kind::done:
    case Kind::failed: return Main::newTransfer;
    case Kind::idle: break;
    }
    return page == 0 ? Main::getCode : Main::connect;
}

// As a child of the sheet, the footer object is deleted with it. The closing follow builds the
// first footer at once, so the sheet's centre and deck must already exist.
TransferFooter::TransferFooter(DirectTransferSheet& sheet)
    : QObject(&sheet)
    , sheet_(sheet)
{
    DirectTransferCenter& center = sheet_.center();
    connect(&center, &DirectTransferCenter::stageChanged, this, &TransferFooter::follow);
    connect(&center, &DirectTransferCenter::pausedChanged, this, &TransferFooter::follow);
    connect(&sheet_, &DirectTransferSheet::pageChanged, this, &TransferFooter::follow);
    // Files, code and relay do not affect which parts are chosen; these three signals matter only
    // to mainEnabled.
    connect(&sheet_, &DirectTransferSheet::filesChanged, this, &TransferFooter::follow);
    connect(&sheet_, &DirectTransferSheet::codeChanged, this, &TransferFooter::follow);
    connect(&sheet_, &DirectTransferSheet::relayChanged, this, &TransferFooter::follow);
    follow();
}

void TransferFooter::follow()
{
    const DirectTransferCenter& center = sheet_.center();
    const Leading leading = leadingFor(center.stage().kind);
    const Main main = mainFor(center.stage().kind, center.paused(), sheet_.page());
    // built_ forces the first build whatever the initial values of the two parts. Later, going
    // from done to failed gives closeFinished and newTransfer again, so the same buttons stay,
    // while connecting to code keeps cancel but gains a main button and rebuilds.
    if (!built_ || leading != leading_ || main != main_) {
        // Both parts are stored before rebuild, which reads them and also calls mainEnabled,
        // itself a reader of main_.
        leading_ = leading;
        main_ = main;
        rebuild();
    } else if (mainButton_) {
        mainButton_->setActionEnabled(mainEnabled());
    }
}

bool TransferFooter::mainEnabled() const
{
    switch (main_) {
    case Main::connect: return !sheet_.codeText().isEmpty();
    case Main::getCode: return !sheet_.files().isEmpty() && sheet_.center().relayURL().has_value();
    default: return true;
    }
}

void TransferFooter::rebuild()
{
    built_ = true;
    ToolDeckScaffold& deck = sheet_.deck();
    // Its main button's Return stays armed until the footer is deleted.
    if (QWidget* old = deck.footer())
        old->setEnabled(false);

    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The old note belongs to the footer being replaced, and three of the five leading parts have
    // none, so the pointer is cleared first.
    note_ = nullptr;
    if (leading_ == Leading::cancelRunning || leading_ == Leading::closeIdle) {
        const bool running = leading_ == Leading::cancelRunning;
        note_ = new ThemeText(
            {.size = 12,
             .tracking = true,
             .ink = DeckColors::role(Theme::textDim()),
             .wraps = !running,
             .elide = running ? Qt::ElideRight : Qt::ElideNone},
            localized(running ? QStringLiteral("Stops safely — a restart continues from here")
                              : QStringLiteral("No cloud: files go from computer to computer")));
        if (!running) {
            // Two lines at most: a wrapping label would otherwise be squeezed
            // down to one word a line beside the buttons.
            const double natural = QFontMetricsF(note_->styledFont()).horizontalAdvance(note_->text());
            // A little over half the one-line width leaves room for an uneven break. A text 350
            // wide gets 193 + 8 = 201; one 500 wide would get more than 260 and is held there, so
            // the minimum never exceeds the maximum.
            note_->setMinimumWidth(std::min(260, int(std::ceil(natural * 0.55)) + 8));
            note_->setMaximumWidth(260);
        }
        row->addWidget(note_);
    }
    // The actions outlive this call. Capturing this reference binds them to the sheet itself, not
    // to a local variable, so they stay valid after rebuild returns.
    DirectTransferSheet& sheet = sheet_;
    switch (leading_) {
    case Leading::cancel:
    case Leading::cancelRunning:
        leadingButton_ = new DeckSecondaryButton(QStringLiteral("Cancel"), false, [&sheet] { sheet.center().cancel(); });
        break;
    // Ending a session makes the same call as cancelling; only the label differs.
    case Leading::endSession:
        leadingButton_ =
            new DeckSecondaryButton(QStringLiteral("End session"), false, [&sheet] { sheet.center().cancel(); });
        break;
    case Leading::closeFinished:
        leadingButton_ = new DeckSecondaryButton(QStringLiteral("Close"), false, [&sheet] { sheet.closeFinished(); });
        break;
    case Leading::closeIdle:
        leadingButton_ = new DeckSecondaryButton(QStringLiteral("Close"), false, [&sheet] { sheet.close(); });
        break;
    }
    row->addWidget(leadingButton_);

    // Each new button starts with the right enabled state, since follow does not refresh it after
    // a rebuild.
    const auto button = [&](const char* title, std::optional<QString> icon, std::function<void()> action) {
        return new DeckMainButton(QString::fromUtf8(title), mainEnabled(), std::move(icon), false, std::move(action));
    };
    DirectTransferCenter& center = sheet_.center();
    switch (main_) {
    // follow tests for this null before it touches the button.
    case Main::none: mainButton_ = nullptr; break;
    case Main::codesMatch:
        mainButton_ = button("Codes match", QStringLiteral("checkmark"), [&sheet] { sheet.confirmCodes(); });
        break;
    case Main::accept:
        mainButton_ = button("Accept", QStringLiteral("arrow.down"), [&sheet] { sheet.acceptOffer(); });
        break;
    case Main::pause:
        // Pause and Resume share one toggle; pausedChanged then leads to the rebuild that swaps
        // them.
        mainButton_ = button("Pause", QStringLiteral("pause.fill"), [&center] { center.togglePause(); });
        break;
    case Main::resume:
        mainButton_ = button("Resume", QStringLiteral("play.fill"), [&center] { center.togglePause(); });
        break;
    case Main::newTransfer:
        mainButton_ = button("New transfer", std::nullopt, [&sheet] { sheet.newTransfer(); });
        break;
    case Main::connect:
        mainButton_ = button("Connect", QStringLiteral("arrow.down"), [&sheet] { sheet.submitCode(); });
        break;
    case Main::getCode:
        mainButton_ = button("Get a code", QStringLiteral("paperplane"), [&sheet] { sheet.getCode(); });
        break;
    }
    deck.setFooter(new DeckFooter(leading, mainButton_));
}

} // namespace tarnwick
