/*
 * Builds one scrolling tool page from cards and a footer, then keeps it in step with a
 * DownloadSheetModel. The constructor calls the build methods, which create the widgets and store
 * those that change later in members, and then connects the signals. Clicks and edits go to the
 * model through small callbacks; follow() reads the model back and rewrites texts, visibility,
 * selection and enabled state. Progress has a lighter path of its own, followProgress(), so a
 * progress signal touches just the bar and its text. followPath() compares shownPath_ with the
 * model to decide whether the folder path has to slide open or shut.
 */
#include "ui/tools/DownloadVideoDeck.h"

#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "media/download/DownloadSentences.h"
#include "media/download/DownloadSheetModel.h"
#include "media/download/YtDlpCommand.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"
#include "ui/kit/Motion.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/tools/DownloadVideoParts.h"
#include "ui/tools/ToolTabHeader.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using DownloadVideoParts::column;
using DownloadVideoParts::dimInk;

// Handed to the symbols as a function, not as a colour, so the ink is resolved from the theme when
// it is asked for rather than frozen when the page is built.
QColor textInk() { return Theme::text().resolve(); }

// `top` laid over `ground` at the opacity.
QColor over(const QColor& ground, const QColor& top, double opacity)
{
    // Linear mix per channel: with a = 0.2, b = 1.0 and opacity 0.09 the result is 0.2 + 0.8 *
    // 0.09 = 0.272. Opacity 0 gives the ground, 1 gives the top colour.
    const auto mixed = [&](double a, double b) { return a + (b - a) * opacity; };
    // Alpha comes from the ground alone, so tinting a solid ground leaves it solid; the alpha of
    // `top` has no effect.
    return QColor::fromRgbF(float(mixed(ground.redF(), top.redF())), float(mixed(ground.greenF(), top.greenF())),
                            float(mixed(ground.blueF(), top.blueF())), ground.alphaF());
}

ThemeText* dimText(double size, const QString& text, bool wraps)
{
    auto* shown = new ThemeText({.size = size, .tracking = true, .ink = dimInk, .wraps = wraps}, text);
    // A wrapping text would otherwise ask for its natural width and could push the page wider.
    // Ignored makes it take whatever width the layout has and break its lines there.
    if (wraps)
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return shown;
}

// The powerplug on its signal-tinted plate.
class SetupBadge : public QWidget {
public:
    SetupBadge()
    {
        setFixedSize(36, 36);
        auto* centred = new QHBoxLayout(this);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(new DeckSymbol(u"powerplug"_s, 15, [] { return DeckColors::at(signalOrange(), 0.9); }), 0,
                           Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Colour and corner radius are looked up on every paint, so a repaint after a theme change
        // is enough and nothing has to be cached or reset.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DeckColors::at(signalOrange(), 0.16));
        const double corner = Theme::radius(9);
        painter.drawRoundedRect(QRectF(rect()), corner, corner);
    }
};

} // namespace

// The model and the motion settings are held by reference and must outlive the page. paneWidth_ is
// declared before scaffold_ in the class, so it is already initialised should the scaffold report
// a width while it is being constructed. The order of the addCard calls is the order of the page.
DownloadVideoDeck::DownloadVideoDeck(AppState& app, ToolTab& tool, DownloadSheetModel& model, Actions actions,
                                     Motion& motion, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , actions_(std::move(actions))
    , motion_(motion)
    , scaffold_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, 24, 18,
                                     [this](double width) { paneWidth_ = width; }))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);

    scaffold_->addCard(dimText(12, localized(u"A link. A format. Saved to your files."_s), true));
    scaffold_->addCard(buildSetupCard());
    scaffold_->addCard(buildLinkCard());

    failure_ = new DownloadMessageRow(u"xmark.circle.fill"_s, 12, [] { return Theme::dangerText(); });
    offer_ = new DownloadSignInOffer([this](const VideoDownload::SignInBrowser& browser) { model_.useSignIn(browser); });
    // The failure line and the sign-in offer share one block, so hiding the block when there is no
    // failure takes the offer away with it.
    failureBlock_ = column(8, {failure_, offer_});
    scaffold_->addCard(failureBlock_);
    note_ = new DownloadMessageRow(u"exclamationmark.triangle.fill"_s, 12, [] { return Theme::warningInk().resolve(); });
    scaffold_->addCard(note_);
    // Has to run before the next two calls: buildFormats() returns only the "DOWNLOAD AS" section,
    // but also creates quality_ and audio_, which are null until then.
    scaffold_->addCard(buildFormats());
    scaffold_->addCard(quality_);
    scaffold_->addCard(audio_);
    scaffold_->addCard(buildSaveRow());
    split_ = new DeckSwitchRow(u"Split into shots after download"_s, std::nullopt,
                               {[this] { return model_.splitAfter(); }, [this](bool on) { model_.setSplitAfter(on); }});
    scaffold_->addCard(split_);
    scaffold_->setFooter(buildFooter());

    // Using `this` as the receiver ends the connections when the page is destroyed, so a model
    // that lives on does not call into a dead widget.
    connect(&model_, &DownloadSheetModel::changed, this, &DownloadVideoDeck::follow);
    connect(&model_.downloader(), &VideoDownloader::progressChanged, this, &DownloadVideoDeck::followProgress);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &DownloadVideoDeck::follow);
    // Fills in the texts and states the build methods left empty. It must stay last, as follow()
    // dereferences widgets from all of the build methods without checking for null.
    follow();
}

