/*
 * Builds the sheet's widgets once and then keeps them in step with one DownloadSheetModel. The
 * controls' handlers write into the model and leave the other widgets alone; the model's changed
 * signal leads to follow(), which copies its state back into the widgets. The downloader's
 * progress signal takes a shorter path through followProgress(), which sets just the bar and its
 * detail line. follow() ends with placeButtons(), because the button visibility it has set decides
 * how much width one row needs. The widgets must exist before the first follow(), which uses their
 * pointers unchecked.
 */
#include "ui/tools/DownloadVideoForm.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/download/DownloadSentences.h"
#include "media/download/DownloadSheetModel.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/tools/DownloadVideoParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using DownloadVideoParts::column;
using DownloadVideoParts::dimInk;
using VideoDownload::Quality;

// The setup panel's ground: the raised colour at half strength, in the
// style's corner.
class SetupPanel : public QWidget {
public:
    // The stack is installed as this widget's layout, so the form adds its rows through layout().
    // The colours and the corner are read while painting, which is why a theme change needs no
    // more than a repaint.
    SetupPanel()
    {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(10, 10, 10, 10);
        stack->setSpacing(4);
        // update() is overloaded, and qOverload<>() picks the one without arguments.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DeckColors::at(Theme::elevated().resolve(), 0.5));
        const double corner = DownloadVideoParts::styleCorner();
        painter.drawRoundedRect(QRectF(rect()), corner, corner);
    }
};

// The tooltip depends on the chosen audio format, so follow() sets it again after each model
// change instead of once at construction.
QString audioHelp(bool mp3)
{
    return mp3 ? localized(u"Save only the sound track as MP3 320"_s)
               : localized(u"Save only the sound track as AAC (.m4a)"_s);
}

} // namespace

