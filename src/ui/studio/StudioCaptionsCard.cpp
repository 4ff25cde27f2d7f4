/*
 * Shows the model's transcript as editable caption rows, with the parts that make, place and save
 * them. Buttons, bindings and row signals change the model; its signals call follow(), which sets
 * the parts again from the model's state and ends in followRows(). A moving playhead calls
 * followRows() alone, as only the rows depend on the time. The engine question and the SRT export
 * are coroutines that can outlast the card, so they hold it by QPointer and look before they use
 * it.
 */
#include "ui/studio/StudioCaptionsCard.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSwitchRow.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioCaptionRow.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Place = StudioStyle::CaptionPlace;

namespace {

constexpr int kGap = 14;

// The layout made here becomes the widget's own; followRows() takes it back from list_ with a
// static_cast, so its type must stay a QVBoxLayout.
QVBoxLayout* stack(QWidget* widget, int spacing = kGap)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

ThemeText* dim(const QString& text = {})
{
    auto* shown = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                                text);
    // The Ignored width keeps a long sentence from setting how wide the card must be; the text
    // wraps into the width it is given.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return shown;
}

QString introText(bool remote)
{
    return localized(remote ? u"OpenAI turns the speech into subtitles; the sound is sent to OpenAI for that. Delete a "
                              u"line and that part is cut from the video."_s
                            : u"PocketSphinx turns the speech into subtitles on this computer. Delete a line and that "
                              u"part is cut from the video."_s);
}

QString noteText(bool remote)
{
    return localized(remote ? u"The sound is sent to OpenAI to be heard."_s
                            : u"On this computer, nothing is uploaded."_s);
}

bool hasSound(const StudioModel& model) { return model.project() && model.project()->source.audioCount() >= 1; }

// The card may go while the file is written; the model stays with the
// sheet's state.
QCoro::Task<> saving(QPointer<StudioCaptionsCard> card, QCoro::Task<std::optional<QUrl>> written,
                     std::function<void(const QUrl&)> onSRT)
{
    // The arguments are taken by value, so the coroutine's frame keeps them over this wait even
    // when the card is gone. An empty result calls nothing.
    const std::optional<QUrl> file = co_await std::move(written);
    if (card && file && onSRT)
        onSRT(*file);
}

// Takes `ask` by value: the frame then holds the function, with whatever it captured, while its
// task runs. A reference to the card's askRemote_ would end with the card.
QCoro::Task<> hearing(QPointer<StudioCaptionsCard> card, StudioCaptionsCard::Remote ask,
                      std::function<void(StudioCaptionsCard&, bool)> heard)
{
    const bool remote = co_await ask();
    if (card)
        heard(*card, remote);
}

} // namespace

// Makes the badge before delegating, because the DeckCard base and badge_ need the same pointer
// and the base is built before any member.
StudioCaptionsCard::StudioCaptionsCard(StudioModel& model, std::function<void(const QUrl&)> onSRT, Remote remote,
                                       QWidget* parent)
    : StudioCaptionsCard(model, std::move(onSRT), std::move(remote), new DeckBadge(QString()), parent)
{
}

