/*
 * Shows the target size of the current group and how it compares with the estimated result.
 * follow() pulls ratio, total, job state and estimate from the model, passes them through the
 * static helpers, and lets estimateForm() pick which of the line, value, note and spinner appear.
 * The slider writes the ratio back into the model. The card connects to no model signal, so its
 * holder has to call follow() after a change, and the model has to outlive the card.
 */
#include "ui/compress/CompressTargetCard.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "media/compress/CompressSheetModel.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

std::function<QColor()> signal()
{
    return [] { return signalOrange(); };
}

} // namespace

qint64 CompressTargetCard::targetBytes(double ratio, qint64 total)
{
    // 0.7 of 1001 bytes is about 700.7 and becomes 700.
    return qint64(ratio * double(total));
}

qint64 CompressTargetCard::targetPercent(double ratio)
{
    // The share is rounded before the subtraction. For 0.9 this gives 100 - 90 = 10, while
    // truncating (1 - 0.9) * 100 would give 9.
    return 100 - std::llround(ratio * 100);
}

std::pair<QString, QString> CompressTargetCard::splitSizeText(const QString& text)
{
    // Searching from the end keeps spaces inside the number: "12 345 KB" splits into "12 345" and
    // "KB". The index is signed, so empty text starts at -1 and skips the loop.
    for (qsizetype index = text.size() - 1; index >= 0; --index) {
        const QChar c = text.at(index);
        if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F))
            return {text.left(index), text.mid(index + 1)};
    }
    return {text, QString()};
}

double CompressTargetCard::deviation(qint64 estimate, qint64 target)
{
    // The floor of 1 avoids a division by zero when the group is empty or tiny. An estimate of 600
    // against a target of 500 gives 0.2, and so does one of 400.
    return std::abs(double(estimate - target)) / double(std::max<qint64>(target, 1));
}

// The order of the tests matters: without a key an estimate is not looked at, and while a new one
// is being worked out the old one is not shown as the result.
CompressTargetCard::EstimateForm CompressTargetCard::estimateForm(const CompressSheetModel& sheet)
{
    if (!sheet.estimateKey())
        return EstimateForm::target;
    const std::optional<Compressor::CompressPreview::Estimate>& estimate = sheet.estimate();
    if (!estimate || sheet.estimating())
        return EstimateForm::working;
    // One file that worked is enough: with 3 files, 2 failures still count as ready, and only 3 go
    // on to the two failure forms.
    if (estimate->failed < sheet.files().size())
        return EstimateForm::ready;
    if (!estimate->note.isEmpty())
        return EstimateForm::failed;
    return EstimateForm::unshrinkable;
}

CompressTargetCard::CompressTargetCard(CompressSheetModel& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , size_(new DeckHeroNumber(QString(), std::nullopt, DeckColors::role(Theme::text())))
    , badge_(new Mono(QString(), signalOrange()))
    , line_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                           .elide = Qt::ElideRight}))
    , value_(new ThemeText({.size = 11, .weight = QFont::DemiBold, .tracking = true}))
    , note_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
    , spinner_(new QProgressBar)
    , slider_(new ThemeSlider({[this] { return sheet_.ratio(); }, [this](double value) { sheet_.setRatio(value); }},
                              0.05, 0.95, std::nullopt, ThemeSlider::Marks::none(), {}, signalOrange()))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(new Mono(u"TARGET FILE SIZE"_s));

    auto* sizeLine = new QHBoxLayout;
    sizeLine->setSpacing(0);
    size_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sizeLine->addWidget(size_, 1, Qt::AlignBottom);
    sizeLine->addSpacing(8);
    badge_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sizeLine->addWidget(badge_, 0, Qt::AlignBottom);
    stack->addLayout(sizeLine);

    auto* estimate = new QVBoxLayout;
    estimate->setSpacing(4);
    auto* first = new QHBoxLayout;
    // Kept because follow() changes the stretch of line_ inside this row; it must be set before
    // the first follow() below.
    lineRow_ = first;
    first->setSpacing(6);
    first->addWidget(line_, 0, Qt::AlignVCenter);
    first->addWidget(value_, 0, Qt::AlignVCenter);
    // Equal minimum and maximum make a QProgressBar show a busy indicator instead of a share.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(18, 4);
    first->addWidget(spinner_, 0, Qt::AlignVCenter);
    first->addStretch(1);
    estimate->addLayout(first);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    estimate->addWidget(note_);
    stack->addLayout(estimate);

    stack->addWidget(slider_);
    auto* ends = new QHBoxLayout;
    const auto dim = DeckColors::role(Theme::textDim());
    ends->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim}, localized(u"Smaller file"_s)));
    ends->addStretch(1);
    ends->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = dim}, localized(u"Closer to original"_s)));
    stack->addLayout(ends);

    DeckFlags::watch(*this, [this] { layout()->setSpacing(DeckFlags::compact(*this) ? 10 : 14); });
    // Sets the first spacing directly, so it does not depend on the watcher having been called;
    // both places must use the same two values.
    stack->setSpacing(DeckFlags::compact(*this) ? 10 : 14);
    follow();
}

