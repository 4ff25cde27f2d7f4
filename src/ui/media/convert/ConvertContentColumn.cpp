/*
 * Lays out the convert view from top to bottom and keeps it matching the model, the file facts and
 * the job. Their signals all lead to refresh, which rereads everything and updates the existing
 * widgets. Three pieces are made anew instead: the problems card when the failures change, and the
 * output controls and destination card when the layout flags change. Each of these has its own
 * small layout in the column, so a new widget lands in the old one's position.
 */
#include "ui/media/convert/ConvertContentColumn.h"

#include "media/convert/ConvertSheetModel.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckProblems.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SwitchRow.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/media/convert/ConvertConversionCard.h"
#include "ui/media/convert/ConvertFileFacts.h"
#include "ui/media/convert/ConvertViewText.h"
#include "ui/tools/ToolHero.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// An empty layout takes no room of its own but keeps the position in the column while its widget
// is deleted and remade.
QVBoxLayout* place()
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// Model, facts and view state are held by reference and must outlive the column. The state belongs
// to the caller, so an opened file list or "More options" is still open when the column is built
// again.
ConvertContentColumn::ConvertContentColumn(ConvertSheetModel& model, const ConvertFileFacts& facts,
                                           ConvertViewState& state, ConvertColumnParts parts,
                                           ConvertSourceHeader::Offer offer, ConvertSourceHeader::Take take,
                                           QWidget* parent)
    : QWidget(parent),
      model_(model),
      facts_(facts),
      state_(state),
      parts_(std::move(parts)),
      column_(new QVBoxLayout(this)),
      hero_(new ToolHero(QString(), QString(), QColor(), u"Change the format."_s)),
      groupSwitch_(new PillSwitch({}, PillSwitch::Style::light)),
      card_(new ConvertConversionCard),
      header_(new ConvertSourceHeader(
          model, facts,
          {[this] { return state_.showFiles; }, [this](bool on) { state_.showFiles = on; }}, std::move(offer),
          std::move(take))),
      problemsPlace_(place()),
      outputPlace_(place()),
      destinationPlace_(place()),
      combine_(new SwitchRow(u"Combine into one PDF"_s, std::nullopt,
                             {[this] { return model_.imageToPDF(); }, [this](bool on) { model_.setImageToPDF(on); }})),
      more_(new Disclosure(
          u"More options"_s, {[this] { return state_.afterOpen; }, [this](bool on) { state_.afterOpen = on; }},
          [this]() -> QWidget* {
              auto* trash = new SwitchRow(
                  u"Move originals to Trash"_s, u"You can put them back from the Trash"_s,
                  {[this] { return model_.trashOriginals(); }, [this](bool on) { model_.setTrashOriginals(on); }});
              // A switch made in the middle of a run starts out locked, without waiting for the
              // next refresh.
              trash->setEnabled(!model_.job().running());
              return trash;
          }))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->addWidget(hero_);
    column_->addWidget(groupSwitch_);
    column_->addWidget(card_);
    column_->addWidget(header_);
    column_->addLayout(problemsPlace_);
    column_->addWidget(new ThemeDivider(Qt::Horizontal));
    column_->addLayout(outputPlace_);
    column_->addLayout(destinationPlace_);
    column_->addWidget(combine_);
    column_->addWidget(more_);

    connect(groupSwitch_, &PillSwitch::picked, this, [this](int index) {
        // The index counts the groups present, not all groups, so the list is read again and the
        // index checked in case it has shrunk since the titles were set.
        const QList<ConvertGroup> present = model_.presentGroups();
        if (index >= 0 && index < present.size() && !model_.job().running())
            model_.setGroup(present.at(index));
        // Also runs when the pick was refused, which puts the selection back on the model's group.
        refresh();
    });

    const ConversionJob& job = model.job();
    connect(&model, &ConvertSheetModel::changed, this, &ConvertContentColumn::refresh);
    connect(&facts, &ConvertFileFacts::changed, this, &ConvertContentColumn::refresh);
    // The list deduces a single type, so the signals named here must share one signature; one with
    // other parameters needs its own connect.
    for (auto signal : {&ConversionJob::runningChanged, &ConversionJob::overallChanged,
                        &ConversionJob::fileProgressChanged, &ConversionJob::currentChanged,
                        &ConversionJob::completedChanged, &ConversionJob::failuresChanged,
                        &ConversionJob::outputsChanged})
        connect(&job, signal, this, &ConvertContentColumn::refresh);
    DeckFlags::watch(*this, [this] { followFlags(); });
    // madeWithFlags_ is still empty at the first call, so the parts are made whatever the flags
    // are.
    followFlags();
    refresh();
}