// The widgets start without a parent and get one when the layouts below take them in, which also
// ties their lifetime to the card. The texts start with the local engine's wording, matching
// remote_, which is false until an answer comes.
StudioCaptionsCard::StudioCaptionsCard(StudioModel& model, std::function<void(const QUrl&)> onSRT, Remote remote,
                                       DeckBadge* badge, QWidget* parent)
    : DeckCard(u"Subtitles"_s, badge, new QWidget, parent)
    , model_(model)
    , onSRT_(std::move(onSRT))
    , askRemote_(std::move(remote))
    , badge_(badge)
    , progress_(new DeckProgressCard(listening(false, 0), 0, noteText(false)))
    , introPart_(new QWidget)
    , intro_(dim(introText(false)))
    , make_(new DeckSecondaryButton(u"Make subtitles"_s, true, [this] { model_.transcribe(); }))
    , noSound_(dim(localized(u"This video has no sound."_s)))
    , errorLine_(new QWidget)
    , error_(new ThemeText({.size = 12, .ink = [] { return Theme::dangerText(); }, .wraps = true}))
    , linesPart_(new QWidget)
    , show_(new DeckSwitchRow(u"Show subtitles in the video"_s, std::nullopt,
                              StudioBinding::toggle(model, &StudioStyle::captions)))
    , placeRow_(new QWidget)
    , place_(new DeckMenu(StudioBinding::menu(StudioBinding::style(model, &StudioStyle::captionPlace)),
                          {{StudioBinding::menuOption(Place::bottom), u"Bottom"_s},
                           {StudioBinding::menuOption(Place::top), u"Top"_s}},
                          false, true))
    , size_(new StudioSlider(u"Text size"_s, StudioBinding::style(model, &StudioStyle::captionScale), 0.6, 1.8))
    , list_(new QWidget)
    , save_(new DeckSecondaryButton(u"Save .srt"_s, true, [this] { saveSRT(); }))
{
    QVBoxLayout* intro = stack(introPart_, 8);
    intro->addWidget(intro_);
    intro->addWidget(make_, 0, Qt::AlignLeft);
    intro->addWidget(noSound_);

    auto* error = new QHBoxLayout(errorLine_);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(6);
    error->addWidget(new DeckSymbol(u"exclamationmark.triangle.fill"_s, 12, [] { return Theme::dangerText(); }), 0,
                     Qt::AlignTop);
    error_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    error->addWidget(error_, 1);

    auto* place = new QHBoxLayout(placeRow_);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(new StudioRowLabel(u"Place"_s), 0, Qt::AlignVCenter);
    place->addStretch(1);
    place->addWidget(place_, 0, Qt::AlignVCenter);

    stack(list_, 6);
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 0, 0, 0);
    saveRow->setSpacing(8);
    saveRow->addWidget(save_, 0, Qt::AlignVCenter);
    saveRow->addStretch(1);
    ThemeText* follows = dim(localized(u"Times follow the cuts and speed changes."_s));
    follows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    saveRow->addWidget(follows, 1, Qt::AlignVCenter);

    QVBoxLayout* lines = stack(linesPart_);
    lines->addWidget(show_);
    lines->addWidget(placeRow_);
    lines->addWidget(size_);
    lines->addWidget(list_);
    lines->addLayout(saveRow);

    QVBoxLayout* body = stack(content());
    body->addWidget(progress_);
    body->addWidget(introPart_);
    body->addWidget(errorLine_);
    body->addWidget(linesPart_);

    for (auto changed : {&StudioModel::transcribeProgressChanged, &StudioModel::transcribeErrorChanged,
                         &StudioModel::projectChanged, &StudioModel::styleChanged})
        connect(&model, changed, this, &StudioCaptionsCard::follow);
    // The engine may have changed since the last question, so a starting run asks again. follow()
    // does not wait for the answer, which calls it once more.
    connect(&model, &StudioModel::transcribingChanged, this, [this] {
        if (model_.transcribing())
            askRemote();
        follow();
    });
    connect(&model, &StudioModel::transcriptChanged, this, &StudioCaptionsCard::follow);
    connect(&model, &StudioModel::timeChanged, this, &StudioCaptionsCard::followRows);
    // These come last because an answer that is ready at once runs follow() inside askRemote(),
    // and that needs the layouts and widgets above. The second call fills the card without waiting
    // for a slower answer.
    askRemote();
    follow();
}

