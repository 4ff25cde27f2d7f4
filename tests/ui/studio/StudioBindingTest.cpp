/*
 * Checks the get and set pairs that tie a control to one field of the style, or to one field of a
 * mark found by its id. A write goes through the binding into the model, which announces the
 * change and restyles, and the tests read it back from the model and the binding. Restyles are
 * counted as sleeps on a manual clock, so writing an equal value still shows. The cases at the
 * edges are a model already destroyed, a mark already deleted and an id used twice.
 */
#include "ui/studio/StudioBinding.h"

#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// The two-way connections between the studio's controls and the style
// being edited: every write ends in one restyle of the model.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace Bind = ::tarnwick::StudioBinding;

class StudioBinding : public test::TempHomeTest {
protected:
    void TearDown() override
    {
        // The model goes before the clock moves, so restyles still waiting wake up when it is
        // gone. Resetting again is harmless for the test that has already destroyed it.
        model.reset();
        clock->advance(1s);
        test::spinUntil([this] { return clock->sleepers() == 0; });
    }

    // Each restyle waits on the clock once before it rebuilds.
    qsizetype restyles() const { return clock->sleeps().size(); }

    static StudioMark markWith(QUuid id, const QString& text)
    {
        StudioMark mark;
        mark.id = id;
        mark.text = text;
        return mark;
    }
    // Goes through setStyle(), which adds no sleep, so the counts in the tests start with the
    // first write of a binding.
    void holdMarks(const QList<StudioMark>& marks)
    {
        StudioStyle style = model->style();
        style.annotations = marks;
        model->setStyle(style);
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::unique_ptr<StudioModel> model = std::make_unique<StudioModel>(clock);
};

TEST_F(StudioBinding, AStyleWriteStoresTheFieldAndRestylesEvenWithTheSameValue)
{
    // Signals and sleeps are counted separately: one write has to give one of both.
    QSignalSpy changes(model.get(), &StudioModel::styleChanged);
    auto size = Bind::style(*model, &StudioStyle::cameraSize);
    EXPECT_EQ(size.get(), 0.24);
    size.set(0.4);
    EXPECT_EQ(model->style().cameraSize, 0.4);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(restyles(), 1);

    size.set(0.4);
    EXPECT_EQ(restyles(), 2) << "the value already there still restyles";

    auto mirror = Bind::style(*model, &StudioStyle::cameraMirror);
    mirror.set(false);
    EXPECT_FALSE(model->style().cameraMirror);
    auto place = Bind::style(*model, &StudioStyle::captionPlace);
    place.set(StudioStyle::CaptionPlace::top);
    EXPECT_EQ(place.get(), StudioStyle::CaptionPlace::top);
    // Two writes of the size, one of the mirror and one of the place.
    EXPECT_EQ(restyles(), 4);
    EXPECT_EQ(model->style().cameraSize, 0.4) << "each write touches its own field only";

    // A binding that outlives its model reads a new style's value and
    // writes nothing.
    model.reset();
    // The destroyed model held 0.4, so 0.24 can come just from a new style. The write after it has
    // no result to compare and merely has to return.
    EXPECT_EQ(size.get(), 0.24);
    size.set(0.3);
}

TEST_F(StudioBinding, AMenuBindingCarriesTheCasesNumberBothWays)
{
    auto shape = Bind::menu(Bind::style(*model, &StudioStyle::cameraShape));
    // The menu works with QVariant, so the enum case travels as its int and has to come back as
    // the same case.
    EXPECT_EQ(shape.get(), Bind::menuOption(StudioStyle::CameraShape::circle));
    shape.set(Bind::menuOption(StudioStyle::CameraShape::square));
    EXPECT_EQ(model->style().cameraShape, StudioStyle::CameraShape::square);
    EXPECT_EQ(shape.get(), QVariant(int(StudioStyle::CameraShape::square)));
    EXPECT_EQ(restyles(), 1);
}

TEST_F(StudioBinding, AMarkWriteReplacesThatMarkAndRestyles)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    holdMarks({markWith(first, u"Hello"_s), markWith(second, u"There"_s)});
    // The mark is found by its id and not by its place in the list. The last argument is what
    // get() returns when no mark has that id.
    auto text = Bind::mark(*model, second, &StudioMark::text, u"none"_s);
    EXPECT_EQ(text.get(), u"There"_s);
    text.set(u"Look here"_s);
    EXPECT_EQ(model->style().annotations.at(1).text, u"Look here"_s);
    EXPECT_EQ(model->style().annotations.at(0).text, u"Hello"_s);
    EXPECT_EQ(model->style().annotations.at(1).id, second);
    EXPECT_EQ(restyles(), 1);

    auto motion = Bind::mark(*model, first, &StudioMark::motion, StudioMark::Motion::none);
    motion.set(StudioMark::Motion::pop);
    motion.set(StudioMark::Motion::pop);
    EXPECT_EQ(model->style().annotations.at(0).motion, StudioMark::Motion::pop);
    // One write of the text and two equal ones of the motion make three.
    EXPECT_EQ(restyles(), 3) << "the same value still restyles";
}

TEST_F(StudioBinding, ADeletedMarkReadsTheFallbackAndTakesNoWrite)
{
    const QUuid gone = QUuid::createUuid();
    holdMarks({markWith(gone, u"Soon gone"_s)});
    // The fallback 2.5 differs from the 1.0 of a new mark, so the two reads show which of them was
    // returned.
    auto scale = Bind::mark(*model, gone, &StudioMark::scale, 2.5);
    EXPECT_EQ(scale.get(), 1.0);
    model->removeAnnotation(gone);
    // Taken after the removal, so that whatever the removal itself adds is not blamed on the write
    // below. The spy starts later for the same reason.
    const qsizetype before = restyles();
    const StudioStyle left = model->style();

    EXPECT_EQ(scale.get(), 2.5);
    QSignalSpy changes(model.get(), &StudioModel::styleChanged);
    scale.set(1.7);
    EXPECT_EQ(model->style(), left);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(restyles(), before) << "nothing to change, nothing to rebuild";
}

TEST_F(StudioBinding, TwoMarksSharingAnIdMeetTheFirstOnly)
{
    const QUuid twice = QUuid::createUuid();
    // The shared id sits at 1 and 2 behind an unrelated mark, so finding "First" shows a search by
    // id that stops at the first match.
    holdMarks({markWith(QUuid::createUuid(), u"Other"_s), markWith(twice, u"First"_s), markWith(twice, u"Second"_s)});
    auto text = Bind::mark(*model, twice, &StudioMark::text, QString());
    EXPECT_EQ(text.get(), u"First"_s);
    text.set(u"Edited"_s);
    const QList<StudioMark>& marks = model->style().annotations;
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks.at(1).text, u"Edited"_s);
    // The second holder of the id keeps its text, because reading and writing stop at the same
    // mark.
    EXPECT_EQ(marks.at(2).text, u"Second"_s);
    EXPECT_EQ(text.get(), u"Edited"_s);
}

} // namespace
} // namespace tarnwick