// The form keeps a reference to the model and does not own it, so the model must outlive the form.
// Widgets are created without a parent here and get one when they are added to a layout that
// belongs to a widget. The colour arguments are functions, so that the pieces can ask for the
// colour again after a theme change.
DownloadVideoForm::DownloadVideoForm(DownloadSheetModel& model, std::function<void()> copyCommand, QWidget* parent)
    : QWidget(parent), model_(model)
{
    setFixedWidth(kWidth);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(12);
    form->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                   .tracking = true},
                                  localized(u"Download Video"_s)));

    // The panel is built even when the engine is present; follow() decides from engineInstalled()
    // whether it shows, so it can disappear while the sheet is open.
    setup_ = new SetupPanel;
    auto* warning = new DownloadMessageRow(u"exclamationmark.triangle"_s, 12, [] { return Theme::dangerText(); });
    warning->setText(localized(u"The download engine (yt-dlp) is not installed."_s));
    terminal_ = new DownloadTerminalRow(model_.installCommand(), false, std::move(copyCommand));
    setup_->layout()->addWidget(warning);
    setup_->layout()->addWidget(terminal_);
    form->addWidget(setup_);

    link_ = new SheetTextField(localized(u"Paste a video link"_s), false);
    // textEdited fires for the user's typing and not for setText(), so the text that follow()
    // writes into the field does not come back to the model as an edit.
    connect(link_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setLink(text); });
    // Return starts a video download whatever the format, as the compact
    // form's only road to a video start from the keyboard.
    connect(link_, &QLineEdit::returnPressed, this, [this] { model_.startDownload(false); });
    form->addWidget(new FormRow(u"Link"_s, FormRow::Alignment::center, link_));

    chips_ = new DownloadSiteChips;
    form->addWidget(new FormRow(u"From"_s, FormRow::Alignment::firstBaseline, chips_));

    // The picker carries plain QVariants, so a quality travels as the int of its Quality::Value.
    // The options, the first selection, the handler below and follow() must all use this same
    // conversion, or the selection would match no option.
    QList<ThemedPicker::Option> qualities;
    for (const Quality::Value value : DownloadSheet::kQualities)
        qualities.append({QVariant(int(value)), Quality(value).title()});
    quality_ = new ThemedPicker(qualities, QVariant(int(Quality::Value(model_.quality()))));
    connect(quality_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { model_.setQuality(Quality::Value(value.toInt())); });
    form->addWidget(new FormRow(u"Quality"_s, FormRow::Alignment::center, quality_));

    auto* note = new ThemeText({.size = 10, .tracking = true, .ink = dimInk, .wraps = true},
                               VideoDownload::Sentences::formatNote());
    // Ignored makes the layout disregard the text's own preferred width. The note takes the width
    // the form gives it and wraps there, and a long translation does not press against the fixed
    // width.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form->addWidget(note);

    audio_ = new ThemedPicker({{QVariant(false), u"M4A — original"_s}, {QVariant(true), u"MP3 320"_s}},
                              QVariant(model_.audioMP3()));
    connect(audio_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { model_.setAudioMP3(value.toBool()); });
    form->addWidget(new FormRow(u"Audio"_s, FormRow::Alignment::center, audio_));

    // The path is cut at its left end, so the last folders, which tell destinations apart, stay
    // readable.
    folder_ = new ThemeText({.size = 11, .tracking = true, .ink = dimInk, .elide = Qt::ElideLeft});
    folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form->addWidget(new FormRow(u"Save to"_s, FormRow::Alignment::firstBaseline, folder_));

    failure_ = new DownloadMessageRow(u"xmark.circle.fill"_s, 11, [] { return Theme::dangerText(); });
    offer_ = new DownloadSignInOffer([this](const VideoDownload::SignInBrowser& browser) { model_.useSignIn(browser); });
    // The failure and the offer share one holder, so hiding the holder takes both away along with
    // the gap between them. The offer also hides itself when it has no browsers, which leaves the
    // failure text alone.
    failureBlock_ = column(8, {failure_, offer_});
    form->addWidget(failureBlock_);

    bar_ = new ToolProgressBar([] { return Theme::accent(); });
    detail_ = new ThemeText({.size = 10, .tracking = true, .ink = dimInk, .elide = Qt::ElideRight});
    detail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress_ = column(4, {bar_, detail_});
    form->addWidget(progress_);

    savedRow_ = new DownloadMessageRow(u"checkmark.circle.fill"_s, 12, [] { return Theme::accentText(); });
    note_ = new DownloadMessageRow(u"exclamationmark.triangle.fill"_s, 11, [] { return Theme::warningInk().resolve(); });
    saved_ = column(4, {savedRow_, note_});
    form->addWidget(saved_);

    form->addWidget(buildButtons());

    // Progress has a signal of its own, so a progress step refreshes two widgets and does not run
    // the whole of follow().
    connect(&model_, &DownloadSheetModel::changed, this, &DownloadVideoForm::follow);
    connect(&model_.downloader(), &VideoDownloader::progressChanged, this, &DownloadVideoForm::followProgress);
    // follow() sets again what it derives from the model, and update() repaints the form's ground,
    // whose colour is read in paintEvent().
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        follow();
        update();
    });
    // No signal has arrived yet at this point, so this call gives the widgets their first state,
    // including which blocks are hidden.
    follow();
}

// Returns the holder without a parent; the caller must add it to a layout. Close starts in the
// action row, which has to agree with inRow_ starting as true, because placeButtons() moves Close
// only when that flag changes.
QWidget* DownloadVideoForm::buildButtons()
{
    buttons_ = new QWidget;
    buttonRows_ = new QVBoxLayout(buttons_);
    buttonRows_->setContentsMargins(0, 0, 0, 0);
    buttonRows_->setSpacing(8);
    actionRow_ = new QHBoxLayout;
    actionRow_->setSpacing(8);
    closeRow_ = new QHBoxLayout;
    closeRow_->setSpacing(8);
    buttonRows_->addLayout(actionRow_);
    buttonRows_->addLayout(closeRow_);

    close_ = new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal);
    connect(close_, &QAbstractButton::clicked, this, [this] { model_.close(); });
    cancel_ = new SheetButton(localized(u"Cancel Download"_s), SheetButtonStyle::Weight::danger);
    connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.stop(); });
    audioButton_ = new SheetButton(localized(u"Download Audio"_s), SheetButtonStyle::Weight::normal);
    connect(audioButton_, &QAbstractButton::clicked, this, [this] { model_.startDownload(true); });
    videoButton_ = new SheetButton(localized(u"Download Video"_s), SheetButtonStyle::Weight::primary);
    connect(videoButton_, &QAbstractButton::clicked, this, [this] { model_.startDownload(false); });
    new ActiveToolDefaultAction(*videoButton_);

    // The three action buttons sit in one holder so that placeButtons() can measure them as a
    // unit. A hidden button does not count in the holder's size hint, so the hint is that of
    // Cancel alone during a download and of the two download buttons otherwise.
    actions_ = new QWidget;
    auto* actions = new QHBoxLayout(actions_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    actions->addWidget(cancel_);
    actions->addWidget(audioButton_);
    actions->addWidget(videoButton_);

    // The stretch at index 0 pushes the buttons to the right edge; placeButtons() relies on it
    // being there.
    actionRow_->addStretch(1);
    actionRow_->addWidget(close_);
    actionRow_->addWidget(actions_);
    closeRow_->addStretch(1);
    return buttons_;
}

