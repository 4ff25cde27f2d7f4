/*
 * Turns the state of a finder job and a saver job into one page of cards, and turns clicks back
 * into calls on those jobs. Apart from the source card and the footer, the widgets are made once
 * by build(); after that follow() rewrites their texts and visibility from the jobs and the page's
 * own fields, so a changed field shows after the next follow(). Finder signals pass through
 * followClips(), which first brings the choice and the pictures up to date. Slow work runs in
 * static coroutines that hold the page by QPointer; readiness checks and picture loading also
 * carry a round number, by which an overtaken run ends itself.
 */
#include "ui/clips/ClipsDeck.h"

#include "capture/clips/BestClips.h"
#include "capture/transcripts/ClipPrompts.h"
#include "capture/transcripts/TranscriptSegments.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "media/split/SplitVideoFacts.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/Defaults.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "state/AppState.h"
#include "ui/clips/ClipRowModel.h"
#include "ui/clips/ClipRows.h"
#include "ui/clips/ClipsFooter.h"
#include "ui/clips/ViralityTimeline.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/MomentPlayer.h"
#include "ui/menus/MenuModel.h"
#include "ui/settings/SettingsFrame.h"
#include "ui/tools/HostTab.h"
#include "ui/tools/ToolTabHeader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using FinderPhase = ClipFinderJob::Phase;
using SaverPhase = ClipSaveJob::Phase;

// Seconds. They bound both the slider and lengthHint(); the scale labels "15 s" and "5 min" in
// buildLengthCard() are written out separately and have to change with them.
constexpr double kShortest = 15;
constexpr double kLongest = 300;
// Names tried when another program takes the free one meanwhile.
constexpr int kTranscriptAttempts = 8;

// A wrapping text ignores its own width hint, so a long sentence takes the width the layout has
// instead of widening the page.
ThemeText* dimText(const QString& text, bool wraps, double size = 12)
{
    auto* shown =
        new ThemeText({.size = size, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = wraps}, text);
    if (wraps) {
        // Its height follows the width it is given; a policy set anew must
        // say so again.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        shown->setSizePolicy(policy);
    }
    return shown;
}

// The layout is installed on `owner`, which must not have a layout yet.
QHBoxLayout* row(QWidget* owner, int spacing)
{
    auto* made = new QHBoxLayout(owner);
    made->setContentsMargins(0, 0, 0, 0);
    made->setSpacing(spacing);
    return made;
}

} // namespace

// The settings are read inside the function, at each call, so a check started after the engine was
// changed sees the new choice.
ClipsDeck::Services ClipsDeck::Services::standard()
{
    return {[] { return ClipsReadiness::chosenSpeech(Defaults::standard()); }, SplitVideo::frameImage};
}

