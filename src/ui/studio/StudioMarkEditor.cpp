/*
 * Edits one mark of the studio's model through controls chosen by the mark's kind. Apart from
 * deletion, reads and writes of the mark go through bindings made from the model, the id and one
 * field, so the editor holds no copy of it. The kind matters only in the constructor, which leaves
 * text_, well_ and slider_ null where they do not apply; refresh tests for that. The editor does
 * not listen to the model, so its owner has to call refresh after a change.
 */
#include "ui/studio/StudioMarkEditor.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ColourWell.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioBackgroundSection.h"
#include "ui/studio/StudioBinding.h"
#include "ui/studio/StudioMarkTexts.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"
#include "ui/theme/ColorChooser.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Kind = StudioMark::Kind;

namespace {

// Set from here, a mark never lasts less than this.
constexpr double kShortestMark = 0.2;
constexpr double kPlateOpacity = 0.05;

// "Delete mark" with its bin, in the danger colour that reads on a card.
class DeleteButton : public QAbstractButton {
public:
    DeleteButton()
    {
        setText(localized(u"Delete mark"_s));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new DeckSymbol(u"trash"_s, 12, [] { return Theme::dangerText(); }), 0, Qt::AlignVCenter);
        auto* label = new ThemeText({.size = 12, .ink = [] { return Theme::dangerText(); }}, text());
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // QAbstractButton leaves painting pure virtual, so an override is required; it is empty
    // because the symbol and the label draw themselves.
    void paintEvent(QPaintEvent*) override {}
};

// The layout is made without a parent, so the caller has to add it to the column, which then owns
// it.
QHBoxLayout* row()
{
    auto* made = new QHBoxLayout;
    made->setContentsMargins(0, 0, 0, 0);
    made->setSpacing(8);
    return made;
}

} // namespace

