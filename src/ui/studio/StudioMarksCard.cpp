/*
 * Lists the marks in the model's style, with buttons to add more and an editor under the selected
 * one. Presses act on the model, not on the rows: its change signals bring follow(), which
 * compares ids and selection with those last shown and then either rebuilds the rows or just
 * refills them. heads_ thus keeps the order of the style's marks, and one index serves both.
 */
#include "ui/studio/StudioMarksCard.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioMarkButtons.h"
#include "ui/studio/StudioMarkEditor.h"
#include "ui/studio/StudioMarkTexts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

constexpr int kGap = 14;

QVBoxLayout* stack(QWidget* widget)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    return column;
}

// The chooser is held by the task's frame, the model only weakly: the
// card may go while the question is open.
QCoro::Task<> addPicture(QPointer<StudioModel> model, StudioMarksCard::PictureChooser choose)
{
    const std::optional<QString> path = co_await choose();
    if (model && path)
        model->addAnnotation(StudioMark::Kind::image, *path);
}

} // namespace

// The badge is needed twice, by the DeckCard base and by badge_, so it is created here and handed
// to the private constructor before the base is built.
StudioMarksCard::StudioMarksCard(StudioModel& model, PictureChooser choosePicture,
                                 std::shared_ptr<ColorChooser> colours, QWidget* parent)
    : StudioMarksCard(model, std::move(choosePicture), std::move(colours), new DeckBadge(QString()), parent)
{
}

StudioMarksCard::StudioMarksCard(StudioModel& model, PictureChooser choosePicture,
                                 std::shared_ptr<ColorChooser> colours, DeckBadge* badge, QWidget* parent)
    : DeckCard(u"Marks"_s, badge, new QWidget, parent)
    , model_(model)
    , choosePicture_(std::move(choosePicture))
    , colours_(std::move(colours))
    , badge_(badge)
    , hint_(new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                          localized(u"A new mark starts where the playhead is. Drag it on the preview; blur hides "
                                    u"passwords and faces."_s)))
    , list_(new QWidget)
{
    // The text's own width is ignored, so a long hint wraps to the card instead of widening it.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(8);
    for (const StudioMark::Kind kind : StudioMarkTexts::kKinds) {
        auto* button = new StudioMarkAddButton(kind);
        connect(button, &QAbstractButton::clicked, this, [this, kind] { add(kind); });
        add_.append(button);
        addRow->addWidget(button, 1);
    }
    stack(list_);
    QVBoxLayout* body = stack(content());
    body->addLayout(addRow);
    body->addWidget(hint_);
    body->addWidget(list_);
    connect(&model, &StudioModel::styleChanged, this, &StudioMarksCard::follow);
    connect(&model, &StudioModel::selectedAnnotationChanged, this, &StudioMarksCard::follow);
    // The signals report later changes only, so the marks already in the model are shown by hand.
    follow();
}

void StudioMarksCard::add(StudioMark::Kind kind)
{
    if (kind != StudioMark::Kind::image) {
        model_.addAnnotation(kind);
        return;
    }
    // Calling an empty std::function would throw, hence the test. The returned task is dropped;
    // the coroutine runs on with its own copies of the arguments.
    if (choosePicture_)
        addPicture(&model_, choosePicture_);
}

void StudioMarksCard::pressed(const QUuid& id)
{
    if (model_.selectedAnnotation() == id) {
        model_.setSelectedAnnotation(std::nullopt);
        return;
    }
    const QList<StudioMark>& marks = model_.style().annotations;
    const auto found = std::ranges::find(marks, id, &StudioMark::id);
    if (found == marks.end())
        return;
    // The iterator points into the model's own list, so the start is copied before a call that
    // changes the model.
    const double start = found->start;
    model_.setSelectedAnnotation(id);
    model_.seek(start);
}

void StudioMarksCard::follow()
{
    const QList<StudioMark>& marks = model_.style().annotations;
    badge_->setVisible(!marks.isEmpty());
    badge_->setText(marks.isEmpty() ? QString() : countPhrase(marks.size(), u"mark"_s));
    QList<QUuid> ids;
    for (const StudioMark& mark : marks)
        ids.append(mark.id);
    const std::optional<QUuid>& selected = model_.selectedAnnotation();
    if (ids != shownIds_ || selected != shownSelection_) {
        shownIds_ = ids;
        shownSelection_ = selected;
        // The head pressed, or the editor's delete button, is still
        // sending its click.
        for (QWidget* old : list_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // deleteLater() acts only once control is back in the event loop; until then a row
            // left visible would stand beside its replacement.
            old->hide();
            old->deleteLater();
        }
        heads_.clear();
        editor_ = nullptr;
        // The cast relies on the constructor having given list_ its column through stack().
        auto* column = static_cast<QVBoxLayout*>(list_->layout());
        for (const StudioMark& mark : marks) {
            auto* head = new StudioMarkHead;
            // The handler keeps its own copy of the id, because the mark is a reference into a
            // list that may change before the click.
            const QUuid id = mark.id;
            connect(head, &QAbstractButton::clicked, this, [this, id] { pressed(id); });
            heads_.append(head);
            column->addWidget(head);
            // Shown now, not when the layout next gets round to it.
            head->show();
            // The second test keeps it to one editor even if two marks shared an id.
            if (selected == id && !editor_) {
                editor_ = new StudioMarkEditor(model_, id, mark.kind, colours_);
                column->addWidget(editor_);
                editor_->show();
            }
        }
    }
    // A hidden widget takes no room or spacing in a Qt layout, so an empty list leaves no gap
    // under the hint.
    list_->setVisible(!heads_.isEmpty());
    // The indices match here: the heads were either just rebuilt from these marks or belong to the
    // same ids in the same order.
    for (qsizetype index = 0; index < heads_.size(); ++index)
        heads_[index]->fill(marks[index], selected == marks[index].id);
    if (editor_)
        editor_->refresh();
}

} // namespace tarnwick
