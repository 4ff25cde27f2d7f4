/*
 * Keeps the destination switch, the destination line and the planned name in step with the upscale
 * sheet, and lets the user pick a folder of their own. The sheet holds the choice; the widgets are
 * only written from it in follow(), which runs at construction and after each pick on the switch.
 * Asking for a folder is a coroutine, so the card may be destroyed or a run may start before the
 * answer comes.
 */
#include "ui/upscale/UpscaleDestinationCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/upscale/UpscaleRules.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFolderButton.h"
#include "ui/deck/DeckSaveFolder.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/upscale/UpscaleDeckText.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The switch's positions; a chosen folder has none.
constexpr UpscaleDestination kPositions[] = {UpscaleDestination::sameFolder, UpscaleDestination::otherPane};

// The result doubles as the index into the switch's titles, so kPositions and the titles given to
// PillSwitch must keep the same order. A custom folder is not in the table and gives -1.
int positionOf(UpscaleDestination destination)
{
    for (int at = 0; at < int(std::size(kPositions)); ++at)
        if (kPositions[at] == destination)
            return at;
    return -1;
}

} // namespace

UpscaleDestinationCard::UpscaleDestinationCard(UpscaleSheetState& sheet, ChooseFolder choose, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , choose_(choose ? std::move(choose) : ChooseFolder(FolderChooser::present))
    , folder_(new DeckFolderButton)
    , switch_(new PillSwitch({u"Same folder"_s, u"Other pane"_s}, PillSwitch::Style::light))
    , line_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideLeft}))
    , name_(new ThemeText({.size = 13, .tracking = true, .elide = Qt::ElideMiddle}))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(switch_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    // The Ignored width keeps a long path or name from widening the card; the text is cut to the
    // width the layout gives.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(line_);
    lines->addWidget(name_);
    stack->addLayout(lines);

    connect(switch_, &PillSwitch::picked, this, [this](int index) {
        // The index is checked before it is used on the table.
        if (index >= 0 && index < int(std::size(kPositions)))
            sheet_.setDestination(kPositions[index]);
        // The sheet keeps what it holds while a run goes on.
        follow();
    });
    connect(folder_, &QAbstractButton::clicked, this, [this] { chooseFolder(); });
    follow();
}

QCoro::Task<> UpscaleDestinationCard::chooseFolder()
{
    // This reference into the sheet is read only before the coroutine suspends. The question built
    // from it is a local, so it lives on while the dialog is open.
    const QList<QUrl>& sources = sheet_.sources();
    const FileOps::FolderQuestion question = DeckSaveFolder::question(
        sheet_.customFolder(), sources.isEmpty() ? std::nullopt : std::optional(sources.first()));
    // The card can be deleted while the folder is being asked for, so it is checked through this
    // pointer before sheet_ is touched again.
    const QPointer<UpscaleDestinationCard> self(this);
    // The asking is a named local: GCC 12 destroys a temporary inside a
    // co_await operand twice.
    QCoro::Task<std::optional<QUrl>> asking = choose_(question, window());
    const std::optional<QUrl> picked = co_await asking;
    // The sheet takes no folder while a run goes on (it refuses it).
    if (self && picked)
        sheet_.setCustomFolder(*picked);
}

void UpscaleDestinationCard::follow()
{
    const bool running = sheet_.job().running();
    switch_->setSelection(positionOf(sheet_.destination()));
    switch_->setEnabled(!running);
    folder_->setEnabled(!running);
    folder_->update();

    // Starts from the style already set, so the size and tracking stay. Ink, wrapping and cutting
    // are all written on both paths, so a solved problem leaves nothing of its look behind.
    ThemeText::Style style = line_->style();
    const bool problem = sheet_.destinationProblem().has_value();
    style.ink = problem ? std::function<QColor()>([] { return Theme::dangerText(); })
                        : DeckColors::role(Theme::textDim());
    style.wraps = problem;
    style.elide = problem ? Qt::ElideNone : Qt::ElideLeft;
    line_->setStyle(style);
    line_->setText(UpscaleDeckText::destinationText(sheet_, QDir::homePath()));
    // Worked out again each time, since it depends on the pictures, their sizes and the factor.
    // The tooltip gives the name in full when the line cuts it.
    const QString name = UpscaleRules::outputNamePreview(sheet_.sources(), sheet_.sizes(), sheet_.factor());
    name_->setText(name);
    name_->setToolTip(name);
}

} // namespace tarnwick