StudioMarkEditor::StudioMarkEditor(StudioModel& model, QUuid id, Kind kind, std::shared_ptr<ColorChooser> colours,
                                   QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , id_(id)
    , colours_(std::move(colours))
    , startHere_(new DeckSecondaryButton(u"Start here"_s, true, [this] {
        StudioStyleBinding<double> start = StudioBinding::mark(model_, id_, &StudioMark::start, 0.0);
        const double end = StudioBinding::mark(model_, id_, &StudioMark::end, 0.0).get();
        // With the end at 7.0 and the playhead at 6.95, the start becomes min(6.95, 6.8) = 6.8. A
        // playhead past the end gives the same 6.8; the end itself is not moved.
        start.set(std::min(model_.time(), end - kShortestMark));
    }))
    , endHere_(new DeckSecondaryButton(u"End here"_s, true, [this] {
        StudioStyleBinding<double> end = StudioBinding::mark(model_, id_, &StudioMark::end, 0.0);
        const double start = StudioBinding::mark(model_, id_, &StudioMark::start, 0.0).get();
        // The mirror case: with the start at 4.0 and the playhead at 3.0, the end becomes max(3.0,
        // 4.2) = 4.2, and the start stays where it is.
        end.set(std::max(model_.time(), start + kShortestMark));
    }))
    , motion_(new DeckMenu(StudioBinding::menu(StudioBinding::mark(model, id, &StudioMark::motion, StudioMark::Motion::pop)),
                           [] {
                               QList<DeckMenu::Option> options;
                               // Order and labels come from StudioMarkTexts::motions, so a motion
                               // added there appears here without a change.
                               for (const StudioMarkTexts::MotionLabel& each : StudioMarkTexts::motions())
                                   options.append({StudioBinding::menuOption(each.motion), each.label});
                               return options;
                           }(),
                           false, true))
    , delete_(new DeleteButton)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    if (kind == Kind::text) {
        text_ = new SheetTextField(localized(u"Text"_s), false);
        const StudioStyleBinding<QString> words = StudioBinding::mark(model, id, &StudioMark::text, QString());
        // textEdited fires for the user's typing but not for setText, so the rewrite in refresh is
        // not sent back to the model as an edit. The closure copies the setter alone and does not
        // depend on the local binding.
        connect(text_, &QLineEdit::textEdited, this, [set = words.set](const QString& typed) { set(typed); });
        column->addWidget(text_);
    }
    QHBoxLayout* times = row();
    times->addWidget(startHere_);
    times->addWidget(endHere_);
    times->addStretch(1);
    column->addLayout(times);
    if (kind == Kind::text || kind == Kind::arrow) {
        // The well asks for its colour through this closure, which is why refresh only has to
        // repaint it.
        well_ = new ColourWell([this] {
            return ThemeColor(StudioBinding::mark(model_, id_, &StudioMark::color, quint32(0)).get());
        });
        well_->setToolTip(localized(u"Colour"_s));
        connect(well_, &QAbstractButton::clicked, this, &StudioMarkEditor::pickColour);
        QHBoxLayout* colour = row();
        colour->addWidget(new ThemeText({.size = 12, .tracking = true}, localized(u"Colour"_s)), 0, Qt::AlignVCenter);
        colour->addStretch(1);
        colour->addWidget(well_, 0, Qt::AlignVCenter);
        column->addLayout(colour);
    }
    if (kind != Kind::image) {
        // Both titles edit the same scale field; only the word differs for a blur.
        slider_ = new StudioSlider(kind == Kind::blur ? u"Strength"_s : u"Size"_s,
                                   StudioBinding::mark(model, id, &StudioMark::scale, 1.0), 0.5, 3.0);
        column->addWidget(slider_);
    }
    QHBoxLayout* appears = row();
    appears->addWidget(new StudioRowLabel(u"Appears"_s), 0, Qt::AlignVCenter);
    appears->addStretch(1);
    appears->addWidget(motion_, 0, Qt::AlignVCenter);
    column->addLayout(appears);
    QHBoxLayout* end = row();
    end->addStretch(1);
    end->addWidget(delete_);
    column->addLayout(end);
    connect(delete_, &QAbstractButton::clicked, this, [this] { model_.removeAnnotation(id_); });
    // The text field was made without the mark's words; this first refresh puts them in.
    refresh();
}

QColor StudioMarkEditor::plate() const { return DeckColors::at(Theme::text().resolve(), kPlateOpacity); }

void StudioMarkEditor::refresh()
{
    if (text_) {
        const QString words = StudioBinding::mark(model_, id_, &StudioMark::text, QString()).get();
        // QLineEdit::setText moves the cursor to the end and clears the undo history. A keystroke
        // changes the model and can lead back here, so equal words must not be set again.
        if (text_->text() != words)
            text_->setText(words);
    }
    if (well_)
        well_->update();
    if (slider_)
        slider_->refresh();
    motion_->update();
}

void StudioMarkEditor::pickColour()
{
    // The answer may arrive after the editor has been destroyed, for instance when the marks card
    // has moved on; the guarded pointer is then null and the pick is dropped.
    const QPointer<StudioMarkEditor> self(this);
    const quint32 now = StudioBinding::mark(model_, id_, &StudioMark::color, quint32(0)).get();
    colours_->choose(StudioBackgroundSection::colourOf(now), this, [self](const QColor& picked) {
        // An invalid colour, Qt's usual sign of a cancelled choice, leaves the mark as it was. The
        // binding is made anew at this point from the id, so the write goes to the mark as the
        // model holds it when the answer comes, not when the chooser opened.
        if (self && picked.isValid())
            StudioBinding::mark(self->model_, self->id_, &StudioMark::color, quint32(0)).set(StudioModel::rgb(picked));
    });
}

// Fills only the rounded plate; the controls are child widgets and paint themselves on top of it.
void StudioMarkEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(8);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, plate());
}

} // namespace tarnwick
