/*
 * Builds one page of cards over a split model and keeps it in step with that model and two clip
 * jobs. User actions go to the model or a job, and the changed signals of all three lead back to
 * follow, which works out the whole page state afresh. It hands on to followSource for the source
 * card and to followPage for swapping the shots page with the clips page. It also remembers the
 * phase it last saw, to tell when the footer must be rebuilt or a save has just ended.
 */
#include "ui/split/SplitVideoSheet.h"

#include "capture/clips/ClipFinderJob.h"
#include "capture/clips/ClipSaveJob.h"
#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "core/fileops/Prompter.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "llm/speech/PocketSphinxEngine.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/split/CutCard.h"
#include "ui/split/ShotTimeline.h"
#include "ui/split/SplitFooter.h"
#include "ui/tools/HostTab.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Phase = SplitVideoModel::Phase;

ThemeText* dimText(const QString& text, bool wraps)
{
    auto* shown = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = wraps},
                                text);
    // A wrapping text ignores its own width hint, so a long or translated sentence takes the width
    // the page gives it instead of forcing the page wider.
    if (wraps)
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return shown;
}

} // namespace

SplitVideoSheet::SplitVideoSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : SplitVideoSheet(app, tool, SplitVideoModel::Engines::standard(), ClipsDeck::Services::standard(), parent)
{
}

SplitVideoSheet::SplitVideoSheet(AppState& app, ToolTab* tool, SplitVideoModel::Engines engines,
                                 ClipsDeck::Services clips, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , model_(new SplitVideoModel(app.d(), std::move(engines), this))
    , tabJob_(new ToolTabJob(*this, false, [] { return false; }, [this] { stop(); }))
    // Until the page has asked the settings, the job hears on this computer.
    , finder_(new ClipFinderJob({std::make_shared<PocketSphinxEngine>(), localized(u"on device"_s)}, {}, this))
    , saver_(new ClipSaveJob(this))
    , clipServices_(std::move(clips))
{
    // The widgets must exist before a signal can reach follow, which uses them unchecked. The last
    // call fills them once, without waiting for a first signal.
    build();
    connect(model_, &SplitVideoModel::changed, this, &SplitVideoSheet::follow);
    connect(finder_, &ClipFinderJob::changed, this, &SplitVideoSheet::follow);
    connect(saver_, &ClipSaveJob::changed, this, &SplitVideoSheet::follow);
    follow();
}

// QObject would otherwise delete its children in the order they were added, and the jobs were
// added before the page.
SplitVideoSheet::~SplitVideoSheet()
{
    // The page reads both jobs: it goes first.
    delete deck_;
}

// Transcribing and reading are the finder's phases that count as running, saving the saver's; one
// of them, or the model, is enough.
bool SplitVideoSheet::busy() const
{
    return model_->busy() || finder_->phase() == ClipFinderJob::Phase::transcribing
           || finder_->phase() == ClipFinderJob::Phase::reading || saver_->phase() == ClipSaveJob::Phase::saving;
}

// Differs from busy only in the model's part: the model says for itself when its page may not
// change, while a clip job locks the switch in the same phases that make the tab busy.
bool SplitVideoSheet::switchLocked() const
{
    return model_->switchLocked() || finder_->phase() == ClipFinderJob::Phase::transcribing
           || finder_->phase() == ClipFinderJob::Phase::reading || saver_->phase() == ClipSaveJob::Phase::saving;
}

// Asks all three workers without looking at which one runs. The footer's Stop is narrower and
// reaches only the model.
void SplitVideoSheet::stop()
{
    model_->stop();
    finder_->stop();
    saver_->flag()->cancel();
}

DeckHead SplitVideoSheet::headOf(const SplitVideoModel& model)
{
    DeckHead head;
    if (model.byMeaning())
        return head;  // the best-clips page has a head of its own
    // Text and colour are written only when the model has them, so otherwise the defaults of
    // DeckHead stand; the count is copied in either case.
    const SplitVideoModel::HeadState state = model.headState();
    if (!state.text.isEmpty())
        head.state = pseudoMarked(state.text);
    if (state.colour != SplitVideoModel::StateColour::none)
        head.stateColor = stateColour(state.colour);
    head.count = model.headCount();
    return head;
}

// For none this gives an invalid QColor; headOf tests for that value first and leaves the head's
// colour alone.
QColor SplitVideoSheet::stateColour(SplitVideoModel::StateColour colour)
{
    switch (colour) {
    case SplitVideoModel::StateColour::none: break;
    case SplitVideoModel::StateColour::orange: return signalOrange();
    case SplitVideoModel::StateColour::green: return sentGreen();
    case SplitVideoModel::StateColour::danger: return Theme::danger();
    }
    return {};
}

// Cards go into the scaffold in the order they appear on the page. They are made once here and
// later only filled, shown or hidden, except the source card, which is replaced when the source
// changes.
void SplitVideoSheet::build()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    DeckHeader* header = tool_ ? new ToolTabHeader(app_, *tool_) : nullptr;
    scaffold_ = new ToolDeckScaffold(header, DeckHead{}, 20, 16, [](double) {});
    frame->addWidget(scaffold_);
    if (!tool_)
        setFixedSize(kWidth, kHeight);

    // The holder keeps the source card's place at the top, because followSource deletes the card
    // and puts a new one into this layout.
    sourceHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(sourceHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);
    followSource();

    switch_ = makeSwitch();
    scaffold_->addCard(switch_);

    progress_ = new DeckProgressCard(QString(), 0,
                                     u"Every frame is compared with the one before; a second look on this computer "
                                     u"checks soft transitions."_s);
    scaffold_->addCard(progress_);

    failureRow_ = new QWidget;
    auto* failure = new QHBoxLayout(failureRow_);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(6);
    failure->addWidget(new GlyphImage(u"xmark.circle.fill"_s, 12, Theme::danger()), 0, Qt::AlignTop);
    failure_ = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    failure->addWidget(failure_, 1);
    scaffold_->addCard(failureRow_);

    badge_ = new DeckBadge(QString());
    timeline_ = new ShotTimeline(*model_);
    shotsCard_ = new DeckCard(u"Shots"_s, badge_, timeline_);
    scaffold_->addCard(shotsCard_);
    save_ = new CutCard(*model_, [this] { chooseFolder(); });
    cutCard_ = new DeckCard(u"Cut"_s, nullptr, save_);
    scaffold_->addCard(cutCard_);

    prompt_ = dimText(localized(u"Select a video file to split it into shots."_s), true);
    scaffold_->addCard(prompt_);

    privacy_ = new QWidget;
    auto* privacy = new QHBoxLayout(privacy_);
    privacy->setContentsMargins(0, 0, 0, 0);
    privacy->setSpacing(10);
    privacy->addWidget(new GlyphImage(u"laptopcomputer"_s, 13, Theme::textDim().resolve()), 0, Qt::AlignVCenter);
    privacy->addWidget(dimText(localized(u"On this computer · No uploads"_s), false), 0, Qt::AlignVCenter);
    privacy->addStretch(1);
    scaffold_->addCard(privacy_);

    // The dismiss action is looked up at the click, from where the sheet then stands, not now
    // while it is still being built.
    footer_ = std::make_unique<SplitFooter>(*model_, SplitFooter::Actions{.stop = [this] { model_->stop(); },
                                        .close = [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); },
                                        .split = [this] { model_->split(); },
                                        .showFiles = [this] { showFiles(); }});
}

