/*
 * Lays out the upscale settings, file list and buttons, and keeps them in step with the sheet
 * state. Each choice holds a getter and a setter on the state, so a pick is stored there first and
 * reaches the other controls when the owner answers the state's signal with follow(). follow()
 * refreshes everything, while sizesChanged() and progressed() touch just the parts that depend on
 * their news.
 */
#include "ui/upscale/UpscaleSheetForm.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolColumns.h"
#include "ui/kit/ToolFileList.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/upscale/UpscaleFileRows.h"
#include "ui/upscale/UpscaleSheetState.h"
#include "ui/upscale/UpscaleStatusLine.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Upscaler::Denoise;
using Upscaler::Mode;

// Gives a function rather than a colour, so the theme is resolved each time the ink is asked for.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// A hint under the rows: content 10, dim, wrapped, at the controls' indent.
ThemeText* hint(QVBoxLayout& column, const QString& text = {})
{
    auto* shown = new ThemeText({.size = 10, .tracking = true, .ink = dim(), .wraps = true}, text);
    column.addWidget(new FormIndent(shown));
    return shown;
}

// The number in each option is the mode's own value, the same one the choice's getter returns and
// its setter turns back into a mode.
QList<AdaptiveChoice::Option> modeOptions()
{
    QList<AdaptiveChoice::Option> options;
    for (const Mode mode : Mode::allCases)
        options.append({int(mode), mode.title()});
    return options;
}

// As with the modes, the option's number is the level's enum value, so the list can be reordered
// without changing what is stored.
QList<AdaptiveChoice::Option> noiseOptions()
{
    QList<AdaptiveChoice::Option> options;
    for (const Denoise level : {Denoise::low, Denoise::medium, Denoise::high})
        options.append({int(level), Upscaler::title(level)});
    return options;
}

} // namespace

// A factor of 4 gives “name@4x”. The number is filled in after translation, so a translated text
// has to keep the %1.
QString UpscaleSheetForm::sameFolderLabel(int factor)
{
    return localized(u"Next to the original, as “name@%1x”"_s).arg(factor);
}

std::optional<QString> UpscaleSheetForm::sizeText(const UpscaleSheetState& sheet, const QUrl& source)
{
    const std::optional<QSize> size = sheet.size(source);
    if (!size)
        return std::nullopt;
    return QString::number(size->width()) + u" × "_s + QString::number(size->height());
}

// Members are set up in the order the class declares them, so rows_ exists before the file list
// that takes it. The three that start as null are filled in by the body, and follow() dereferences
// modeHint_ and noiseRow_, so it may run only at the end.
UpscaleSheetForm::UpscaleSheetForm(UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , count_(new ThemeText({.size = 11, .tracking = true, .ink = dim()}))
    , rows_(new UpscaleFileRows(sheet))
    , fileList_(new ToolFileList(
          sheet.sources(),
          [this](const QUrl& source) { return sizeText(sheet_, source); },
          rows_))
    , columns_(nullptr)
    , mode_(new AdaptiveChoice({[this] { return QVariant(int(sheet_.mode())); },
                                [this](const QVariant& value) { sheet_.setMode(Mode::Value(value.toInt())); }},
                               modeOptions(), AdaptiveChoice::Wide::segmented))
    , modeHint_(nullptr)
    , noise_(new AdaptiveChoice({[this] { return QVariant(int(sheet_.denoise())); },
                                 [this](const QVariant& value) { sheet_.setDenoise(Denoise(value.toInt())); }},
                                noiseOptions(), AdaptiveChoice::Wide::segmented))
    , noiseRow_(nullptr)
    , scale_(new AdaptiveChoice({[this] { return QVariant(sheet_.factor()); },
                                 [this](const QVariant& value) { sheet_.setFactor(value.toInt()); }},
                                {{2, u"2×"_s}, {4, u"4×"_s}}, AdaptiveChoice::Wide::segmented))
    , destination_(new AdaptiveChoice(
          {[this] { return QVariant(int(sheet_.destination())); },
           [this](const QVariant& value) { sheet_.setDestination(UpscaleDestination(value.toInt())); }},
          {{int(UpscaleDestination::sameFolder), sameFolderLabel(sheet.factor())},
           {int(UpscaleDestination::otherPane), u"Other pane"_s}},
          AdaptiveChoice::Wide::radio))
    , destinationLine_(new ThemeText({.size = 10, .tracking = true, .elide = Qt::ElideLeft}))
    , status_(new UpscaleStatusLine(sheet))
    , stop_(new SheetButton(localized(u"Stop"_s), SheetButtonStyle::Weight::danger))
    , dismiss_(new SheetButton(localized(u"Cancel"_s), SheetButtonStyle::Weight::normal))
    , upscale_(new SheetButton(localized(u"Upscale"_s), SheetButtonStyle::Weight::primary))
{
    setFixedWidth(kWidth);
    // Makes Qt paint the background from the palette's Window colour, which follow() sets.
    setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(12, 12, 12, 12);
    frame->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                   .tracking = true},
                                  localized(u"Upscale"_s)),
                    0, Qt::AlignBaseline);
    head->addStretch(1);
    head->addWidget(count_, 0, Qt::AlignBaseline);
    frame->addLayout(head);

    auto* settings = new QWidget;
    auto* column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new FormRow(u"Mode"_s, FormRow::Alignment::firstBaseline, mode_));
    modeHint_ = hint(*column);
    noiseRow_ = new FormRow(u"Noise"_s, FormRow::Alignment::firstBaseline, noise_);
    column->addWidget(noiseRow_);
    column->addWidget(new FormRow(u"Scale"_s, FormRow::Alignment::firstBaseline, scale_));
    hint(*column, localized(u"Works on this computer, nothing is uploaded. Colours are kept as in the original."_s));

    auto* place = new QWidget;
    auto* placeColumn = new QVBoxLayout(place);
    placeColumn->setContentsMargins(0, 0, 0, 0);
    placeColumn->setSpacing(4);
    placeColumn->addWidget(destination_);
    // A long path must not push the fixed-width form apart, so its width hint is ignored; the text
    // is cut on the left and the last folder stays readable.
    destinationLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    placeColumn->addWidget(destinationLine_);
    column->addWidget(new FormRow(u"Save to"_s, FormRow::Alignment::top, place));
    column->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(stop_);
    buttons->addWidget(dismiss_);
    buttons->addWidget(upscale_);
    column->addLayout(buttons);
    column->addStretch(1);
    new ActiveToolDefaultAction(*upscale_);

    columns_ = new ToolColumns(fileList_, settings);
    frame->addWidget(columns_);

    connect(stop_, &QAbstractButton::clicked, this, [this] { sheet_.stop(); });
    // The action is looked up at the click, because the form may not have its place among its
    // parents while the constructor runs.
    connect(dismiss_, &QAbstractButton::clicked, this, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); });
    connect(upscale_, &QAbstractButton::clicked, this, [this] { sheet_.start(); });
    follow();
}

