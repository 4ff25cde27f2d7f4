/*
 * Builds the sheet's widgets once, then keeps them matched to the model it owns. Input runs one
 * way, from a control into the model or its job; the answer comes back through their signals to
 * follow(), which reads the state again and sets texts, visibility and enablement. Meter reports
 * take the shorter route to followProgress(), which follow() also calls. The constructor has to
 * finish building the rows before its closing follow(), because that call dereferences them.
 * Loading the sources waits for the show event, and the destructor notifies the model while it
 * still exists.
 */
#include "ui/compress/CompressSheetView.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/compress/CompressDeck.h"
#include "ui/compress/CompressDestinationRules.h"
#include "ui/compress/CompressFileRows.h"
#include "ui/compress/CompressFooterRules.h"
#include "ui/compress/CompressMethodControls.h"
#include "ui/compress/CompressProgressBar.h"
#include "ui/compress/CompressResultsSummary.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolColumns.h"
#include "ui/kit/ToolFileList.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using CompressSheet::Destination;
using CompressSheet::Group;
using Compressor::ImageMethod;
using Compressor::PDFMethod;
using Compressor::VideoCodec;

// Hands out a function instead of a colour, so the role is resolved when the ink is asked for and
// not frozen when the text is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// An explanation under a row: content 10, dim, wrapped, at the controls'
// indent.
ThemeText* note(QVBoxLayout& column, const QString& text = {})
{
    auto* shown = new ThemeText({.size = 10, .tracking = true, .ink = dim(), .wraps = true}, text);
    // The indent is also what showRow() looks for, so a note hidden through it takes its whole
    // line out of the column.
    column.addWidget(new FormIndent(shown));
    return shown;
}

// Adding a part to the layout makes it a child of the new holder. The holder itself has no parent
// yet, so the caller has to place it in a layout.
QWidget* stack(QList<QWidget*> parts, int spacing)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget* part : parts)
        column->addWidget(part);
    return holder;
}

// Shows `part` and the row that holds it together.
void showRow(QWidget& part, bool visible)
{
    // The climb starts at the parent and stops at the nearest FormRow or FormIndent. Hiding only
    // the part would leave the row's label, such as "Codec", standing alone. A part that sits in
    // neither is shown or hidden by itself.
    QWidget* row = part.parentWidget();
    while (row && !qobject_cast<FormRow*>(row) && !qobject_cast<FormIndent*>(row))
        row = row->parentWidget();
    (row ? row : &part)->setVisible(visible);
}

} // namespace

QString CompressSheetView::pictureNote(bool compresses)
{
    if (compresses)
        return localized(u"JPEG and HEIC are re-saved at the quality that fits the target. PNG and TIFF are lossless: "
                         u"they shrink only as JPEG, or with Resolution. If even the lowest quality is too big, the "
                         u"file is marked as missing the target."_s);
    // The 85 fills the placeholder, giving "saved at 85% quality". It is wording only and sets
    // nothing in the model, so it has to be kept equal to the quality the job really uses.
    return localizedNumbers(u"Pictures are scaled down until the file fits; JPEG and HEIC are saved at %lld% quality, "
                            u"PNG and TIFF stay lossless."_s,
                            {85});
}

// The returned sheet has no parent, so the caller takes it over. Host and services keep references
// and pointers into `app`, which therefore has to outlive the sheet.
CompressSheetView* CompressSheetView::forWindow(AppState& app)
{
    // The entries are matched by position, so their order must stay that of Host's fields. Each
    // lambda asks the app when it is called, so it answers for the side that is active at that
    // moment, not at construction.
    CompressSheet::Host host{nullptr,
                             [&app] {
                                 // One local set supplies both begin and end, which must come from
                                 // the same container. A QSet has no defined order, so the
                                 // resulting list does not follow the order of the pane. The
                                 // active side must have a tab here.
                                 const QSet<QUrl> chosen = app.pane(app.activeSide()).activeTab()->selectedURLs();
                                 return QList<QUrl>(chosen.begin(), chosen.end());
                             },
                             [&app] { return app.pane(app.activeSide()).activeTab(); },
                             [&app] { return app.pane(app.otherSide()).activeTab(); }};
    CompressSheet::Services services;
    services.defaults = &app.d();
    services.journal = &app.journal();
    return new CompressSheetView(std::move(host), std::move(services));
}

