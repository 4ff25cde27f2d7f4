/*
 * Shows the A/B state on a toolbar button and turns menu choices into calls on the player. The
 * player holds both the mode and B; the button keeps no copy and rereads them for its title and
 * for each menu it builds. Choosing or clearing B follows one order: set B, settle the mode, flush
 * the cache, prefetch.
 */
#include "ui/player/CompareMenu.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPointer>

namespace tarnwick {

// The default chooser asks for window() only when it runs, so it finds the window the button sits
// in by then.
CompareMenu::CompareMenu(SequencePlayer& player, QWidget* parent)
    : ThemedMenuButton([this](MenuModel& menu) { buildMenu(menu); }, parent)
    , player_(player)
    , choose_([this](FileOps::FilesQuestion question) { return FilesChooser::present(question, window()); })
    , title_(new ThemeText({.size = 12, .elide = Qt::ElideMiddle}))
{
    // A long name of B is cut in its middle rather than crowding the row.
    title_->setMaximumWidth(kTitleWidth);
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new DeckSymbol(QStringLiteral("rectangle.split.2x1"), 14, [] { return Theme::text().resolve(); }));
    row->addWidget(title_);
    row->addWidget(new DeckSymbol(QStringLiteral("chevron.down"), 8, [] { return Theme::textDim().resolve(); }));
    setLabel(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The title follows the player's signal, whoever changes B, so chooseB() and clearB() need not
    // touch it.
    connect(&player_, &SequencePlayer::sequenceBChanged, this, &CompareMenu::refresh);
    refresh();
}

QString CompareMenu::title() const
{
    // Names are the files', shown as they are.
    const auto& b = player_.sequenceB();
    return b ? QStringLiteral("A/B: ") + b->displayName() : QStringLiteral("A/B");
}

void CompareMenu::refresh()
{
    title_->setText(title());
    // The size policy is fixed, so a title of another length needs the layout to ask for the size
    // again.
    updateGeometry();
}

void CompareMenu::buildMenu(MenuModel& menu)
{
    for (SequencePlayer::Compare mode : SequencePlayer::allCompares()) {
        // The mode is captured by value: the action runs long after the loop variable is gone.
        MenuEntry& entry = menu.item(SequencePlayer::rawValue(mode), true, [this, mode] { setCompare(mode); });
        if (mode == player_.compare())
            entry.state = Qt::Checked;
    }
    menu.separator();
    // A QCoro task starts at once and runs on when its handle is dropped, so the entry does not
    // wait for the answer.
    menu.item(QStringLiteral("Choose B…"), true, [this] { chooseB(); });
    if (player_.sequenceB())
        menu.item(QStringLiteral("Clear B"), true, [this] { clearB(); });
}

void CompareMenu::setCompare(SequencePlayer::Compare compare)
{
    player_.setCompare(compare);
}

QCoro::Task<> CompareMenu::chooseB()
{
    // The button can be destroyed while the chooser is open. The guard is a local of the
    // coroutine, and must be tested after the wait before any member is touched, player_ included.
    const QPointer<CompareMenu> self(this);
    FileOps::FilesQuestion question{player_.sequence().folder, localized(QStringLiteral("Compare"))};
    question.oneFile = true;
    QCoro::Task<QList<QUrl>> choosing = choose_(question);
    const QList<QUrl> chosen = co_await choosing;
    if (!self || chosen.isEmpty())
        co_return;
    player_.setSequenceB(ImageSequence(chosen.first()));
    // Only a comparison that is off changes here; B would not be compared at all otherwise.
    if (player_.compare() == SequencePlayer::Compare::none)
        player_.setCompare(SequencePlayer::Compare::wipe);
    // Flushed once B and the mode are both set, and before the prefetch, whose frames a later
    // flush would throw away.
    player_.invalidateCache();
    player_.prefetch();
}

void CompareMenu::clearB()
{
    // The empty value removes B; the mode goes to none with it, so no comparison is left without
    // its second side.
    player_.setSequenceB(std::nullopt);
    player_.setCompare(SequencePlayer::Compare::none);
    player_.invalidateCache();
    player_.prefetch();
}

} // namespace tarnwick
