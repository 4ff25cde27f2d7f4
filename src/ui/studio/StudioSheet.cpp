/*
 * Builds the whole page once and then keeps it in step with the studio model. The model's phase,
 * url and project signals all lead to `follow`, which rereads the model and sets texts and
 * visibility. The cards are made up front and only shown or hidden; the source card alone is made
 * anew when the url changes. User actions run the other way, from the footer and the cards through
 * callbacks into the model, and work is stopped through the model's cancel flag.
 */
#include "ui/studio/StudioSheet.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "state/AppNotice.h"
#include "state/AppState.h"
#include "state/settings/SpeechEngineChoice.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FittedPicture.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/studio/StudioBackgroundSection.h"
#include "ui/studio/StudioCameraCard.h"
#include "ui/studio/StudioCaptionsCard.h"
#include "ui/studio/StudioCursorSection.h"
#include "ui/studio/StudioEditCard.h"
#include "ui/studio/StudioExportCard.h"
#include "ui/studio/StudioExportFooter.h"
#include "ui/studio/StudioFrameSection.h"
#include "ui/studio/StudioMarkOverlay.h"
#include "ui/studio/StudioMarksCard.h"
#include "ui/studio/StudioPlayerView.h"
#include "ui/studio/StudioPreviewFrame.h"
#include "ui/studio/StudioSheetState.h"
#include "ui/studio/StudioSoundCard.h"
#include "ui/studio/StudioSpeech.h"
#include "ui/studio/StudioTimeline.h"
#include "ui/studio/StudioZoomSection.h"
#include "ui/theme/ColorChooser.h"
#include "ui/tools/HostTab.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Card = StudioSheetTexts::Card;
using Kind = StudioModel::Phase::Kind;

namespace {

// Long enough to read a sentence of a failed save.
constexpr double kNoticeSeconds = 6;

ThemeText* dimText(double size, const QString& text = {})
{
    auto* shown = new ThemeText({.size = size, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                                text);
    // With its width hint ignored, a long sentence wraps to the column instead of asking the
    // layout for its full width.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return shown;
}

} // namespace

StudioSheet::StudioSheet(AppState& app, ToolTab* tool, QWidget* parent, std::shared_ptr<ColorChooser> colours)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , state_(new StudioSheetState(tool, Clock::system(), {}, this))
    , tabJob_(new ToolTabJob(*this, false, [] { return false; }, [this] { stopWork(); }))
{
    // Must come before the connections and `follow`: they use `previewFrame_` as a context and
    // dereference the widgets made here. `model()` already works, as `state_` is set before the
    // body runs.
    build(colours ? std::move(colours) : ColorChooser::dialog());
    StudioModel& studio = model();
    for (auto changed : {&StudioModel::phaseChanged, &StudioModel::urlChanged, &StudioModel::projectChanged})
        connect(&studio, changed, this, &StudioSheet::follow);
    // A style change can alter the canvas's aspect but not which cards a project shows, so
    // refitting the frame is enough and `follow` is not run. With the frame as context, the
    // connection ends when it is destroyed.
    connect(&studio, &StudioModel::styleChanged, previewFrame_, [this] {
        static_cast<StudioPreviewFrame*>(previewFrame_)->refit();
    });
    connect(&studio, &StudioModel::notice, this, &StudioSheet::showNotice);
    studio.setSpeech(&studioSpeech);
    // Brings the widgets to the model's present state, as no signal has come through these
    // connections yet.
    follow();
    // The load holds the model until it ends; the sheet does not wait.
    onFirstAppear(*this, [this] { model().loadLast(toolSources(app_, tool_)); });
}

StudioSheet::~StudioSheet()
{
    // The state is a child of this widget and is destroyed only after this body, so both calls
    // still reach it.
    stopWork();
    pausePreview();
}

StudioModel& StudioSheet::model() const { return state_->model(); }

QWidget* StudioSheet::card(Card card) const
{
    const auto found = cards_.find(card);
    // `isHidden` tests the card's own flag, not whether it is on screen: a card that `follow` has
    // shown is returned even while the sheet itself is not visible.
    return found != cards_.end() && !found->second->isHidden() ? found->second : nullptr;
}

void StudioSheet::build(std::shared_ptr<ColorChooser> colours)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    DeckHeader* header = tool_ ? new ToolTabHeader(app_, *tool_) : nullptr;
    scaffold_ = new ToolDeckScaffold(header, DeckHead{}, 20, 16,
                                     [this](double width) { state_->setPaneWidth(width); });
    frame->addWidget(scaffold_);
    if (!tool_)
        setFixedSize(kWidth, kHeight);