// Members are initialised in the order the class declares them, and that order matters: sheet_
// comes first because the file rows, the file list and the codec picker read it while they are
// built, and rows_ precedes the list that receives it. Pointers set to nullptr here are filled in
// the body or, for groupChoice_, by follow(). Enum values travel through the choices as int inside
// a QVariant, and each setter casts them back, so both ends have to name the same enum.
CompressSheetView::CompressSheetView(CompressSheet::Host host, CompressSheet::Services services, QWidget* parent)
    : QWidget(parent)
    , sheet_(std::make_unique<CompressSheetModel>(std::move(host), std::move(services)))
    , count_(new ThemeText({.size = 11, .tracking = true, .ink = dim()}))
    , groupChoice_(nullptr)
    , groupHolder_(new QWidget)
    , rows_(new CompressFileRows(*sheet_))
    , fileList_(new ToolFileList(sheet_->files(),
                                 [this](const QUrl& file) -> std::optional<QString> {
                                     return formatBytes(sheet_->fileSize(file));
                                 },
                                 rows_))
    , slider_(new ThemeSlider({[this] { return sheet_->ratio(); }, [this](double value) { sheet_->setRatio(value); }},
                              0.05, 0.95, std::nullopt, ThemeSlider::Marks::percent()))
    , targetSize_(new ThemeText({.size = 12, .weight = QFont::DemiBold, .tracking = true}))
    , percent_(new ThemeText({.size = 11, .tracking = true, .ink = dim()}))
    , now_(new ThemeText({.size = 10, .tracking = true, .ink = dim()}))
    , codecRow_(nullptr)
    , codec_(new ThemedPicker({{QVariant::fromValue(int(VideoCodec::h264)), Compressor::title(VideoCodec::h264)},
                               {QVariant::fromValue(int(VideoCodec::hevc)), Compressor::title(VideoCodec::hevc)}},
                              QVariant::fromValue(int(sheet_->codec()))))
    , videoNote_(nullptr)
    , lock_(new SmallCheck(localized(u"Lock resolution"_s),
                           {[this] { return sheet_->lockResolution(); },
                            [this](bool on) { CompressMethodControls::setLockResolution(*sheet_, on); }}))
    , lockNote_(nullptr)
    , imageMethodRow_(nullptr)
    , imageMethod_(new AdaptiveChoice(
          {[this] { return QVariant::fromValue(int(sheet_->imageMethod())); },
           [this](const QVariant& value) { sheet_->setImageMethod(ImageMethod::Value(value.toInt())); }},
          {{QVariant::fromValue(int(ImageMethod::compression)), u"Compression — same pixel size, lower quality"_s},
           {QVariant::fromValue(int(ImageMethod::resolution)), u"Resolution — same quality, fewer pixels"_s}},
          AdaptiveChoice::Wide::radio))
    , pdfMethodRow_(nullptr)
    , pdfMethod_(new AdaptiveChoice(
          {[this] { return QVariant::fromValue(int(sheet_->pdfMethod())); },
           [this](const QVariant& value) { sheet_->setPdfMethod(PDFMethod(value.toInt())); }},
          {{QVariant::fromValue(int(PDFMethod::keepText)),
            u"Keep text — only pictures shrink, text and vectors stay sharp"_s},
           {QVariant::fromValue(int(PDFMethod::pagesAsImages)),
            u"Pages as images — for previews; text is no longer selectable"_s}},
          AdaptiveChoice::Wide::radio))
    , jpegRow_(nullptr)
    , jpeg_(new SmallCheck(localized(u"Save opaque PNG/TIFF as JPEG"_s),
                           {[this] { return sheet_->allowJPEG(); }, [this](bool on) { sheet_->setAllowJPEG(on); }}))
    , pictureNote_(nullptr)
    , officeNote_(nullptr)
    , destination_(new AdaptiveChoice(
          {[this] { return QVariant::fromValue(int(sheet_->destination())); },
           [this](const QVariant& value) { sheet_->setDestination(Destination(value.toInt())); }},
          {{QVariant::fromValue(int(Destination::sameFolder)), u"Next to the original, as “name (compressed)”"_s},
           {QVariant::fromValue(int(Destination::otherPane)), u"Other pane"_s},
           {QVariant::fromValue(int(Destination::replace)), u"Replace the original (moves it to Trash)"_s}},
          AdaptiveChoice::Wide::radio))
    , destinationLine_(new ThemeText({.size = 10, .tracking = true, .elide = Qt::ElideLeft}))
    , columns_(nullptr)
    , progress_(nullptr)
    , overall_(new CompressProgressBar([] { return Theme::accent(); }))
    , status_(new ThemeText({.size = 10, .tracking = true, .ink = dim(), .elide = Qt::ElideRight}))
    , summary_(new CompressResultsSummary(CompressResultsSummary::Look::sheet))
    , stop_(new SheetButton(localized(u"Stop"_s), SheetButtonStyle::Weight::danger))
    , dismiss_(new SheetButton(localized(u"Cancel"_s), SheetButtonStyle::Weight::normal))
    , reduce_(new SheetButton(localized(u"Reduce"_s), SheetButtonStyle::Weight::primary))
{
    setFixedWidth(kWidth);
    // Qt fills the background from the palette's Window colour, which follow() supplies.
    setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(12, 12, 12, 12);
    frame->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                   .tracking = true},
                                  localized(u"Reduce File Size"_s)));
    head->addStretch(1);
    head->addWidget(count_);
    // Installs an empty layout on the holder, so that follow() can add the group choice later
    // without disturbing the rest of the head row.
    new QHBoxLayout(groupHolder_);
    groupHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    head->addWidget(groupHolder_);
    frame->addLayout(head);

    // The settings column, top to bottom.
    auto* settings = new QWidget;
    auto* column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* target = new QWidget;
    auto* targetLine = new QHBoxLayout(target);
    targetLine->setContentsMargins(0, 0, 0, 0);
    targetLine->setSpacing(8);
    slider_->setMinimumWidth(100);
    targetSize_->setMinimumWidth(60);
    targetSize_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the slider from changing length as the text goes from "5%" to "95%"; the
    // minimum width on the size text steadies it in the same way.
    percent_->setFixedWidth(36);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    targetLine->addWidget(slider_, 1);
    targetLine->addWidget(targetSize_, 0, Qt::AlignTop);
    targetLine->addWidget(percent_, 0, Qt::AlignTop);
    column->addWidget(new FormRow(u"Target"_s, FormRow::Alignment::firstBaseline, target));
    column->addWidget(new FormIndent(now_));

    codec_->setFill(false);
    codecRow_ = new FormRow(u"Codec"_s, FormRow::Alignment::firstBaseline, codec_);
    column->addWidget(codecRow_);
    // Created empty: the video, lock and picture notes depend on the model and get their text in
    // follow(). The office note never changes, so its text is given at creation.
    videoNote_ = note(*column);
    // No pointer to this row is kept, because the lock is offered for every group and follow()
    // never hides it.
    column->addWidget(new FormRow({}, FormRow::Alignment::firstBaseline, lock_));
    lockNote_ = note(*column);
    imageMethodRow_ = new FormRow(u"Reduce by"_s, FormRow::Alignment::top, imageMethod_);
    column->addWidget(imageMethodRow_);
    pdfMethodRow_ = new FormRow(u"Reduce by"_s, FormRow::Alignment::top, pdfMethod_);
    column->addWidget(pdfMethodRow_);
    jpegRow_ = new FormRow({}, FormRow::Alignment::firstBaseline, jpeg_);
    column->addWidget(jpegRow_);
    pictureNote_ = note(*column);
    officeNote_ = note(*column, localized(u"Images and embedded video inside the package are recompressed; slides, "
                                          u"text and layout are untouched. Vector graphics (EMF/WMF) stay as they are."_s));
    // Ignoring the width hint stops a long path from pushing the column wider. The text is cut at
    // the left instead, which keeps the last folder names readable.
    destinationLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(new FormRow(u"Save to"_s, FormRow::Alignment::top, stack({destination_, destinationLine_}, 4)));

    // Bar and status share one holder so that a single setVisible() switches both.
    progress_ = stack({overall_, status_}, 4);
    column->addWidget(progress_);
    column->addWidget(summary_);
    // Takes up the spare height, so the rows stay together at the top when a group shows few of
    // them.
    column->addStretch(1);

    columns_ = new ToolColumns(fileList_, settings);
    frame->addWidget(columns_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(stop_);
    buttons->addWidget(dismiss_);
    buttons->addWidget(reduce_);
    frame->addLayout(buttons);
    new ActiveToolDefaultAction(*reduce_);

    // The picker is given no getter and setter pair as the other choices are, so its selection is
    // written to the model here and pushed back by setSelection() in follow().
    connect(codec_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { sheet_->setCodec(VideoCodec(value.toInt())); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { sheet_->job().cancel(); });
    // The dismiss action is looked up at the click, so a value that the presenter sets after
    // building the sheet is still found.
    connect(dismiss_, &QAbstractButton::clicked, this, [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); });
    connect(reduce_, &QAbstractButton::clicked, this, [this] { sheet_->run(); });
    connect(sheet_.get(), &CompressSheetModel::changed, this, &CompressSheetView::follow);
    CompressionJob& job = sheet_->job();
    // The braced list compiles only while these four signals share one signature; a signal with
    // other parameters needs its own connect().
    for (auto signal : {&CompressionJob::runningChanged, &CompressionJob::activeChanged,
                        &CompressionJob::outcomesChanged, &CompressionJob::failuresChanged})
        connect(&job, signal, this, &CompressSheetView::follow);
    // Kept apart from the four above because a meter report changes only numbers, and a full
    // follow() for each would refresh every control.
    connect(&job, &CompressionJob::meterChanged, this, &CompressSheetView::followProgress);
    // The other pane's folder shows as it changes.
    if (TabModel* other = sheet_->otherTab())
        connect(other, &TabModel::urlChanged, this, &CompressSheetView::follow);
    // Gives the first texts and hides the rows of the other groups; until now all rows count as
    // visible. Anything follow() dereferences must be created above this call.
    follow();
}