void UpscaleSheetForm::follow()
{
    const UpscaleJob& job = sheet_.job();
    const bool running = job.running();
    // Starts from the current palette and replaces one role. The colour is resolved anew at each
    // call, so a change of theme shows at the next follow().
    QPalette fill = palette();
    fill.setColor(QPalette::Window, Theme::base().resolve());
    setPalette(fill);
    // The namespace is spelled out because the member countPhrase() would otherwise hide the free
    // function.
    count_->setText(tarnwick::countPhrase(sheet_.sources().size(), u"image"_s, u"images"_s));
    fileList_->setUrls(sheet_.sources());
    rows_->follow();

    // Values are read back from the state even while the choices are disabled, so they show what
    // is stored.
    for (AdaptiveChoice* choice : {mode_, noise_, scale_, destination_}) {
        choice->refresh();
        choice->setEnabled(!running);
    }
    const Mode mode = sheet_.mode();
    modeHint_->setText(mode.detail());
    // Hiding the row leaves the stored level alone: it is back when the fast mode is chosen again,
    // and start() passes it along in any mode.
    noiseRow_->setVisible(mode == Mode::fast);
    // 0 is both the place and the value of the sameFolder option. Its title names the factor, so
    // it has to be rewritten whenever the factor may have changed.
    destination_->setTitle(0, sameFolderLabel(sheet_.factor()));

    const bool otherPane = sheet_.destination() == UpscaleDestination::otherPane;
    destinationLine_->setVisible(otherPane);
    if (otherPane) {
        const std::optional<QUrl> folder = sheet_.otherFolder();
        // The problem holds a value here: the destination is the other pane and its folder is
        // absent, the very case destinationProblem() tests first.
        destinationLine_->setText(folder ? localPath(*folder) : *sheet_.destinationProblem());
        ThemeText::Style style = destinationLine_->style();
        // The lambda converts to the std::function that dim() returns, which gives both branches
        // one type.
        style.ink = folder ? dim() : [] { return Theme::dangerText(); };
        destinationLine_->setStyle(style);
    }
    status_->follow();

    // Failures count as results too: a run whose only picture failed turns Cancel into Close,
    // while one stopped before any outcome or failure leaves it as Cancel.
    const bool results = !job.outcomes().isEmpty() || !job.failures().isEmpty();
    stop_->setVisible(running);
    dismiss_->setVisible(!running);
    dismiss_->setText(results ? localized(u"Close"_s) : localized(u"Cancel"_s));
    upscale_->setVisible(!running);
    upscale_->setEnabled(sheet_.canStart());
}

// Called once for each measured piece of the list, which can be several times for one load, so the
// choices and the folder line are left as they are.
void UpscaleSheetForm::sizesChanged()
{
    rows_->follow();
    upscale_->setEnabled(sheet_.canStart());
}

// Touches only what moves during a run. The buttons and choices change with follow(), when the
// running state changes.
void UpscaleSheetForm::progressed()
{
    rows_->progressed();
    status_->progressed();
}

} // namespace tarnwick