QWidget* DownloadVideoDeck::buildSetupCard()
{
    // The fill is a function that mixes 9 percent of the signal colour into the raised card colour
    // each time it is called, so it keeps to the current theme.
    setupCard_ = new DeckCardBackground(
        {.fill = [] { return over(DeckColors::raised(), signalOrange(), 0.09); }, .outline = false, .padded = true});
    setupCard_->body().setSpacing(4);

    auto* leading = new QWidget;
    auto* line = new QHBoxLayout(leading);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(new SetupBadge, 0, Qt::AlignVCenter);
    auto* titles = column(4, {new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                            localized(u"One step before downloading."_s)),
                              dimText(12, localized(u"Set up the download engine to get started."_s), true)});
    line->addWidget(titles, 1);

    auto* label = new QWidget;
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(5);
    labelRow->addWidget(new ThemeText({.size = 12, .weight = QFont::Medium, .tracking = true}, localized(u"Set up"_s)));
    labelRow->addWidget(new DeckSymbol(u"arrow.up.right"_s, 10, textInk));
    setUp_ = new DownloadPlainButton(
        label,
        DownloadPlainButton::Plate{[] { return DeckColors::at(signalOrange(), 0.22); }, [] { return Theme::radius(10); },
                                   QMargins(14, 9, 14, 9)},
        [this] {
            // The callback is optional: calling an empty std::function throws, so without one the
            // click does nothing.
            if (actions_.openSettings)
                actions_.openSettings();
        });
    setUp_->setToolTip(localized(u"Settings ▸ Tools — how to install the download engine (yt-dlp)"_s));

    auto* arrangement = new QWidget;
    new RowOrColumnLayout(leading, setUp_, 8, 12, arrangement);
    setupCard_->body().addWidget(arrangement);

    // The open state lives in the model, not in the widget. The last function makes a new body
    // whenever it is run and reads the install command at that moment.
    details_ = new Disclosure(
        u"Technical details"_s, {[this] { return model_.showDetails(); }, [this](bool open) { model_.setShowDetails(open); }},
        [this]() -> QWidget* {
            return column(8, {dimText(12, localized(u"The download engine is yt-dlp; it isn't installed yet."_s), true),
                              new DownloadTerminalRow(model_.installCommand(), true, actions_.copyCommand)});
        });
    setupCard_->body().addWidget(details_);
    return setupCard_;
}

DownloadTerminalRow* DownloadVideoDeck::terminalRow() const
{
    // Searched for on each call instead of being kept in a member, because the row belongs to a
    // body that may not exist; callers must expect null.
    return details_->body() ? details_->body()->findChild<DownloadTerminalRow*>() : nullptr;
}