    // Holds the source card's place in the column. `followSource` deletes and remakes that card,
    // and the holder keeps the new one in the same position.
    sourceHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(sourceHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);
    followSource();

    failureRow_ = new QWidget;
    auto* failure = new QHBoxLayout(failureRow_);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(6);
    failure->addWidget(new GlyphImage(u"xmark.circle.fill"_s, 12, Theme::danger()), 0, Qt::AlignTop);
    failure_ = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    failure->addWidget(failure_, 1);
    scaffold_->addCard(failureRow_);

    empty_ = dimText(12, localized(u"Select a screen recording or another video to polish it."_s));
    scaffold_->addCard(empty_);

    // The cards of the other sections join this table as they are made.
    cards_[Card::preview] = new DeckCard(std::nullopt, nullptr, makePreviewCard());
    cards_[Card::edit] = new StudioEditCard(model());
    cards_[Card::frame] = new DeckCard(u"Frame"_s, nullptr, new StudioFrameSection(model()));
    // Made before its card, which takes the section's badge as well as the section itself.
    auto* zoom = new StudioZoomSection(model());
    cards_[Card::zoom] = new DeckCard(u"Zoom"_s, &zoom->badge(), zoom);
    cards_[Card::camera] = new StudioCameraCard(model());
    cards_[Card::sound] = new StudioSoundCard(model());
    cards_[Card::cursor] = new DeckCard(u"Cursor"_s, nullptr, new StudioCursorSection(model()));
    cards_[Card::captions] = new StudioCaptionsCard(
        model(), [this](const QUrl& file) { reveal(file); }, [] { return callNotesHearsRemotely(Defaults::standard()); });
    cards_[Card::marks] = new StudioMarksCard(
        model(), [this] { return state_->chooseMarkPicture(window()); }, colours);
    // `colours` is moved only here, after the marks card was given it unmoved, so both share one
    // chooser. Swapping the two could leave the marks card with an empty pointer.
    background_ = new StudioBackgroundSection(*state_, std::move(colours));
    cards_[Card::background] = new DeckCard(u"Background"_s, nullptr, background_);
    export_ = new StudioExportCard(*state_);
    cards_[Card::exporting] = new DeckCard(u"Export"_s, nullptr, export_);
    // The map iterates by key, so the cards stand on the page in the order `Card` declares them,
    // not in the order they are made above: captions come before frame, for instance.
    for (const auto& [kind, made] : cards_)
        scaffold_->addCard(made);

    // The dismiss action is looked up when Close is used, not while building, so it is whatever
    // the environment holds at that moment.
    footer_ = new StudioExportFooter(*state_, {.start = [this] { startExport(); },
                                               .stop = [this] { stopWork(); },
                                               .close = [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); },
                                               .reveal = [this](const QUrl& file) { reveal(file); }});
    scaffold_->setFooter(footer_);
}