ClipsDeck::ClipsDeck(AppState& app, ToolTab* tool, Source source, ClipFinderJob& finder, ClipSaveJob& saver,
                     std::function<QWidget*()> modeSwitch, Services services, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , source_(std::move(source))
    , finder_(finder)
    , saver_(saver)
    , services_(std::move(services))
    , footer_(std::make_unique<ClipsFooter>(*this))
{
    // Clips the finder already holds count as shown, so a later signal with the same keys does not
    // run chooseNewClips(). The line must come before the connections for that to hold.
    shownKeys_ = keys();
    build(std::move(modeSwitch));
    connect(&finder_, &ClipFinderJob::changed, this, &ClipsDeck::followClips);
    connect(&saver_, &ClipSaveJob::changed, this, &ClipsDeck::follow);
    // Checks and pictures wait for the first showing. Until then `appeared_` keeps setSource()
    // from starting them, as they would be started again here.
    onFirstAppear(*this, [this] {
        appeared_ = true;
        checkReadiness();
        restartThumbnails();
    });
    follow();
}

// Defined here because the header only declares ClipsFooter, and unique_ptr needs the complete
// type to delete it.
ClipsDeck::~ClipsDeck() = default;

void ClipsDeck::setSource(Source source)
{
    if (source == source_)
        return;
    // Compared before source_ is overwritten. New details or a new duration for the same video
    // redraw the card but leave the check and the pictures as they are.
    const bool newVideo = source.url != source_.url;
    source_ = std::move(source);
    buildSourceCard();
    if (newVideo && appeared_) {
        checkReadiness();
        restartThumbnails();
    }
    follow();
}

QStringList ClipsDeck::keys() const
{
    QStringList made;
    for (const ClipFinder::Clip& clip : finder_.clips())
        made.append(clipKey(clip));
    return made;
}

// Walks the finder's list rather than `chosen_`, because a QSet has no order: the clips come out
// in the finder's order.
std::vector<ClipFinder::Clip> ClipsDeck::chosenClips() const
{
    std::vector<ClipFinder::Clip> made;
    for (const ClipFinder::Clip& clip : finder_.clips())
        if (isChosen(clip))
            made.push_back(clip);
    return made;
}

bool ClipsDeck::searching() const
{
    return finder_.phase() == FinderPhase::transcribing || finder_.phase() == FinderPhase::reading;
}

bool ClipsDeck::busy() const { return searching() || saver_.phase() == SaverPhase::saving; }

double ClipsDeck::clipMax() const { return BestClips::clipSeconds(app_.d(), 0); }

// 47 / 5 = 9.4 rounds to 9 and is stored as 45; 47.5 / 5 = 9.5 rounds to 10 and is stored as 50.
double ClipsDeck::storedLength(double value) { return std::round(value / 5) * 5; }

// Each bound belongs to the next group: 34 gives stories, 35 reels, 95 LinkedIn and 185 YouTube.
// Values outside the slider's range are clamped first, so 5 is read as 15.
QString ClipsDeck::lengthHint(double seconds)
{
    const double v = std::clamp(seconds, kShortest, kLongest);
    if (v < 35)
        return localized(u"Stories, teasers"_s);
    if (v < 95)
        return localized(u"Reels, Shorts, TikTok"_s);
    if (v < 185)
        return localized(u"LinkedIn, X, longer Shorts"_s);
    return localized(u"YouTube segments, podcasts"_s);
}

// The saver comes first: while it is saving or done, its word hides the finder's phase. A failed
// save has no word of its own, so the finder's phase shows and the failure stands in its row.
ClipsDeck::Status ClipsDeck::status() const
{
    const auto word = [](const QString& text) { return pseudoMarked(localized(text)); };
    if (saver_.phase() == SaverPhase::done)
        return {word(u"DONE"_s), doneGreen()};
    if (saver_.phase() == SaverPhase::saving)
        return {word(u"SAVING"_s), signalOrange()};
    switch (finder_.phase()) {
    case FinderPhase::idle: return {};
    case FinderPhase::transcribing: return {word(u"LISTENING"_s), signalOrange()};
    case FinderPhase::reading: return {word(u"READING"_s), signalOrange()};
    case FinderPhase::ready:
        return {pseudoMarked(countPhrase(qint64(finder_.clips().size()), u"clip"_s, u"clips"_s).toUpper()),
                std::nullopt};
    case FinderPhase::failed: return {word(u"FAILED"_s), Theme::danger()};
    }
    return {};
}

// The count stays unset, rather than 0, while there are no clips.
DeckHead ClipsDeck::head() const
{
    const Status shown = status();
    DeckHead made;
    made.state = shown.word;
    made.stateColor = shown.colour;
    if (!finder_.clips().empty())
        made.count = int(finder_.clips().size());
    made.headline = localized(u"Find the best parts."_s);
    return made;
}

// The cache is asked before the engine, since with a cached transcript no audio has to be heard,
// whichever engine is chosen.
QString ClipsDeck::explanation() const
{
    if (source_.url && cached_)
        return localized(u"The transcript is ready — Qwen only needs to read it again."_s);
    if (remote_)
        return localized(u"OpenAI writes down the speech — the video's audio is sent to OpenAI — then Qwen on this "
                         u"computer picks self-contained parts and scores them."_s);
    return localized(u"PocketSphinx writes down the speech on this computer, then Qwen picks self-contained parts "
                     u"and scores them."_s);
}

// The promise of no uploads depends on both flags. A remote engine without a cached transcript
// sends the audio; a remote engine with one leaves only Qwen at work; the local engine uploads
// nothing in either case. Keep the conditions in step with explanation().
QString ClipsDeck::footnoteText() const
{
    if (remote_ && !(source_.url && cached_))
        return localized(u"Qwen on this computer · The audio is sent to OpenAI"_s);
    if (remote_)
        return localized(u"On this computer · Qwen · No uploads"_s);
    return localized(u"On this computer · PocketSphinx and Qwen · No uploads"_s);
}

// Cards are added in the order they are to appear. Those that depend on state are added too and
// then shown or hidden by follow(), which the constructor calls once everything here exists.
void ClipsDeck::build(std::function<QWidget*()> modeSwitch)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    DeckHeader* header = tool_ ? new ToolTabHeader(app_, *tool_) : nullptr;
    scaffold_ = new ToolDeckScaffold(header, head(), 20, 16, [](double) {});
    frame->addWidget(scaffold_);

    // The holder keeps the source card's place in the scaffold, so buildSourceCard() can replace
    // the card later without touching the others. Its layout has to exist before the first call.
    sourceHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(sourceHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);
    buildSourceCard();
    if (modeSwitch)
        scaffold_->addCard(modeSwitch());
    scaffold_->addCard(buildBanner());
    scaffold_->addCard(buildLengthCard());

    progress_ = new DeckProgressCard(QString(), 0, QString());
    scaffold_->addCard(progress_);
    finderFailureRow_ = failureRow(finderFailure_);
    scaffold_->addCard(finderFailureRow_);
    saverFailureRow_ = failureRow(saverFailure_);
    scaffold_->addCard(saverFailureRow_);
    transcriptFailureRow_ = failureRow(transcriptFailureText_);
    scaffold_->addCard(transcriptFailureRow_);

    timeline_ = new ViralityTimeline([this](const QString& key) { toggle(key); });
    scaffold_->addCard(timeline_);
    scaffold_->addCard(buildResults());

    footnote_ = new QWidget;
    auto* footnote = row(footnote_, 10);
    footnote->addWidget(new GlyphImage(u"laptopcomputer"_s, 13, Theme::textDim().resolve()), 0, Qt::AlignVCenter);
    footnoteLabel_ = dimText(QString(), true);
    footnote->addWidget(footnoteLabel_, 1, Qt::AlignVCenter);
    scaffold_->addCard(footnote_);
}