// The body runs while the model is alive. After it, sheet_ is destroyed before QWidget deletes the
// child widgets, so those children must not read the model from their own destructors.
CompressSheetView::~CompressSheetView() { sheet_->disappear(); }

// Qt sends this event on each show, not just the first, so loadSources() can be called again and
// the once-only rule has to be kept by the model.
void CompressSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sheet_->loadSources();
}

// Does not ask which signal called it: the whole state is read again each time, so a new control
// needs its line here and no signal of its own.
void CompressSheetView::follow()
{
    const CompressSheetModel& sheet = *sheet_;
    const bool running = sheet.job().running();
    const Group group = sheet.group();
    // A palette holds a plain colour, not a function, so the theme's base colour has to be
    // resolved and set again on each pass.
    QPalette fill = palette();
    fill.setColor(QPalette::Window, Theme::base().resolve());
    setPalette(fill);

    // The head: the count phrase, or the choice among two groups or more.
    const QList<Group> present = sheet.presentGroups();
    // Rebuilding only on a changed list matters because a click on the choice calls setGroup(),
    // and a change reported from there can bring control back here while the choice is still
    // handling its click. Deleting it on every pass would destroy it in the middle of that call.
    if (present != shownGroups_) {
        shownGroups_ = present;
        delete groupChoice_;
        groupChoice_ = nullptr;
        // With [images] the choice stays null and the count phrase shows; with [images, pdf] the
        // choice takes its place. groupChoice() dereferences this pointer, so it may be called
        // only while two or more groups are present.
        if (present.size() >= 2) {
            QList<AdaptiveChoice::Option> options;
            for (Group each : present)
                options.append({QVariant::fromValue(int(each)),
                                CompressDeck::groupSwitchTitle(each, sheet.groups().value(each).size())});
            groupChoice_ = new AdaptiveChoice({[this] { return QVariant::fromValue(int(sheet_->group())); },
                                               [this](const QVariant& value) { sheet_->setGroup(Group(value.toInt())); }},
                                              options, AdaptiveChoice::Wide::segmented);
            groupHolder_->layout()->addWidget(groupChoice_);
        }
    }
    count_->setVisible(!groupChoice_);
    count_->setText(CompressSheet::countPhrase(group, sheet.files().size()));
    if (groupChoice_) {
        groupChoice_->refresh();
        groupChoice_->setEnabled(!running);
    }

    fileList_->setUrls(sheet.files());
    rows_->follow();

    slider_->setEnabled(!running);
    // The slider is handed no value: a repaint is enough, since it has a getter for the ratio.
    slider_->update();
    // The cast cuts off the fraction: half of 3,000,001 bytes is 1,500,000.5 and is shown as
    // 1,500,000 bytes' worth.
    targetSize_->setText(formatBytes(qint64(sheet.ratio() * double(sheet.totalBytes()))));
    // Rounding comes before the cast because 0.29 * 100 is slightly below 29 in floating point,
    // and a plain cast would show 28%.
    percent_->setText(QString::number(qint64(std::round(sheet.ratio() * 100))) + u"%"_s);
    now_->setText(localized(u"Now "_s) + formatBytes(sheet.totalBytes()));

    showRow(*codec_, group == Group::video);
    codec_->setSelection(QVariant::fromValue(int(sheet.codec())));
    codec_->setEnabled(!running);
    showRow(*videoNote_, group == Group::video);
    videoNote_->setText(sheet.videoLine());

    lock_->setEnabled(!running);
    lock_->update();
    lockNote_->setText(sheet.lockNote());

    const bool lock = sheet.lockResolution();
    showRow(*imageMethod_, group == Group::images);
    imageMethod_->refresh();
    imageMethod_->setEnabled(!running && !lock);
    showRow(*pdfMethod_, group == Group::pdf);
    pdfMethod_->refresh();
    pdfMethod_->setEnabled(!running && !lock);
    // The same flag decides the JPEG row and the wording of the picture note, so the two cannot
    // disagree about whether pictures are compressed.
    const bool compresses = CompressSheet::compressesPictures(sheet);
    showRow(*jpeg_, group == Group::images && compresses);
    jpeg_->setEnabled(!running);
    jpeg_->update();
    showRow(*pictureNote_, group == Group::images);
    pictureNote_->setText(pictureNote(compresses));
    showRow(*officeNote_, group == Group::office);

    destination_->refresh();
    destination_->setEnabled(!running);
    const bool otherPane = sheet.destination() == Destination::otherPane;
    destinationLine_->setVisible(otherPane);
    if (otherPane) {
        const TabModel* other = sheet.otherTab();
        // A missing tab and a tab without a plain folder both end as nullopt, and both show the
        // same message in the danger colour.
        const std::optional<QUrl> folder = other ? other->plainFolderURL() : std::nullopt;
        destinationLine_->setText(folder ? localPath(*folder) : localized(u"The other pane is not a writable folder"_s));
        // The style is copied, changed and set back, so size, tracking and elision survive. The
        // ink is chosen on each pass, which clears the danger colour once a folder is available.
        ThemeText::Style style = destinationLine_->style();
        style.ink = folder ? dim() : [] { return Theme::dangerText(); };
        destinationLine_->setStyle(style);
    }

    // One value decides both blocks, so at most one of them shows, and any other value hides both.
    const CompressSheetModel::ResultsArea area = sheet.resultsArea();
    progress_->setVisible(area == CompressSheetModel::ResultsArea::progress);
    summary_->setVisible(area == CompressSheetModel::ResultsArea::summary);
    summary_->follow(sheet.job());
    // Needed here too: the job's other signals do not reach followProgress() directly, and the bar
    // and status would otherwise keep the values of the last meter report.
    followProgress();

    // Stop trades places with the other two buttons, so the sheet cannot be dismissed or run again
    // from them during a job.
    stop_->setVisible(running);
    dismiss_->setVisible(!running);
    dismiss_->setText(CompressSheet::dismissTitle(sheet.job()));
    reduce_->setVisible(!running);
    reduce_->setEnabled(CompressSheet::canRun(sheet));
}

// Touches only the rows, the bar and the status text. Visibility and enablement stay with
// follow(), so a state that must switch controls needs a signal connected there.
void CompressSheetView::followProgress()
{
    rows_->rows().progressed();
    overall_->setFraction(sheet_->job().meter().overall);
    status_->setText(sheet_->job().statusText());
}

} // namespace tarnwick