QWidget* StudioSheet::makePreviewCard()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    player_ = new StudioPlayerView(&model().player());
    // Over the picture alone: the player's controls lie below it.
    markOverlay_ = new StudioMarkOverlay(model(), &player_->picture());
    // The aspect goes in as a function, not a number, because it depends on the style and the
    // project, and both can change after this.
    previewFrame_ = new StudioPreviewFrame(player_, [this] { return StudioSheetTexts::previewAspect(model()); },
                                           kPreviewMostHeight);
    column->addWidget(previewFrame_);
    timeline_ = new StudioTimeline(model(), kBarHeight);
    column->addWidget(timeline_);
    hint_ = dimText(11);
    column->addWidget(hint_);
    return content;
}

void StudioSheet::followSource()
{
    // The test of `source_` lets the first call through: `shownSource_` starts empty, which equals
    // a model without a url, and no card would be made for `follow` to write its note on.
    if (source_ && shownSource_ == model().url())
        return;
    shownSource_ = model().url();
    // Deleting the old card also takes it out of the holder's layout, so the holder has one card
    // at a time.
    delete source_;
    // The title depends on the url alone, so it is set once per card. The note also depends on the
    // phase and the project, and is left to `follow`.
    source_ = new DeckSourceCard(shownSource_, StudioSheetTexts::sourceTitle(model()), QString(),
                                 u"sparkles.rectangle.stack"_s, 8);
    sourceHolder_->layout()->addWidget(source_);
}

void StudioSheet::follow()
{
    const StudioModel& studio = model();
    const StudioModel::Phase& phase = studio.phase();
    // Goes first because it may replace `source_`, whose note is set next.
    followSource();
    source_->note().setText(StudioSheetTexts::sourceNote(studio));
    scaffold_->setHead(StudioSheetTexts::head(phase));

    failureRow_->setVisible(phase.kind == Kind::failed);
    failure_->setText(phase.message);
    // A url alone is enough to hide the hint, so a recording that has no project yet does not ask
    // the user to select one.
    empty_->setVisible(!studio.project() && !studio.url());

    // Without a project the list is empty, which hides every card in the loop below.
    const QList<Card> shown = studio.project() ? StudioSheetTexts::shownCards(*studio.project()) : QList<Card>{};
    for (const auto& [kind, made] : cards_)
        made->setVisible(shown.contains(kind));
    hint_->setText(StudioSheetTexts::previewHint(studio));
    // A new project can bring another source size, so the aspect may change even when the style
    // does not.
    static_cast<StudioPreviewFrame*>(previewFrame_)->refit();
    tabJob_->setBusy(phase.kind == Kind::exporting);
}

void StudioSheet::reveal(const QUrl& file)
{
    if (TabModel* tab = hostTab(app_, tool_)) {
        // For /clips/a.mp4 the tab goes to /clips, and a.mp4 is selected once that folder's
        // listing has loaded.
        tab->navigate(fileURL(parentPath(file)), true);
        tab->selectWhenLoaded(lastPathComponent(file));
    }
    // `tool_` is a QPointer, null for the sheet and also once the tool has been destroyed; the
    // active side is then left alone.
    if (tool_)
        app_.setActiveSide(tool_->sourceSide());
}

void StudioSheet::pausePreview() { model().player().pause(); }

// Raises the flag and waits for nothing. The footer's Stop, the tab's stop and the destructor all
// come through here.
void StudioSheet::stopWork() { model().flag()->cancel(); }

void StudioSheet::startExport()
{
    // The export holds the model until it ends; nothing waits for it.
    model().exportVideo(state_->exportGIF());
}

void StudioSheet::showNotice(const QString& sentence)
{
    AppNotice notice;
    notice.title = localized(u"Studio"_s);
    notice.text = sentence;
    // Set for each sentence the model sends, whatever it says.
    notice.failed = true;
    app_.showNotice(notice, kNoticeSeconds);
}

void StudioSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Qt also sends the hide event when an ancestor is hidden, so leaving the page pauses playback
    // too. Nothing in this class resumes it on the next showing.
    pausePreview();
}

void StudioSheet::paintEvent(QPaintEvent*)
{
    // In a tool tab nothing is painted, and what lies behind the page shows through.
    if (tool_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