// Called for two switches, one on each page. Index 1, “By meaning”, is the true choice. A pick
// goes only to the model, and follow and followPage write the selection back to the switches.
PillSwitch* SplitVideoSheet::makeSwitch()
{
    auto* made = new PillSwitch({u"By shots"_s, u"By meaning"_s}, PillSwitch::Style::light);
    connect(made, &PillSwitch::picked, this, [this](int index) { model_->setByMeaning(index == 1); });
    return made;
}

// Runs at every change, so the clips page is made only when there is none and is otherwise just
// given the present source. The shots page is merely hidden in the meantime and keeps its widgets.
void SplitVideoSheet::followPage()
{
    const SplitVideoModel& model = *model_;
    if (!model.byMeaning()) {
        if (deck_) {
            // The page's own switch may be what asked for this.
            deck_->hide();
            deck_->deleteLater();
            // Cleared by hand, because the QPointer would empty itself only once the page is
            // really deleted; a switch back before then would take up the dying page again.
            deck_ = nullptr;
        }
        scaffold_->show();
        return;
    }
    const ClipsDeck::Source source{model.source(), model.details(), model.duration()};
    if (!deck_) {
        scaffold_->hide();
        // The clips page gets its switch through this function, which also notes it in
        // deckSwitch_. That QPointer goes null when the switch is deleted, hence the test below.
        deck_ = new ClipsDeck(app_, tool_, source, *finder_, *saver_, [this] { return deckSwitch_ = makeSwitch(); },
                              clipServices_);
        layout()->addWidget(deck_);
    }
    deck_->setSource(source);
    if (deckSwitch_) {
        deckSwitch_->setSelection(1);
        deckSwitch_->setEnabled(!switchLocked());
    }
}

