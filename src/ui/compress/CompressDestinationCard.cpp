/*
 * Shows where the output goes and lets the user change it. The pill and the folder button write to
 * the sheet, and follow() draws the sheet's answer. The card does not listen to the sheet itself,
 * so its owner has to call follow() after each change, as CompressDeck::follow() does. Asking for
 * a folder is a coroutine that can outlast the card.
 */
#include "ui/compress/CompressDestinationCard.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/compress/CompressDestinationRules.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFolderButton.h"
#include "ui/deck/DeckSaveFolder.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QDir>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// folder_ gets no parent and stays out of this layout, because the caller places it through
// folderButton().
CompressDestinationCard::CompressDestinationCard(CompressSheetModel& sheet, ChooseFolder choose, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , choose_(choose ? std::move(choose) : ChooseFolder(FolderChooser::present))
    , folder_(new DeckFolderButton)
    , pill_(new PillSwitch(CompressSheet::destinationTitles(), PillSwitch::Style::light))
    , label_(new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideLeft}))
    , name_(new ThemeText({.size = 13, .tracking = true, .elide = Qt::ElideMiddle}))
    , transparency_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())}))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(pill_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    // With the width hint ignored, long texts are cut instead of widening the card. The folder
    // line loses its start and the name its middle, so the last folder and the file extension stay
    // readable.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(label_);
    lines->addWidget(name_);
    lines->addWidget(transparency_);
    stack->addLayout(lines);

    connect(pill_, &PillSwitch::picked, this, [this](int index) {
        sheet_.setDestination(CompressSheet::destinationAt(index));
        // The sheet keeps what it holds while a run goes on.
        pill_->setSelection(CompressSheet::destinationIndex(sheet_.destination()));
    });
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    connect(folder_, &QAbstractButton::clicked, this, [this] { chooseFolder(); });
    follow();
}

QCoro::Task<> CompressDestinationCard::chooseFolder()
{
    const QList<QUrl> files = sheet_.files();
    // The card may be deleted while the question is open; the pointer is null then.
    const QPointer<CompressDestinationCard> self(this);
    // GCC 12 destroys a temporary inside a co_await operand twice: the
    // question and the asking are named locals.
    const FileOps::FolderQuestion question = DeckSaveFolder::question(
        sheet_.customFolder(), files.isEmpty() ? std::nullopt : std::optional(files.first()));
    QCoro::Task<std::optional<QUrl>> asking = choose_(question, window());
    // From here on `this` may be gone, so no member may be touched before `self` has been tested.
    const std::optional<QUrl> picked = co_await asking;
    // A run that started while the panel was open keeps its destination:
    // the sheet takes no new one then.
    if (!self || !picked)
        co_return;
    // The folder goes in before the destination. The other way round, a redraw between the two
    // calls could find a custom destination without a folder, for which destinationLabel() returns
    // an empty text.
    sheet_.setCustomFolder(*picked);
    sheet_.setDestination(CompressSheet::Destination::custom);
}

void CompressDestinationCard::follow()
{
    const bool running = sheet_.job().running();
    pill_->setSelection(CompressSheet::destinationIndex(sheet_.destination()));
    pill_->setEnabled(!running);
    folder_->setEnabled(!running);
    folder_->update();

    // Starts from the label's current style, so size, tracking and elision survive. Both branches
    // set ink and wrapping, since the label is reused: otherwise a solved problem would leave the
    // folder line red and wrapped.
    ThemeText::Style style = label_->style();
    if (const std::optional<QString> problem = sheet_.destinationProblem()) {
        style.ink = [] { return Theme::dangerText(); };
        style.wraps = true;
        label_->setStyle(style);
        label_->setText(*problem);
    } else {
        style.ink = DeckColors::role(Theme::textDim());
        style.wraps = false;
        label_->setStyle(style);
        label_->setText(CompressSheet::destinationLabel(sheet_, QDir::homePath()));
    }
    name_->setText(CompressSheet::outputNameLine(sheet_));
    const std::optional<QString> transparency = CompressSheet::transparencyLine(sheet_);
    transparency_->setVisible(transparency.has_value());
    transparency_->setText(transparency.value_or(QString()));
}

} // namespace tarnwick