bool DownloadVideoForm::buttonsInRow() const { return inRow_; }

// Compares the width one row needs with the width inside the form's margins. At 560 wide with
// margins of 12 the room is 536: Close at 80, the gap of 8 and actions at 448 make 536 and still
// fit, while actions at 450 make 538 and send Close to its own row.
void DownloadVideoForm::placeButtons()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const bool fits = close_->sizeHint().width() + actionRow_->spacing() + actions_->sizeHint().width() <= room;
    // Without a change nothing is moved, so repeated calls from follow() and resizeEvent() do not
    // disturb the layouts.
    if (fits == inRow_)
        return;
    inRow_ = fits;
    // Wide: Close before the actions in one row; narrow: the actions, and
    // Close in a row of its own under them.
    if (inRow_) {
        closeRow_->removeWidget(close_);
        // Index 1 is after the stretch and before the actions, the same place buildButtons() gave
        // Close.
        actionRow_->insertWidget(1, close_);
    } else {
        actionRow_->removeWidget(close_);
        closeRow_->addWidget(close_);
    }
}

// Also called from follow(), so the bar and the detail are current when the progress block is
// shown, even before the next progress signal.
void DownloadVideoForm::followProgress()
{
    const VideoDownload::Progress& progress = model_.downloader().progress();
    bar_->setFraction(progress.fraction);
    detail_->setText(progress.detail);
}

// Copies the model's state into the widgets and can be run at any time, since it keeps nothing
// between calls. The inputs are disabled while a download runs, so its settings cannot be edited
// from here meanwhile.
void DownloadVideoForm::follow()
{
    const bool running = model_.running();
    setup_->setVisible(!model_.engineInstalled());
    terminal_->command().setText(model_.installCommand());

    // Setting the text of a line edit moves the cursor to the end, so the text is replaced only
    // when it differs. While the user types, the model normally holds the same text and the cursor
    // stays where it is.
    if (link_->text() != model_.link())
        link_->setText(model_.link());
    link_->setEnabled(!running);
    chips_->show(model_.siteChips());
    quality_->setSelection(QVariant(int(Quality::Value(model_.quality()))));
    quality_->setEnabled(!running);
    audio_->setSelection(QVariant(model_.audioMP3()));
    audio_->setEnabled(!running);
    folder_->setText(localPath(model_.destinationFolder()));

    const std::optional<QString> failure = model_.failure();
    failureBlock_->setVisible(failure.has_value());
    // A missing failure clears the text as well as hiding the block, so no old message stays
    // behind in the row.
    failure_->setText(failure.value_or(QString()));
    offer_->offer(model_.signInOffer());
    progress_->setVisible(running);
    const std::optional<QString> saved = model_.savedLine();
    saved_->setVisible(saved.has_value());
    savedRow_->setText(saved.value_or(QString()));
    const std::optional<QString> note = model_.note();
    // The note row lies inside the saved block, so it appears only when there is a saved line too,
    // whatever its own visibility says.
    note_->setVisible(note.has_value());
    note_->setText(note.value_or(QString()));
    followProgress();

    cancel_->setVisible(running);
    audioButton_->setVisible(!running);
    videoButton_->setVisible(!running);
    audioButton_->setToolTip(audioHelp(model_.audioMP3()));
    const bool startable = model_.canDownload();
    audioButton_->setEnabled(startable);
    videoButton_->setEnabled(startable);
    // Must come after the visibility changes above, because hidden buttons drop out of the
    // measured width.
    placeButtons();
}

void DownloadVideoForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void DownloadVideoForm::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::base().resolve()); }

} // namespace tarnwick