void SplitVideoSheet::followSource()
{
    // The card is tested as well as the source: with no video yet both optionals are empty and
    // equal, and the first call would make no card.
    if (source_ && shownSource_ == model_->source())
        return;
    shownSource_ = model_->source();
    delete source_;
    const QString title = shownSource_ ? lastPathComponent(*shownSource_) : localized(u"No video"_s);
    source_ = new DeckSourceCard(shownSource_, title, QString(), u"rectangle.split.3x1"_s, 8);
    sourceHolder_->layout()->addWidget(source_);
}

void SplitVideoSheet::follow()
{
    const SplitVideoModel& model = *model_;
    const Phase phase = model.phase();
    const bool shots = !model.byMeaning();
    // Before the first show the sources have not been asked for, so that time counts as deciding
    // too and the prompt to select a video stays hidden.
    const bool deciding = model.picking() || !started_;
    followSource();
    source_->note().setText(model.details().isEmpty() ? u" "_s : model.details());

    scaffold_->setHead(headOf(model));
    switch_->setSelection(shots ? 0 : 1);
    switch_->setEnabled(!switchLocked());

    progress_->setVisible(shots && phase == Phase::analyzing);
    // The conversion to int cuts off the rest, so 0.999 reads 99%, and 100% appears only at the
    // full 1.0.
    progress_->title().setText(localized(u"Finding shots… "_s) + QString::number(int(model.progress() * 100)) + u'%');
    progress_->setFraction(model.progress());

    failureRow_->setVisible(shots && phase == Phase::failed);
    failure_->setText(model.failure());

    // The cards stay up while the shots are saved and afterwards, as long as the analysis is
    // there. The same answer turns the pictures on and off below.
    const bool cards = shots && phase != Phase::analyzing && phase != Phase::failed && model.analysis();
    shotsCard_->setVisible(cards);
    cutCard_->setVisible(cards);
    badge_->setText(model.badgeText());
    badge_->updateGeometry();
    model_->setPicturesShown(cards);

    prompt_->setVisible(shots && !deciding && phase != Phase::analyzing && phase != Phase::failed
                        && !model.analysis() && !model.source());
    privacy_->setVisible(shots);
    followPage();
    tabJob_->setBusy(busy());

    // Another phase or page needs other footer parts. Within one phase the footer is only
    // refreshed, so its buttons survive progress signals: going from shot 3 to shot 4 refreshes,
    // the end of the save remakes.
    const bool remake = !scaffold_->footer() || footerPhase_ != phase || footerShots_ != shots;
    if (!shots) {
        scaffold_->setFooter(nullptr);
    } else if (remake) {
        scaffold_->setFooter(footer_->make());
    } else {
        footer_->refresh();
    }
    // A save that ends lists its folder's parent again.
    if (phase == Phase::done && footerPhase_ == Phase::splitting)
        if (TabModel* tab = resultTab())
            tab->reload();
    // Stored last, since the tests above need the phase of the previous call. It also limits the
    // reload to once per save, because the next call finds done, not splitting, as the previous
    // phase.
    footerPhase_ = phase;
    footerShots_ = shots;
}

TabModel* SplitVideoSheet::resultTab() const { return hostTab(app_, tool_); }

void SplitVideoSheet::showFiles()
{
    const std::optional<QUrl>& folder = model_->outputFolder();
    if (!folder)
        return;
    if (TabModel* tab = resultTab())
        tab->navigate(*folder, true);
    if (tool_)
        app_.setActiveSide(tool_->sourceSide());
    // Comes last, because closing may take this sheet away; what needs its members is done by
    // then.
    ViewEnvironment::value<SheetDismissKey>(*this)();
}

// The sheet can close while the question is open, so after the wait its members are reached only
// through the guarded pointer. An answer without a folder leaves the model's choice as it was. The
// cut card's callback drops the returned task, which a QCoro task survives: it starts at once and
// runs on.
QCoro::Task<> SplitVideoSheet::chooseFolder()
{
    QPointer<SplitVideoSheet> self(this);
    FileOps::FolderQuestion question;
    question.startFolder = model_->parentFolder().value_or(QUrl());
    question.confirmTitle = localized(u"Save Here"_s);
    QCoro::Task<std::optional<QUrl>> asking = app_.prompter().ask(std::move(question));
    const std::optional<QUrl> chosen = co_await asking;
    if (self && chosen)
        self->model_->setCustomParent(*chosen);
}

void SplitVideoSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    // Set before picking, as a change signalled by the pick runs follow, which reads it. Later
    // shows return above and so keep the source already chosen.
    started_ = true;
    model_->pickSource(toolSources(app_, tool_));
}

void SplitVideoSheet::paintEvent(QPaintEvent*)
{
    // In a tab nothing is filled here, so what lies behind the page stays visible.
    if (tool_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
