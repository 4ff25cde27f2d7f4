/*
 * Lists files in a padded card below a caption that counts them. The constructor makes the fixed
 * frame, and each show() empties the inner column and builds one entry per file anew, so the
 * pointers handed out by names() and nearMisses() hold only until the next show(). The padding
 * follows the compact flag separately, without touching the entries.
 */
#include "ui/preflight/SpecExtrasCard.h"

#include "checks/specs/SpecPanelTexts.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCardBox.h"

#include <QVBoxLayout>

namespace tarnwick {
namespace {

// A file's name may be one long word: it takes the width it is given, not
// the word's, and its height for that width.
void fitToColumn(ThemeText& text)
{
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    text.setSizePolicy(policy);
}

} // namespace

SpecExtrasCard::SpecExtrasCard(QWidget* parent) : QWidget(parent)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // Made without a parent, like the widgets below: adding each to a layout hands it to the
    // widget that layout belongs to, which then owns it.
    auto* box = new PreflightCardBox;
    frame->addWidget(box);
    card_ = new QVBoxLayout(box);
    card_->setSpacing(8);
    caption_ = new Mono(QString());
    card_->addWidget(caption_);
    files_ = new QWidget;
    auto* column = new QVBoxLayout(files_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    card_->addWidget(files_);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
}

void SpecExtrasCard::show(const QList<SpecCheck::Extra>& extras)
{
    QLayout* column = files_->layout();
    // takeAt() gives up the item but not its widget, so both are deleted; an entry takes its name
    // and near-miss labels with it.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These lists point at the labels just deleted.
    names_.clear();
    nearMisses_.clear();
    caption_->setText(SpecPanelTexts::extrasCaption(extras.size()));
    for (const SpecCheck::Extra& extra : extras) {
        auto* entry = new QWidget;
        auto* words = new QVBoxLayout(entry);
        words->setContentsMargins(0, 0, 0, 0);
        words->setSpacing(2);
        auto* name = new ThemeText({.size = 13, .tracking = true, .wraps = true}, lastPathComponent(extra.url));
        fitToColumn(*name);
        words->addWidget(name);
        ThemeText* miss = nullptr;
        if (extra.nearMiss) {
            miss = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                                  .wraps = true},
                                 extra.nearMiss->suggestion());
            fitToColumn(*miss);
            words->addWidget(miss);
        }
        column->addWidget(entry);
        names_.append(name);
        // Appended even when null, so that an index means the same file in both lists: with a near
        // miss on the second of two files, the list holds null and then the label.
        nearMisses_.append(miss);
    }
}

void SpecExtrasCard::relayout()
{
    const int padding = ViewEnvironment::value<FormCompactKey>(*this) ? 14 : 20;
    card_->setContentsMargins(padding, padding, padding, padding);
}

} // namespace tarnwick