QWidget* DownloadVideoDeck::buildLinkCard()
{
    // The last callback starts the same download as the footer button. It asks the model for audio
    // or video when it runs, so it uses the current choice and not the one from when the page was
    // built.
    link_ = new DeckField(QString(), {[this] { return model_.link(); }, [this](const QString& text) { model_.setLink(text); }},
                          u"Paste a video link…"_s, false, true, false,
                          [this] { model_.startDownload(model_.audioOnly()); });
    // The field gets an empty title, since the "VIDEO LINK" heading above it does that job; the
    // label is hidden so that it takes no space.
    link_->label().hide();
    siteLine_ = new ThemeText({.size = 12, .tracking = true, .wraps = true});
    // Fixes the format instead of letting Qt guess it from the content. Text set here is read as
    // markup, so literal characters such as < or & must arrive escaped.
    siteLine_->setTextFormat(Qt::RichText);
    siteLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    signedIn_ = new QWidget;
    auto* row = new QHBoxLayout(signedIn_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new DeckSymbol(u"person.crop.circle.badge.checkmark"_s, 12, dimInk));
    signedInText_ = dimText(12, QString(), false);
    row->addWidget(signedInText_);
    forget_ = new DownloadPlainButton(new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::accentText(); }},
                                                    localized(u"Don’t use"_s)),
                                      std::nullopt, [this] { model_.forgetSignIn(); });
    row->addWidget(forget_);
    row->addStretch(1);

    return column(10, {new Mono(u"VIDEO LINK"_s), link_, siteLine_, signedIn_});
}

QWidget* DownloadVideoDeck::buildFormats()
{
    videoCard_ = new DeckOptionCard(u"film"_s, u"Video"_s, {u"MP4 · picture & sound"_s}, true, false, false,
                                    [this] { model_.chooseAudioOnly(false); });
    audioCard_ = new DeckOptionCard(u"waveform"_s, u"Audio only"_s, {u"M4A · soundtrack"_s}, false, false, false,
                                    [this] { model_.chooseAudioOnly(true); });

    // The position in this list is the model's quality index: 0 is "Best available", 1 is 1080p, 2
    // is 720p. Reordering the labels means changing what the model understands by the index.
    qualitySwitch_ = new PillSwitch({u"Best available"_s, u"1080p"_s, u"720p"_s}, PillSwitch::Style::light);
    connect(qualitySwitch_, &PillSwitch::picked, this, [this](int index) {
        model_.setQualityIndex(index);
        // Redraws at once from the model, without relying on its changed signal. A second run
        // through that signal does no harm, as follow() only copies model state to the widgets.
        // `picked` should come from the user's choice alone: if setSelection() emitted it too,
        // follow() could re-enter itself.
        follow();
    });
    quality_ = column(12, {new Mono(u"VIDEO QUALITY"_s), qualitySwitch_,
                           column(3, {dimText(12, VideoDownload::Sentences::videoFormatLine(), true),
                                      dimText(12, localized(u"YouTube: up to 1080p in this app’s compatibility mode."_s),
                                              true)})});

    audioSwitch_ = new PillSwitch({u"M4A · original"_s, u"MP3 · 320"_s}, PillSwitch::Style::light);
    connect(audioSwitch_, &PillSwitch::picked, this, [this](int index) {
        // Index 1 is MP3 and 0 is M4A; follow() does the reverse mapping when it sets the
        // selection, so the two must change together with the label order.
        model_.setAudioMP3(index == 1);
        follow();
    });
    audioNote_ = dimText(12, QString(), true);
    audio_ = column(12, {new Mono(u"AUDIO FORMAT"_s), audioSwitch_, audioNote_});

    return column(12, {new Mono(u"DOWNLOAD AS"_s), new DeckPair(videoCard_, audioCard_)});
}

QWidget* DownloadVideoDeck::buildSaveRow()
{
    auto* card = new DeckCardBackground({});
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new DeckSymbol(u"folder"_s, 17, textInk), 0, Qt::AlignVCenter);
    folderName_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
    folderName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Cut on the left, so that a path too long for the row still shows its end, the folder the
    // file goes into.
    folderPath_ = new ThemeText({.size = 12, .tracking = true, .ink = dimInk, .elide = Qt::ElideLeft});
    folderPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderPath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden to match shownPath_, which starts as false. followPath() returns early when the model
    // agrees with shownPath_, so it would not hide a path that began visible.
    folderPath_->setVisible(false);
    row->addWidget(column(3, {dimText(12, localized(u"Save to"_s), false), folderName_, folderPath_}), 1);
    row->addSpacing(8);
    // Created without text; follow() finds this label inside the button and sets "Show path" or
    // "Hide path".
    auto* pathLabel = new ThemeText({.size = 12, .tracking = true});
    pathButton_ = new DownloadPlainButton(pathLabel, std::nullopt, [this] { model_.togglePath(); });
    row->addWidget(pathButton_, 0, Qt::AlignVCenter);
    card->body().addWidget(holder);
    return card;
}

