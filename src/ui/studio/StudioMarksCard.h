#pragma once

#include "capture/studio/StudioMark.h"
#include "ui/deck/DeckCard.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class ColorChooser;
class DeckBadge;
class StudioMarkAddButton;
class StudioMarkEditor;
class StudioMarkHead;
class StudioModel;
class ThemeText;

// The studio's "Marks" card: adds a text, arrow, picture or blur mark at
// the playhead, lists the recording's marks and edits the selected one.
// Where a mark sits is dragged on the preview, not set here.
//
// Contract (main thread; the model outlives the card):
// - The badge counts the marks ("1 mark", "3 marks"); none without marks.
// - The add buttons, in the order Text, Arrow, Picture, Blur, hand their
//   kind to the model (StudioModel::addAnnotation, which selects the new
//   mark). Picture first asks `choosePicture`; cancelled, nothing is
//   added (also when the model is gone by the answer).
// - One head per mark in stored order; under the selected one its editor
//   (StudioMarkEditor). Pressing the selected head deselects; another
//   head selects its mark and moves the playhead to the mark's start.
// - Heads and editor are made anew only when the marks' ids, their order
//   or the selection change; other edits refresh them in place, so a text
//   being typed keeps its field.
class StudioMarksCard : public DeckCard {
    Q_OBJECT
public:
    using PictureChooser = std::function<QCoro::Task<std::optional<QString>>()>;

    StudioMarksCard(StudioModel& model, PictureChooser choosePicture, std::shared_ptr<ColorChooser> colours,
                    QWidget* parent = nullptr);

    DeckBadge& badge() const { return *badge_; }
    const QList<StudioMarkAddButton*>& addButtons() const { return add_; }
    ThemeText& hint() const { return *hint_; }
    const QList<StudioMarkHead*>& heads() const { return heads_; }
    StudioMarkEditor* editor() const { return editor_; }

private:
    StudioMarksCard(StudioModel& model, PictureChooser choosePicture, std::shared_ptr<ColorChooser> colours,
                    DeckBadge* badge, QWidget* parent);
    void add(StudioMark::Kind kind);
    void follow();
    void pressed(const QUuid& id);

    StudioModel& model_;
    PictureChooser choosePicture_;
    std::shared_ptr<ColorChooser> colours_;
    DeckBadge* badge_;
    QList<StudioMarkAddButton*> add_;
    ThemeText* hint_;
    QWidget* list_;
    QList<StudioMarkHead*> heads_;
    StudioMarkEditor* editor_ = nullptr;
    QList<QUuid> shownIds_;
    std::optional<QUuid> shownSelection_;
};

} // namespace tarnwick