void ClipsDeck::buildSourceCard()
{
    // Null on the first call, which delete accepts. Deleting the old card also takes it out of the
    // holder's layout.
    delete sourceCard_;
    const QString title = source_.url ? lastPathComponent(*source_.url) : localized(u"No video"_s);
    sourceCard_ = new DeckSourceCard(source_.url, title, source_.details.isEmpty() ? u" "_s : source_.details,
                                     u"text.quote"_s, 8);
    sourceHolder_->layout()->addWidget(sourceCard_);
}

QWidget* ClipsDeck::buildBanner()
{
    auto* card = new DeckCardBackground({.fill = [] { return DeckColors::at(signalOrange(), 0.12); },
                                         .outline = false,
                                         .padded = true});
    auto* content = new QWidget;
    auto* line = row(content, 14);
    line->addWidget(new GlyphImage(u"exclamationmark.circle.fill"_s, 17, signalOrange()), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true},
                                   localized(u"One step before finding clips"_s)));
    bannerText_ = dimText(QString(), true);
    texts->addWidget(bannerText_);
    line->addLayout(texts, 1);
    line->addSpacing(8);
    setUp_ = new DeckSecondaryButton(u"Set up"_s, true, [this] { openSetup(); });
    line->addWidget(setUp_, 0, Qt::AlignTop);
    card->body().addWidget(content);
    banner_ = card;
    return card;
}