QWidget* DownloadVideoDeck::buildFooter()
{
    auto* leading = new QWidget;
    auto* line = new QHBoxLayout(leading);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);

    // progress_ and idle_ sit side by side in the same line with equal stretch. follow() shows
    // exactly one of them, so the visible one gets the whole width left of the download button.
    progress_ = new QWidget;
    auto* running = new QHBoxLayout(progress_);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(16);
    bar_ = new ToolProgressBar([] { return signalOrange(); });
    bar_->setMaximumWidth(220);
    bar_->setMinimumWidth(160);
    progressText_ = new ThemeText({.size = 12, .tracking = true, .ink = dimInk, .elide = Qt::ElideRight});
    progressText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    running->addWidget(column(5, {bar_, progressText_}), 1);
    stop_ = new DeckSecondaryButton(u"Stop"_s, false, [this] { model_.stop(); });
    running->addWidget(stop_, 0, Qt::AlignVCenter);
    line->addWidget(progress_, 1);

    idle_ = new QWidget;
    auto* resting = new QHBoxLayout(idle_);
    resting->setContentsMargins(0, 0, 0, 0);
    resting->setSpacing(16);
    // The whole line up to kStatusWidth, cut in the middle beyond: the
    // footer keeps one row, as a longer natural width would stack it.
    status_ = new ThemeText({.size = 12, .tracking = true, .ink = dimInk, .elide = Qt::ElideMiddle});
    status_->setMinimumWidth(120);
    status_->setMaximumWidth(kStatusWidth);
    resting->addWidget(status_, 1);
    close_ = new DeckSecondaryButton(u"Close"_s, false, [this] { model_.close(); });
    resting->addWidget(close_, 0, Qt::AlignVCenter);
    line->addWidget(idle_, 1);

    download_ = new DeckMainButton(u"Download video"_s, false, u"arrow.down.to.line"_s, false,
                                   [this] { model_.startDownload(model_.audioOnly()); });
    return new DeckFooter(leading, download_);
}

bool DownloadVideoDeck::pathAnimating() const
{
    // The animation deletes itself when it stops, and the QPointer then turns null, so the null
    // check covers both "never started" and "already finished".
    return pathMotion_ && pathMotion_->state() == QAbstractAnimation::Running;
}

