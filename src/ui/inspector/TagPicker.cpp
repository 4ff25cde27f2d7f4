/*
 * Draws a row of round tag swatches with a line of tag names beneath, and turns clicks into tag
 * edits on files. What is shown comes from one shared set of facts: setFacts stores it and
 * showFacts carries it into the widgets. A click goes to press or clearAll, and both hand a
 * function to write, which runs it on the work pool and then, back on the main thread, has the
 * tabs reload. An edit never marks a swatch itself; the marks change with the facts given next.
 */
#include "ui/inspector/TagPicker.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// A 16-point circle of the tag's colour, with a check mark while on.
class TagSwatch : public QAbstractButton {
public:
    TagSwatch(FinderTag tag, QWidget* parent) : QAbstractButton(parent), tag_(tag)
    {
        // A click must not toggle the button: the mark follows the facts through `on`, so it shows
        // what was read from the files and not what was pressed.
        setCheckable(false);
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        const QString name = localized(FinderTag(tag).rawValue());
        setToolTip(name);
        setAccessibleName(name);
    }
    // Set by showFacts, which also asks for the repaint; setting it alone leaves the old picture
    // on screen.
    bool on = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        const QRectF circle(1, 1, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tag_.color());
        painter.drawEllipse(circle);
        painter.setBrush(Qt::NoBrush);
        // The outline is inset by half its width of 1, so it runs from 1.5 to 16.5 and its outer
        // edge ends flush with the disc at 1 and 17.
        painter.setPen(QPen(QColor(0, 0, 0, 38), 1));
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        if (!on)
            return;
        const QPolygonF check{{5.5, 9.5}, {8, 12}, {12.5, 6.5}};
        // A wider, translucent black stroke goes down first, 0.6 lower, so the white check keeps
        // an edge on light tag colours.
        painter.setPen(QPen(QColor(0, 0, 0, 84), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(check.translated(0, 0.6));
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(check);
    }

private:
    FinderTag tag_;
};

} // namespace

TagPicker::TagPicker(AppState& app, QWidget* parent) : QWidget(parent), app_(app)
{
    auto* swatchRow = new QHBoxLayout;
    swatchRow->setSpacing(6);
    for (FinderTag::Value tag : FinderTag::allCases) {
        auto* swatch = new TagSwatch(tag, this);
        connect(swatch, &QAbstractButton::clicked, this, [this, tag] { press(tag); });
        // The tag's value is the index here, in showFacts and in swatch(), so the values must stay
        // within the array's four places.
        swatches_[std::size_t(tag)] = swatch;
        swatchRow->addWidget(swatch);
    }
    swatchRow->addStretch(1);

    ThemeText::Style style;
    style.size = 9;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    style.wraps = true;
    style.ink = [] { return Theme::textDim().resolve(); };
    names_ = new ThemeText(style, {}, this);
    // The names' own width is ignored, so a long list of tags wraps in the space beside the Clear
    // button and does not force the column wider.
    names_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    clear_ = new SheetButton(localized(QStringLiteral("Clear")), SheetButtonStyle::Weight::normal, this);
    connect(clear_, &QAbstractButton::clicked, this, [this] { clearAll(); });
    auto* namesRow = new QHBoxLayout;
    namesRow->setSpacing(4);
    namesRow->addWidget(names_, 1);
    namesRow->addWidget(clear_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(swatchRow);
    column->addLayout(namesRow);
    // With no facts yet this disables the swatches, hides Clear and leaves the names empty.
    showFacts();
}

void TagPicker::setFacts(std::shared_ptr<const SelectionFacts> facts)
{
    facts_ = std::move(facts);
    showFacts();
}

// Without facts every tag counts as off.
bool TagPicker::isOn(FinderTag tag) const
{
    return facts_ && facts_->commonTags.contains(FinderTag(tag).rawValue());
}

QString TagPicker::namesText() const
{
    return names_->text();
}

// Brings the widgets in line with facts_ and writing_; it has to run after either changes. The
// marks and names stay visible during a write, and only the controls are disabled.
void TagPicker::showFacts()
{
    const bool ready = facts_ && !writing_;
    for (FinderTag::Value tag : FinderTag::allCases) {
        // The cast holds because the constructor puts nothing but TagSwatch objects in the array.
        auto* swatch = static_cast<TagSwatch*>(swatches_[std::size_t(tag)]);
        // Shown again for every selection: only a swatch that changes is
        // drawn again.
        if (swatch->on != isOn(tag)) {
            swatch->on = isOn(tag);
            swatch->update();
        }
        swatch->setEnabled(ready);
    }
    const bool any = facts_ && !facts_->allTags.isEmpty();
    // Three cases: no facts give an empty text, facts without tags give "No tags", and tags are
    // joined, as in "Red, Work".
    names_->setText(!facts_ ? QString() : any ? facts_->allTags.join(QStringLiteral(", "))
                                              : localized(QStringLiteral("No tags")));
    clear_->setVisible(any);
    clear_->setEnabled(ready);
    // A new ink is a new style, which measures the text anew.
    if (namesAreTags_ == any)
        return;
    // The optional starts empty and so differs from either value, which makes the first call set
    // the ink.
    namesAreTags_ = any;
    ThemeText::Style style = names_->style();
    style.ink = any ? std::function<QColor()>([] { return Theme::textDim().resolve(); })
                    : std::function<QColor()>([] {
                          QColor dim = Theme::textDim().resolve();
                          dim.setAlphaF(dim.alphaF() * 0.6);
                          return dim;
                      });
    names_->setStyle(style);
}

// The direction is chosen from the facts at the time of the click: if two of three files carry the
// tag, the swatch is off and the press adds it.
void TagPicker::press(FinderTag tag)
{
    const QString name = FinderTag(tag).rawValue();
    if (isOn(tag))
        write([name](const QStringList& paths) { removeFinderTag(name, paths); });
    else
        write([name](const QStringList& paths) { addFinderTag(name, paths); });
}

void TagPicker::clearAll()
{
    write([](const QStringList& paths) {
        for (const QString& path : paths)
            setFinderTags({}, path);
    });
}

// Runs one edit at a time. The guard also covers swatches that still look enabled after
// forgetFacts, since that drops the facts without touching the widgets.
void TagPicker::write(std::function<void(const QStringList& paths)> edit)
{
    if (!facts_ || writing_)
        return;
    writing_ = true;
    showFacts();
    // The worker holds its own share of the facts, so setFacts or forgetFacts may replace the
    // member while the edit runs.
    const std::shared_ptr<const SelectionFacts> facts = facts_;
    QPointer<TagPicker> self(this);
    AppState* app = &app_;
    answerOnMainThread(
        workPool(),
        [facts, edit] {
            // The list of unchanged paths is asked for on the worker, just ahead of the edit, and
            // not at the time of the click.
            edit(facts->unchangedPaths());
            return true;
        },
        [self, app](bool) {
        // The tabs reload whatever the outcome, so the lists show what the
        // files hold now.
        app->refreshAll();
        // Tested only after the reload, so the tabs are refreshed even when the picker was deleted
        // during the write.
        if (!self)
            return;
        self->writing_ = false;
        self->showFacts();
        Q_EMIT self->written();
    });
}

} // namespace tarnwick