QWidget* ClipsDeck::buildLengthCard()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    auto* length = new QHBoxLayout;
    length->setSpacing(0);
    length->addWidget(dimText(localized(u"Clip length"_s), false), 0, Qt::AlignBaseline);
    length->addStretch(1);
    length->addSpacing(8);
    lengthText_ = new ThemeText({.size = 11, .weight = QFont::DemiBold, .tracking = true});
    length->addWidget(lengthText_, 0, Qt::AlignBaseline);
    stack->addLayout(length);

    Defaults& store = app_.d();
    const QString key = QString::fromLatin1(BestClips::kMaxSecondsKey);
    // The setter only stores the value. The page hears of it through Defaults::changed below, so a
    // length changed elsewhere follows the same path as a drag.
    slider_ = new ThemeSlider({[this] { return clipMax(); },
                               [&store, key](double value) { store.set(key, storedLength(value)); }},
                              kShortest, kLongest, std::nullopt, ThemeSlider::Marks::none(), {}, signalOrange());
    stack->addWidget(slider_);

    auto* scale = new QHBoxLayout;
    scale->setSpacing(0);
    scale->addWidget(dimText(localized(u"15 s"_s), false, 12));
    scale->addStretch(1);
    hint_ = new ThemeText({.size = 12, .tracking = false});
    scale->addWidget(hint_);
    scale->addStretch(1);
    scale->addWidget(dimText(localized(u"5 min"_s), false, 12));
    stack->addLayout(scale);

    explanation_ = dimText(QString(), true);
    stack->addWidget(explanation_);
    stack->addWidget(dimText(localized(u"Virality index = Qwen's scores for the opening, emotion, insight, clarity on "
                                       u"its own and a quotable line, adjusted for pace, filler words, a question or "
                                       u"number up front and the length."_s),
                             true));
    // With `this` as the context, the connection ends with the page, although the store lives on.
    connect(&store, &Defaults::changed, this, [this, key](const QString& changed) {
        if (changed == key)
            follow();
    });
    lengthCard_ = new DeckCard(u"Clips"_s, nullptr, content);
    return lengthCard_;
}

// `text` is a reference to the caller's pointer, so one call both returns the row and fills in the
// member that follow() writes the message to.
QWidget* ClipsDeck::failureRow(ThemeText*& text)
{
    auto* holder = new QWidget;
    auto* line = row(holder, 6);
    line->addWidget(new GlyphImage(u"xmark.circle.fill"_s, 12, Theme::danger()), 0, Qt::AlignTop);
    text = new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }, .wraps = true});
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(text, 1);
    return holder;
}