// Shows or hides the folder path, with a slide where possible. follow() calls this on each redraw,
// so the comparison with shownPath_ keeps unrelated model changes from restarting the slide.
void DownloadVideoDeck::followPath()
{
    if (model_.showPath() == shownPath_)
        return;
    shownPath_ = model_.showPath();
    // A quick second click can arrive in mid-slide. Stopping first keeps two animations from
    // driving the same height; an animation stopped before its end does not emit finished, so its
    // closing step does not run against the new one.
    if (pathMotion_)
        pathMotion_->stop();
    // The size hint does not depend on the maximum height, so this is the full height even if a
    // stopped slide left the label partly closed.
    const int full = folderPath_->sizeHint().height();
    // With reduced motion, or while the page is not on screen, as during construction, the end
    // state is set directly. The height limit is lifted too, because a slide stopped just above
    // may have left a small one behind.
    if (motion_.isReduced() || !isVisible()) {
        folderPath_->setMaximumHeight(QWIDGETSIZE_MAX);
        folderPath_->setVisible(shownPath_);
        return;
    }
    auto* motion = new QPropertyAnimation(folderPath_, "maximumHeight", this);
    motion->setDuration(kPathMilliseconds);
    motion->setEasingCurve(QEasingCurve::InOutQuad);
    motion->setStartValue(shownPath_ ? 0 : full);
    motion->setEndValue(shownPath_ ? full : 0);
    // Visible in both directions: when closing, the label must stay up while it shrinks from full
    // to 0 and is hidden only at the end.
    folderPath_->setVisible(true);
    connect(motion, &QAbstractAnimation::finished, this, [this] {
        // Lifts the limit again, so that a later change of font or text is not clipped to the
        // height measured for this slide.
        folderPath_->setMaximumHeight(QWIDGETSIZE_MAX);
        folderPath_->setVisible(shownPath_);
    });
    pathMotion_ = motion;
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

void DownloadVideoDeck::followProgress()
{
    const VideoDownload::Progress& progress = model_.downloader().progress();
    bar_->setFraction(progress.fraction);
    progressText_->setText(VideoDownload::progressText(progress.detail, progress.fraction));
}

// Copies the model's whole state to the page and changes nothing in the model, so it can run at
// any time and as often as needed. A new control that depends on the model needs its line here, or
// it will keep showing its first state.
void DownloadVideoDeck::follow()
{
    const bool running = model_.running();
    const bool engine = model_.engineInstalled();

    DeckHead head;
    head.state = model_.statusWord();
    // Covers both a missing engine and a running download; in other cases the head keeps its
    // default state colour.
    if (!engine || running)
        head.stateColor = signalOrange();
    // Redraws are frequent, so the head is replaced only when it really differs from the one
    // shown.
    if (!(head == scaffold_->head()))
        scaffold_->setHead(head);

    setupCard_->setVisible(!engine);
    link_->refresh();
    link_->setEnabled(!running);
    siteLine_->setText(DownloadVideoParts::siteLineText(model_.siteLine()));
    signedIn_->setVisible(!model_.signInBrowser().isEmpty());
    signedInText_->setText(model_.signedInLine());
    forget_->setEnabled(!running);

    const std::optional<QString> failure = model_.failure();
    failureBlock_->setVisible(failure.has_value());
    // Without a failure the text is emptied as well as hidden, so an old sentence cannot flash up
    // when the block next appears. The note below works the same way.
    failure_->setText(failure.value_or(QString()));
    offer_->offer(model_.signInOffer());
    const std::optional<QString> note = model_.note();
    note_->setVisible(note.has_value());
    note_->setText(note.value_or(QString()));

    // Exactly one of the quality and audio sections is visible. With audio only and MP3 chosen,
    // for example, the audio card is selected and reads "MP3 · soundtrack", the quality section is
    // hidden and the audio switch stands at index 1.
    const bool audio = model_.audioOnly();
    const bool mp3 = model_.audioMP3();
    videoCard_->setSelected(!audio);
    audioCard_->setSelected(audio);
    audioCard_->setLines({mp3 ? u"MP3 · soundtrack"_s : u"M4A · soundtrack"_s});
    quality_->setVisible(!audio);
    qualitySwitch_->setSelection(model_.qualityIndex());
    qualitySwitch_->setEnabled(!running);
    audio_->setVisible(audio);
    audioSwitch_->setSelection(mp3 ? 1 : 0);
    audioSwitch_->setEnabled(!running);
    audioNote_->setText(mp3 ? localized(u"MP3 320 kbps — opens everywhere; made from YouTube’s AAC, so a re-encode."_s)
                            : VideoDownload::Sentences::m4aNote());

    folderName_->setText(model_.destinationName());
    // Set before followPath() runs, which measures the label's height from its current content.
    folderPath_->setText(localPath(model_.destinationFolder()));
    // Relies on the label from buildSaveRow() being a descendant of the button, and on it being
    // the first ThemeText found there; the result is used without a null check.
    static_cast<ThemeText*>(pathButton_->findChild<ThemeText*>())
        ->setText(model_.showPath() ? localized(u"Hide path"_s) : localized(u"Show path"_s));
    // The two captions differ in length, so the layout has to be told to ask for the button's size
    // again.
    pathButton_->updateGeometry();
    followPath();

    // Splitting applies to video only, so the row disappears for audio; the model's splitAfter
    // value is left as it is and shows again on return to video.
    split_->setVisible(!audio);
    split_->setEnabled(!running);
    split_->setNote(model_.splitAfter() ? u"Split Video opens with the downloaded file — check the cuts, then save the shots."_s
                                        : u"Find the cuts between shots right after it's saved"_s);

    progress_->setVisible(running);
    idle_->setVisible(!running);
    status_->setText(model_.statusLine());
    download_->setText(localized(audio ? u"Download audio"_s : u"Download video"_s));
    download_->updateGeometry();
    // The model alone decides whether a download may start; the page adds no conditions of its
    // own.
    download_->setActionEnabled(model_.canDownload());
    // Brings the bar up to date in the same pass that may have just made it visible, instead of
    // leaving earlier values there until the next progress signal.
    followProgress();
}

} // namespace tarnwick