DeckProblems* ConvertContentColumn::problems() const { return problems_; }

// The cast gives null when there is no body, so callers have to check the result.
SwitchRow* ConvertContentColumn::trashSwitch() const { return qobject_cast<SwitchRow*>(more_->body()); }

void ConvertContentColumn::followFlags()
{
    column_->setSpacing(DeckFlags::compact(*this) ? 13 : 18);
    const std::pair<bool, bool> flags{DeckFlags::compact(*this), DeckFlags::narrow(*this)};
    // The parts are remade only for a real change, as making them again discards the widgets and
    // whatever state they hold.
    if (madeWithFlags_ != flags) {
        madeWithFlags_ = flags;
        makeParts();
    }
}

// Needs madeWithFlags_ to be set, since it is read without a check; followFlags sets it just
// before the call.
void ConvertContentColumn::makeParts()
{
    const auto [compact, narrow] = *madeWithFlags_;
    // Deleting a widget takes it out of its layout and clears the QPointer, so an empty part
    // leaves the accessor returning null.
    delete outputControls_;
    delete destination_;
    if (parts_.outputControls) {
        outputControls_ = parts_.outputControls(model_, compact, narrow);
        outputPlace_->addWidget(outputControls_);
    }
    if (parts_.destinationCard) {
        destination_ = parts_.destinationCard(model_, compact, narrow);
        destinationPlace_->addWidget(destination_);
    }
}

// Runs at every progress signal of the job, so the costlier pieces below are touched only when
// their content differs.
void ConvertContentColumn::refresh()
{
    const ConversionJob& job = model_.job();
    const bool running = job.running();

    hero_->setEyebrow(ConvertViewText::eyebrow(model_.filesToConvert().size()));
    hero_->setState(ConvertViewText::statusWord(model_), ConvertViewText::statusColor(model_));

    const QList<ConvertGroup> present = model_.presentGroups();
    QStringList segments;
    for (const ConvertGroup group : present)
        segments.append(ConvertViewText::groupSegment(group, model_.groups().value(group).size()));
    if (groupSwitch_->titles() != segments)
        groupSwitch_->setTitles(segments);
    const qsizetype chosen = present.indexOf(model_.group());
    // If the model's group is not among those present, indexOf gives -1 and the first segment is
    // marked instead.
    groupSwitch_->setSelection(chosen < 0 ? 0 : int(chosen));
    groupSwitch_->setVisible(present.size() >= 2);
    groupSwitch_->setEnabled(!running);

    const QList<QUrl> items = model_.items();
    card_->setTexts(ConvertViewText::sourceLabel(items), ConvertViewText::sourceCaption(facts_.total(items)),
                    ConvertViewText::outputLabel(model_), ConvertViewText::outputCaption(model_));

    header_->refresh();

    // The problems card is made again only when the failures it lists change.
    const QList<ConversionJob::Failure> failures = running ? QList<ConversionJob::Failure>{} : job.failures();
    // During a run the list counts as empty, so starting one removes the card. The second
    // condition makes the card again if it was deleted while there are still failures to list.
    if (failures != shownFailures_ || (!problems_ && !failures.isEmpty())) {
        shownFailures_ = failures;
        delete problems_;
        if (!failures.isEmpty()) {
            QList<DeckProblems::Failure> listed;
            for (const ConversionJob::Failure& failure : failures)
                listed.append({failure.file, failure.message});
            problems_ = new DeckProblems(listed, 8);
            problemsPlace_->addWidget(problems_);
        }
    }

    const bool pictures = model_.group() == ConvertGroup::images;
    combine_->setVisible(pictures);
    combine_->setEnabled(!running);
    combine_->setNote(ConvertViewText::combineNote(model_.imageToPDF(), items.size()));
    // The switch reads its value from the model, which may have changed elsewhere, so the toggle
    // is repainted.
    combine_->toggle().update();

    more_->refresh();
    // Fetched after more_ is refreshed, because the switch is whatever body the disclosure holds
    // by then, or none when closed.
    if (SwitchRow* trash = trashSwitch()) {
        trash->setEnabled(!running);
        trash->toggle().update();
    }
}

} // namespace tarnwick
