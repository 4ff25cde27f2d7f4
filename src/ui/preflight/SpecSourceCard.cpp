/*
 * Shows which sheet and folder a check works on and lets the user change them. The two buttons
 * only run the callbacks handed in, while the subfolder check writes straight to the model.
 * Nothing shown is updated by the click itself: the model's signals all lead to one follow method,
 * which reads the whole state again, so the order in which they arrive does not matter.
 */
#include "ui/preflight/SpecSourceCard.h"

#include "checks/specs/SpecPanelTexts.h"
#include "checks/specs/SpecSheetModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCardBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A function rather than a colour, so the ink can be resolved again after a theme change.
const auto kDim = [] { return Theme::textDim().resolve(); };

// A chooser's line: its label over its value, room of at least 8, and
// the button, centred on one another, 10 apart.
QHBoxLayout* chooserLine(const QString& label, ThemeText* value, SheetButton* button)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(3);
    words->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = kDim}, localized(label)));
    words->addWidget(value);
    // The stretch of 1 gives the words all the width the button leaves over.
    line->addLayout(words, 1);
    line->addSpacing(8);
    line->addWidget(button, 0, Qt::AlignVCenter);
    return line;
}

ThemeText* chooserValue()
{
    auto* value = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = true, .lines = 2});
    // A long file name takes the room beside its button, not its own width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A newly made policy lacks the height-for-width flag; without it the layout would not ask how
    // tall the wrapped value is at its width.
    policy.setHeightForWidth(true);
    value->setSizePolicy(policy);
    return value;
}

} // namespace

SpecSourceCard::SpecSourceCard(SpecSheetModel& spec, std::function<void()> chooseSheet,
                               std::function<void()> chooseFolder, QWidget* parent)
    : QWidget(parent), spec_(spec)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* box = new PreflightCardBox;
    frame->addWidget(box);
    card_ = new QVBoxLayout(box);
    card_->setSpacing(12);

    sheetValue_ = chooserValue();
    sheetButton_ = new SheetButton(QString(), SheetButtonStyle::Weight::normal);
    connect(sheetButton_, &QAbstractButton::clicked, this, [chooseSheet = std::move(chooseSheet)] { chooseSheet(); });
    card_->addLayout(chooserLine(u"Spec sheet"_s, sheetValue_, sheetButton_));

    folderValue_ = chooserValue();
    folderButton_ = new SheetButton(localized(u"Change…"_s), SheetButtonStyle::Weight::normal);
    connect(folderButton_, &QAbstractButton::clicked, this,
            [chooseFolder = std::move(chooseFolder)] { chooseFolder(); });
    card_->addLayout(chooserLine(u"Folder"_s, folderValue_, folderButton_));

    // The check reads and writes the model through these two functions, so the value lives in the
    // model alone.
    subfolders_ = new SmallCheck(localized(u"Include subfolders"_s),
                                 {.get = [this] { return spec_.recursive(); },
                                  .set = [this](bool on) { spec_.setRecursive(on); }});
    card_->addWidget(subfolders_, 0, Qt::AlignLeft);

    counts_ = new ThemeText({.size = 12, .tracking = true, .ink = kDim, .wraps = true});
    card_->addWidget(counts_);

    // The braces deduce a single pointer type, so a signal added here must have the same signature
    // as the others.
    for (const auto signal : {&SpecSheetModel::sheetChanged, &SpecSheetModel::folderChanged,
                              &SpecSheetModel::recursiveChanged, &SpecSheetModel::runningChanged,
                              &SpecSheetModel::tableChanged})
        connect(&spec_, signal, this, &SpecSourceCard::follow);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
    follow();
}

void SpecSourceCard::follow()
{
    sheetValue_->setText(SpecPanelTexts::sheetValue(spec_.sheet()));
    // The button is measured again only when its title really differs, as its width depends on the
    // words.
    if (const QString title = SpecPanelTexts::sheetButton(spec_.sheet()); sheetButton_->text() != title) {
        sheetButton_->setText(title);
        sheetButton_->updateGeometry();
    }
    folderValue_->setText(SpecPanelTexts::folderValue(spec_.folder()));
    subfolders_->setEnabled(!spec_.running());
    // A changed `recursive` value alters nothing in the widget itself, so it is told to repaint.
    subfolders_->update();
    const std::optional<SpecSheet::Table>& table = spec_.table();
    counts_->setText(table ? SpecPanelTexts::countsLine(*table) : QString());
    // Hidden without a table, so the column keeps no empty line or spacing for it.
    counts_->setVisible(table.has_value());
}

void SpecSourceCard::relayout()
{
    // The same 14 and 20 as the side paddings in SpecRowDelegate; change them together to keep the
    // card and the rows alike.
    const int padding = ViewEnvironment::value<FormCompactKey>(*this) ? 14 : 20;
    card_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace tarnwick