QWidget* ClipsDeck::buildResults()
{
    results_ = new QWidget;
    auto* stack = new QVBoxLayout(results_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* caption = new Mono(u"BEST PARTS"_s);
    caption->setMinimumWidth(caption->sizeHint().width());
    header->addWidget(caption, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addSpacing(8);
    badge_ = new DeckBadge(QString());
    header->addWidget(badge_, 0, Qt::AlignVCenter);
    transcriptButton_ = new DeckSecondaryButton(u"Save transcript"_s, false, [this] { saveTranscript(); });
    header->addWidget(transcriptButton_, 0, Qt::AlignVCenter);
    stack->addLayout(header);
    // Narrow, the row has no room for the button: it goes under the row.
    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(below);
    // The button lives in one of two layouts, starting in the header. The indexOf() test makes a
    // call without a change of width class do nothing; otherwise the button is taken out of its
    // old layout before it joins the new one.
    DeckFlags::watch(*results_, [this, header, below] {
        const bool narrow = DeckFlags::narrow(*results_);
        QHBoxLayout* into = narrow ? below : header;
        if (into->indexOf(transcriptButton_) >= 0)
            return;
        (narrow ? header : below)->removeWidget(transcriptButton_);
        into->addWidget(transcriptButton_, 0, Qt::AlignVCenter | (narrow ? Qt::AlignLeft : Qt::Alignment()));
    });

    rowModel_ = new ClipRowModel(this);
    // An index counts in finder_.clips(), which works because follow() hands the model that same
    // list. Filtering or sorting in the model would need a mapping here.
    rows_ = new ClipRows(*rowModel_,
                         {.click = [this](int index, bool wasChosen) { toggleRow(finder_.clips()[size_t(index)], wasChosen); },
                          .menu = [this](MenuModel& menu, int index, bool wasChosen) {
                              rowMenu(menu, finder_.clips()[size_t(index)], wasChosen);
                          }});
    stack->addWidget(rows_);
    stack->addWidget(dimText(localized(u"Click a clip to choose it or leave it out; right-click to play it or copy "
                                       u"its text."_s),
                             true));
    return results_;
}

// Runs at each change of the finder, including mere progress. The key comparison keeps progress
// from restarting the pictures, and the choice is settled before follow() so that the rows, the
// badge and the timeline show it at once.
void ClipsDeck::followClips()
{
    const QStringList now = keys();
    if (now != shownKeys_) {
        shownKeys_ = now;
        chooseNewClips(now);
        restartThumbnails();
    }
    // A transcript heard is in the cache from the moment reading starts.
    if (lastFinderPhase_ != finder_.phase()) {
        lastFinderPhase_ = finder_.phase();
        lookingForCache(this);
    }
    follow();
}

// Rewrites the whole page from the current state and keeps no record of what changed, so it may be
// called at any time after build(). Code that changes a field shown here calls it afterwards.
void ClipsDeck::follow()
{
    scaffold_->setHead(head());
    const std::optional<QUrl> url = source_.url;

    banner_->setVisible(problem_.has_value());
    bannerText_->setText(problem_.value_or(QString()) + localized(u" Set it up in Settings ▸ AI Agent."_s));

    const double length = clipMax();
    lengthText_->setText(ClipFinder::lengthText(length));
    hint_->setText(lengthHint(length));
    // The length is handed to the finder when a search starts, so moving the slider during a
    // search would not affect it.
    slider_->setEnabled(!busy());
    slider_->update();
    explanation_->setText(explanation());

    progress_->setVisible(searching());
    progress_->title().setText(finder_.detail());
    progress_->setFraction(finder_.progress());
    progress_->note().setText(finder_.phase() == FinderPhase::transcribing
                                  ? localized(u"The transcript is kept, so a second search is quick."_s)
                                  : localized(u"Clips appear below as Qwen finds them."_s));

    // The three failure rows are independent: a failed search, a failed save and a failed
    // transcript can show together.
    finderFailureRow_->setVisible(finder_.phase() == FinderPhase::failed);
    finderFailure_->setText(finder_.failure());
    saverFailureRow_->setVisible(saver_.phase() == SaverPhase::failed);
    saverFailure_->setText(saver_.failure());
    transcriptFailureRow_->setVisible(!transcriptFailure_.isEmpty());
    transcriptFailureText_->setText(transcriptFailure_);

    const bool clips = !finder_.clips().empty();
    timeline_->setVisible(clips);
    results_->setVisible(clips);
    timeline_->setInputs({finder_.clips(), finder_.segments(), source_.duration, chosen_});
    badge_->setText(pseudoMarked(localizedNumbers(u"%lld of %lld chosen"_s,
                                                  {qint64(chosen_.size()), qint64(finder_.clips().size())})));
    badge_->updateGeometry();
    transcriptButton_->setVisible(!finder_.segments().empty());
    const QString transcriptTitle = localized(savedTranscript_ ? u"Transcript saved"_s : u"Save transcript"_s);
    // The title is compared first so that the button is laid out anew only when its text, and with
    // it its width, really changes.
    if (transcriptButton_->text() != transcriptTitle) {
        transcriptButton_->setText(transcriptTitle);
        transcriptButton_->updateGeometry();
    }
    rowModel_->setClips(finder_.clips());
    rowModel_->setChosen(chosen_);

    // Until the check has answered, `remote_` and `cached_` may not fit the video, and the
    // footnote would make a claim about uploads that is not yet known.
    footnote_->setVisible(checked_);
    footnoteLabel_->setText(footnoteText());

    // The footer is made anew when there is none or when it reports itself stale; otherwise the
    // existing one is refreshed in place.
    if (footer_->stale() || !scaffold_->footer())
        scaffold_->setFooter(footer_->make());
    else
        footer_->refresh();
}

void ClipsDeck::toggle(const QString& key)
{
    if (saver_.phase() == SaverPhase::saving)
        return;
    // remove() returns false when the key was not in the set, and that is the case in which it is
    // added.
    if (!chosen_.remove(key))
        chosen_.insert(key);
    follow();
}

// Sets the choice from what the row showed at the click instead of flipping the current one. Two
// calls with `wasChosen` true both leave the clip out, where toggle() would choose it again on the
// second.
void ClipsDeck::toggleRow(const ClipFinder::Clip& clip, bool wasChosen)
{
    if (saver_.phase() == SaverPhase::saving)
        return;
    if (wasChosen)
        chosen_.remove(clipKey(clip));
    else
        chosen_.insert(clipKey(clip));
    follow();
}

// The actions run later, when `clip` may have gone with a changed list, so each captures copies of
// what it needs. Only the last one touches the page, and it does so through a QPointer. Without a
// video there is no play item.
void ClipsDeck::rowMenu(MenuModel& menu, const ClipFinder::Clip& clip, bool wasChosen)
{
    QPointer<ClipsDeck> self(this);
    if (const std::optional<QUrl> video = source_.url) {
        const double start = clip.start;
        menu.item(pseudoMarked(localizedFilled(u"Play from %@"_s, {ClipFinder::timeText(start)})), true,
                  [video, start] { MomentPlayer::shared().open(*video, start); });
    }
    const QString text = clip.text;
    menu.item(localized(u"Copy the text"_s), true, [text] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    });
    menu.separator();
    const QString key = clipKey(clip);
    // The title and the action both use `wasChosen` from the moment the menu was built, so the
    // item does what it says even if the choice has changed since.
    menu.item(localized(wasChosen ? u"Leave out"_s : u"Choose"_s), true, [self, key, wasChosen] {
        if (!self)
            return;
        if (wasChosen)
            self->chosen_.remove(key);
        else
            self->chosen_.insert(key);
        self->follow();
    });
}

// `seen_` makes the score count once per clip. Clips scored 72, 59 and 60 arrive: the first and
// the third are chosen, and all three are marked as seen, so a later call passes over their
// scores.
void ClipsDeck::chooseNewClips(const QStringList& keys)
{
    for (const ClipFinder::Clip& clip : finder_.clips()) {
        const QString key = clipKey(clip);
        if (seen_.contains(key))
            continue;
        seen_.insert(key);
        if (clip.virality >= 60)
            chosen_.insert(key);
    }
    // When no score reaches 60, as with 40 and 55, the first clip of the list is chosen so that
    // there is something to save.
    if (chosen_.isEmpty() && !finder_.clips().empty())
        chosen_.insert(clipKey(finder_.clips().front()));
    // Drops keys whose clips have left the list. The badge counts `chosen_` directly, so a
    // leftover key would make its number too high.
    const QSet<QString> present(keys.begin(), keys.end());
    chosen_.intersect(present);
}

// Does nothing without a video, before the check has answered or while a problem stands.
// `problem_` is tested for being present, not for its text.
void ClipsDeck::find()
{
    if (!source_.url || !checked_ || problem_)
        return;
    // The saver is reset because status() puts a finished save ahead of the search that starts
    // now. `seen_` and `chosen_` are emptied before start(), so that a clip found again under the
    // same key is judged afresh.
    saver_.reset();
    seen_.clear();
    chosen_.clear();
    // The page and the row model each hold the pictures by key, so both are cleared together.
    thumbs_.clear();
    rowModel_->clearPictures();
    transcriptFailure_.clear();
    finder_.start(*source_.url, clipMax(), source_.duration);
    follow();
}

void ClipsDeck::saveChosen()
{
    if (!source_.url)
        return;
    // The host owns the saver, so a save can finish after the page has gone; the callback then
    // does nothing.
    QPointer<ClipsDeck> self(this);
    saver_.save(chosenClips(), *source_.url, BestClips::exactSplit(app_.d()), std::nullopt, [self] {
        if (self)
            self->reloadHostTab();
    });
}

void ClipsDeck::saveTranscript()
{
    if (!source_.url || finder_.segments().empty())
        return;
    // The text is put together before the write begins, so a finder that changes meanwhile does
    // not alter the file.
    writingTranscript(this, *source_.url, ClipFinder::transcriptText(finder_.segments()));
}

// A static coroutine with its parameters by value: they live in its own frame, so it can finish
// the file even when the page is closed during the write. For talk.mp4 the first name tried is
// "talk transcript.txt" in the same folder.
QCoro::Task<> ClipsDeck::writingTranscript(QPointer<ClipsDeck> deck, QUrl video, QString text)
{
    const QUrl wanted = childURL(fileURL(parentPath(video)), nameWithoutExtension(video) + u" transcript.txt"_s);
    const QByteArray content = text.toUtf8();
    // The name is free when chosen, but another program may take it before
    // the file is made: the file is linked only to a name still free.
    auto write = [wanted, content]() -> std::optional<QUrl> {
        for (int attempt = 0; attempt < kTranscriptAttempts; ++attempt) {
            QUrl target;
            try {
                target = FileOps::duplicateURL(wanted);
            } catch (const Error&) {
                return std::nullopt;
            }
            // EEXIST means that the name was taken after duplicateURL() chose it, so the loop asks
            // for a new one. Other errors would come back on a retry and end it at once; eight
            // lost races in a row also count as failure.
            const int error = createWholeFile(nativePath(target), content);
            if (error == 0)
                return target;
            if (error != EEXIST)
                return std::nullopt;
        }
        return std::nullopt;
    };
    const std::optional<QUrl> written = co_await onWorkPool(write);
    // Back from the wait, the page may be gone. The file stays on disk, but there is nothing left
    // to update.
    if (!deck)
        co_return;
    if (!written) {
        deck->transcriptFailure_ =
            localizedFilled(u"Couldn't save the transcript next to “%@”."_s, {lastPathComponent(video)});
        deck->follow();
        co_return;
    }
    deck->transcriptFailure_.clear();
    deck->savedTranscript_ = *written;
    deck->follow();
    deck->reloadHostTab();
}

// The qualified name calls the free function; a plain hostTab() would find this method first and
// call itself.
TabModel* ClipsDeck::hostTab() const { return tarnwick::hostTab(app_, tool_); }

void ClipsDeck::reloadHostTab()
{
    if (TabModel* tab = hostTab())
        tab->reload();
}

// Does nothing until the saver has a folder. close() comes last, and no member is used after it,
// so dismissing the sheet may take the page with it.
void ClipsDeck::showFiles()
{
    const std::optional<QUrl> folder = saver_.folder();
    if (!folder)
        return;
    if (TabModel* tab = hostTab())
        tab->navigate(*folder, true);
    if (tool_)
        app_.setActiveSide(tool_->sourceSide());
    close();
}

void ClipsDeck::close() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void ClipsDeck::openSetup() { SettingsFrame::shared().show(app_, u"voice"_s); }

// Clearing `checked_` blocks find() at once, and the raised round number makes an earlier check
// that is still waiting throw its answer away.
void ClipsDeck::checkReadiness()
{
    checked_ = false;
    checking(this, ++checkRound_);
}

// Three waits in a fixed order: the engine, the cache for this video, then the problem, which
// needs the results of both. If the video changes while round 1 waits, round 2 starts; round 1
// wakes, finds 2 in `checkRound_` and ends without writing.
QCoro::Task<> ClipsDeck::checking(QPointer<ClipsDeck> deck, quint64 round)
{
    // Copied out of the page, and the task kept in a local, so that both outlive the wait even if
    // the page is deleted. A coroutine lambda reads its captures from the function object, which
    // must therefore stay alive.
    const auto speech = deck->services_.speech;
    QCoro::Task<ClipsReadiness::Speech> choosing = speech();
    const ClipsReadiness::Speech chosen = co_await choosing;
    if (!deck || deck->checkRound_ != round)
        co_return;
    // Set here, before `checked_` becomes true, so a search that find() allows uses the engine
    // this check was about.
    deck->finder_.setSpeech(chosen.speech);
    deck->remote_ = chosen.remote;
    const std::optional<QUrl> video = deck->source_.url;
    const auto look = [video] { return ClipsReadiness::hasCachedTranscript(video); };
    const bool cached = co_await onWorkPool(look);
    if (!deck || deck->checkRound_ != round)
        co_return;
    deck->cached_ = cached;
    QCoro::Task<std::optional<QString>> asking = ClipsReadiness::problem(chosen.ready, cached);
    const std::optional<QString> problem = co_await asking;
    if (!deck || deck->checkRound_ != round)
        co_return;
    // No wait lies between these two lines, so find() cannot meet a finished check together with
    // the problem of an earlier one.
    deck->problem_ = problem;
    deck->checked_ = true;
    deck->follow();
}

// Asks only about the cache and leaves the engine and the problem alone. It compares the video
// instead of a round number: an answer for another video is dropped, and an unchanged answer
// redraws nothing.
QCoro::Task<> ClipsDeck::lookingForCache(QPointer<ClipsDeck> deck)
{
    const std::optional<QUrl> video = deck->source_.url;
    const auto look = [video] { return ClipsReadiness::hasCachedTranscript(video); };
    const bool cached = co_await onWorkPool(look);
    if (!deck || deck->source_.url != video || deck->cached_ == cached)
        co_return;
    deck->cached_ = cached;
    deck->follow();
}

// Pictures already in `thumbs_` survive a restart, so a new round makes only the missing ones.
void ClipsDeck::restartThumbnails() { loadingThumbnails(this, ++thumbRound_); }

QCoro::Task<> ClipsDeck::loadingThumbnails(QPointer<ClipsDeck> deck, quint64 round)
{
    // A frame that cannot be read is not asked for again in this round.
    QSet<QString> tried;
    // The list is searched anew for each picture, because clips can come and go during the wait.
    // The loop ends when each clip has a picture or has been tried in this round.
    while (deck && deck->thumbRound_ == round && deck->source_.url) {
        const ClipFinder::Clip* next = nullptr;
        for (const ClipFinder::Clip& clip : deck->finder_.clips()) {
            const QString key = clipKey(clip);
            if (!deck->thumbs_.contains(key) && !tried.contains(key)) {
                next = &clip;
                break;
            }
        }
        if (!next)
            co_return;
        const QString key = clipKey(*next);
        tried.insert(key);
        const QUrl video = *deck->source_.url;
        // A clip from 10 to 13 s gives min(1, 1.5), so the frame at 11 s; one from 10 to 40 s
        // gives min(10, 1.5), so the frame at 11.5 s. `next` points into the finder's list and is
        // not used after the wait below.
        const double at = next->start + std::min((next->end - next->start) / 3, 1.5);
        // The worker gets its own copy of the function, since the page that holds the original can
        // be deleted while the frame is being read.
        const auto picture = deck->services_.picture;
        const auto make = [picture, video, at] { return picture(video, at); };
        const QImage made = co_await onWorkPool(make);
        if (!deck || deck->thumbRound_ != round)
            co_return;
        // A null image is not stored, so the clip stays without a picture and a later round may
        // try it again.
        if (!made.isNull()) {
            deck->thumbs_.insert(key, made);
            deck->rowModel_->setPicture(key, made);
        }
    }
}

} // namespace tarnwick