// Defined here because the header only forward-declares QProgressBar, and the conversion to
// QWidget& needs the complete type.
QWidget& CompressTargetCard::spinner() const
{
    return *spinner_;
}

void CompressTargetCard::follow()
{
    const qint64 total = sheet_.totalBytes();
    const qint64 target = targetBytes(sheet_.ratio(), total);
    const auto [number, unit] = splitSizeText(formatBytes(target));
    if (size_->value() != number)
        size_->setValue(number);
    // Text without a space has an empty unit, which is passed on as no unit at all.
    const std::optional<QString> shownUnit = unit.isEmpty() ? std::nullopt : std::optional<QString>(unit);
    if (size_->unit() != shownUnit)
        size_->setUnit(shownUnit);
    // A ratio of 0.7 reads "30% SMALLER". Upper-casing comes last so that it covers the translated
    // words.
    badge_->setText(pseudoMarked(localizedNumbers(u"%lld% smaller"_s, {targetPercent(sheet_.ratio())})).toUpper());
    slider_->setEnabled(!sheet_.job().running());
    slider_->update();

    const QString source = formatBytes(total);
    form_ = estimateForm(sheet_);
    // The cases below edit this copy, and it is applied once after the switch. Starting from the
    // dim ink clears the orange a failure form may have left.
    ThemeText::Style lineStyle = line_->style();
    lineStyle.ink = DeckColors::role(Theme::textDim());
    // All three start hidden and each case shows what it needs, so nothing stays behind from the
    // previous form.
    value_->setVisible(false);
    note_->setVisible(false);
    spinner_->setVisible(false);
    switch (form_) {
    case EstimateForm::target:
        line_->setText(localized(u"From %1 · target, not a guaranteed result"_s).arg(source));
        break;
    case EstimateForm::ready: {
        // Dereferencing is allowed because estimateForm() returns ready, like failed, only when an
        // estimate exists.
        const Compressor::CompressPreview::Estimate& estimate = *sheet_.estimate();
        // Trimming drops the trailing space of the translated phrase, as the row's own spacing
        // separates it from the value.
        line_->setText(localized(u"From %1 · will be "_s).arg(source).trimmed());
        ThemeText::Style valueStyle = value_->style();
        // For a target of 1000 bytes, 1150 is exactly 0.15 and keeps the normal ink, while 1160
        // turns orange; a result that far below the target does too.
        const bool far = deviation(estimate.bytes, target) > 0.15;
        valueStyle.ink = far ? signal() : DeckColors::role(Theme::text());
        value_->setStyle(valueStyle);
        value_->setText(localized(u"≈ %1"_s).arg(formatBytes(estimate.bytes)));
        value_->setVisible(true);
        note_->setText(estimate.note);
        note_->setVisible(!estimate.note.isEmpty());
        break;
    }
    case EstimateForm::failed:
        lineStyle.ink = signal();
        line_->setText(localized(u"From %1 · can’t be made smaller this way"_s).arg(source));
        note_->setText(sheet_.estimate()->note);
        note_->setVisible(true);
        break;
    case EstimateForm::unshrinkable:
        lineStyle.ink = signal();
        line_->setText(
            localized(u"From %1 · these files can’t be made smaller this way — the run will say why for each"_s)
                .arg(source));
        break;
    case EstimateForm::working:
        line_->setText(localized(u"From %1 · working out the real size…"_s).arg(source));
        // The working form also covers a key whose estimate has not been started, and then the
        // line shows without the spinner.
        spinner_->setVisible(sheet_.estimating());
        break;
    }
    // Only the sentence that every file failed wraps; the others keep one
    // line beside the estimate.
    const bool wraps = form_ == EstimateForm::unshrinkable;
    lineStyle.wraps = wraps;
    line_->setStyle(lineStyle);
    // Ignoring the width hint lets the long sentence wrap instead of demanding one wide line. Both
    // settings are restored for the other forms because the same widget serves them all.
    line_->setSizePolicy(wraps ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    lineRow_->setStretchFactor(line_, wraps ? 1 : 0);
}

} // namespace tarnwick