QString StudioCaptionsCard::listening(bool remote, double fraction)
{
    // Cutting down keeps 100% for a full fraction: 0.999 gives 99, 1 or more gives 100, and -0.2
    // gives 0. NaN and infinity give 0; they are sorted out first because clamp would pass NaN on,
    // and converting that to an integer is undefined.
    const qint64 percent = std::isfinite(fraction) ? qint64(std::floor(std::clamp(fraction, 0.0, 1.0) * 100)) : 0;
    return localized(remote ? u"OpenAI is listening… %1%"_s : u"PocketSphinx is listening… %1%"_s).arg(percent);
}

void StudioCaptionsCard::askRemote()
{
    if (!askRemote_)
        return;
    // follow() sets only the progress title from remote_, so the intro and the note have to be set
    // here.
    hearing(this, askRemote_, [](StudioCaptionsCard& card, bool remote) {
        card.remote_ = remote;
        card.intro_->setText(introText(remote));
        card.progress_->note().setText(noteText(remote));
        card.follow();
    });
}

void StudioCaptionsCard::follow()
{
    const QList<CaptionLine>& transcript = model_.transcript();
    const bool running = model_.transcribing();
    badge_->setVisible(!transcript.isEmpty());
    badge_->setText(transcript.isEmpty() ? QString() : countPhrase(transcript.size(), u"line"_s));
    progress_->setVisible(running);
    progress_->setFraction(model_.transcribeProgress());
    progress_->title().setText(listening(remote_, model_.transcribeProgress()));
    // A new run over existing lines shows the progress card and the lines together; the intro
    // needs neither to be there. noSound_ sits inside this part and is hidden with it.
    introPart_->setVisible(!running && transcript.isEmpty());
    const bool sound = hasSound(model_);
    make_->setEnabled(sound);
    noSound_->setVisible(!sound);
    errorLine_->setVisible(model_.transcribeError().has_value());
    error_->setText(model_.transcribeError().value_or(QString()));
    linesPart_->setVisible(!transcript.isEmpty());
    const bool shown = model_.style().captions;
    show_->toggle().update();
    placeRow_->setVisible(shown);
    size_->setVisible(shown);
    place_->update();
    size_->refresh();
    followRows();
}

void StudioCaptionsCard::followRows()
{
    const QList<CaptionLine>& transcript = model_.transcript();
    // Comparing the counts is enough, because the loop below refills every row by its index. That
    // loop relies on both lists having the same length after this block.
    if (rows_.size() != transcript.size()) {
        for (StudioCaptionRow* row : std::as_const(rows_)) {
            // A row's own signal may have led here, so the row can't be deleted on the spot;
            // hiding takes it off the card until the event loop deletes it.
            row->hide();
            row->deleteLater();
        }
        rows_.clear();
        auto* column = static_cast<QVBoxLayout*>(list_->layout());
        for (qsizetype index = 0; index < transcript.size(); ++index) {
            auto* row = new StudioCaptionRow;
            // Captures the index, not the line, so after an edit the row still reads the current
            // times. The bound is checked because the transcript may have shrunk since the row was
            // made.
            connect(row, &StudioCaptionRow::goTo, this, [this, index] {
                if (index < model_.transcript().size())
                    model_.seek(model_.transcript()[index].start);
            });
            connect(row, &StudioCaptionRow::edited, this,
                    [this, index](const QString& text) { model_.editCaption(index, text); });
            connect(row, &StudioCaptionRow::toggleCut, this, [this, index] {
                if (index < model_.transcript().size())
                    model_.toggleCut(model_.transcript()[index].start, model_.transcript()[index].end);
            });
            rows_.append(row);
            column->addWidget(row);
            row->show();
        }
    }
    const double now = model_.time();
    for (qsizetype index = 0; index < transcript.size(); ++index) {
        const CaptionLine& line = transcript[index];
        rows_[index]->fill(line.start, line.text, line.start <= now && now < line.end,
                           model_.isCut(line.start, line.end));
    }
}

void StudioCaptionsCard::saveSRT() { saving(this, model_.exportSRT(), onSRT_); }

} // namespace tarnwick
