/*
 * Drives the sound card with projects whose tracks name different sounds, and checks which volume
 * sliders appear, in what order, and what they write. shownCard() loads a project into the base
 * fixture's model and lays out a card over it. Clicks on a slider then change the model's style,
 * and changes to the model come back to the same card.
 */
#include "ui/studio/StudioSoundCard.h"

#include "ui/kit/Mono.h"
#include "ui/studio/StudioCardFixture.h"
#include "ui/studio/StudioRowLabel.h"
#include "ui/studio/StudioSlider.h"

#include <QTest>

// The studio's "Sound" card over screen recordings naming their sound
// tracks.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class StudioSoundCard : public test::StudioCardTest {
protected:
    using Card = ::tarnwick::StudioSoundCard;

    // Replaces any earlier card, so a reference from a previous call is no longer valid after this
    // one. The layout is activated at once so that positions and widths can be read straight away.
    Card& shownCard(const std::optional<QStringList>& sounds)
    {
        StudioModel& studio = loaded(trackWith({5}, sounds));
        card = std::make_unique<Card>(studio);
        card->resize(760, card->sizeHint().height());
        card->show();
        card->layout()->activate();
        return *card;
    }
    static QStringList titles(const Card& shown)
    {
        QStringList found;
        for (StudioSlider* slider : shown.sliders())
            found.append(slider->title().text());
        return found;
    }

    std::unique_ptr<Card> card;
};

TEST_F(StudioSoundCard, TheSlidersFollowTheTrackNamesInAFixedOrder)
{
    const QString system = u"Sound from the computer"_s;
    const QString mic = u"Microphone"_s;
    // The order of the names does not matter, but their case does: "System" and "MIC" give no
    // slider, nor does an unknown name, an empty list or no list at all.
    const struct {
        std::optional<QStringList> names;
        QStringList shown;
    } cases[] = {
        {QStringList{u"system"_s, u"mic"_s}, {system, mic}},
        {QStringList{u"mic"_s, u"system"_s}, {system, mic}},
        {QStringList{u"mic"_s}, {mic}},
        {QStringList{u"system"_s}, {system}},
        {QStringList{u"System"_s, u"MIC"_s, u"speaker"_s}, {}},
        {QStringList{}, {}},
        {std::nullopt, {}},
    };
    for (const auto& each : cases) {
        Card& shown = shownCard(each.names);
        const std::string what = each.names ? each.names->join(u',').toStdString() : "no list";
        EXPECT_EQ(titles(shown), each.shown) << what;
        EXPECT_EQ(shown.caption()->text(), u"SOUND"_s) << what;
        // Top to bottom in the card as in the list.
        const QList<StudioSlider*> sliders = shown.sliders();
        for (qsizetype index = 1; index < sliders.size(); ++index)
            EXPECT_LT(sliders[index - 1]->y(), sliders[index]->y()) << what;
        card.reset();
    }
}

TEST_F(StudioSoundCard, EachSliderEditsItsVolumeWithPercentMarks)
{
    Card& shown = shownCard(QStringList{u"system"_s, u"mic"_s});
    ASSERT_EQ(shown.sliders().size(), 2);
    ThemeSlider& systemSlider = shown.sliders()[0]->slider();
    ThemeSlider& micSlider = shown.sliders()[1]->slider();
    EXPECT_EQ(micSlider.markLabel(4), u"100%"_s);

    const qsizetype before = restyles();
    // The usable width starts 8 points in, so this press means 0.
    QTest::mouseClick(&micSlider, Qt::LeftButton, {}, QPoint(8, micSlider.height() / 2));
    EXPECT_EQ(model->style().micVolume, 0);
    EXPECT_EQ(model->style().systemVolume, 1) << "the other volume stays";
    QTest::mouseClick(&systemSlider, Qt::LeftButton, {}, QPoint(8 + int(systemSlider.usableWidth() / 4),
                                                               systemSlider.height() / 2));
    // The press lands on a whole point, up to one short of the quarter, hence the tolerance.
    EXPECT_NEAR(model->style().systemVolume, 0.25, 0.01);
    EXPECT_EQ(restyles(), before + 2);
}

TEST_F(StudioSoundCard, AHalfVolumeSitsUnderTheMiddleLabel)
{
    Card& shown = shownCard(QStringList{u"mic"_s});
    StudioStyle style = model->style();
    style.micVolume = 0.5;
    model->setStyle(style);
    ThemeSlider& slider = shown.sliders().first()->slider();
    EXPECT_EQ(slider.markLabel(2), u"50%"_s);
    // The thumb and the label must agree on the centre, and that centre is half the full width, so
    // the usable width has equal margins on both sides.
    EXPECT_DOUBLE_EQ(slider.thumbCenter(), slider.labelBox(2).center().x());
    EXPECT_DOUBLE_EQ(slider.thumbCenter(), slider.width() / 2.0);
}

TEST_F(StudioSoundCard, AProjectOpenedLaterBringsItsSliders)
{
    Card& shown = shownCard(QStringList{u"mic"_s});
    // Edits a copy and hands it back, as the card has to follow setProject() without being built
    // again.
    StudioRender::Project project = *model->project();
    project.track->audioTracks = QStringList{u"system"_s, u"mic"_s};
    model->setProject(project);
    EXPECT_EQ(titles(shown), (QStringList{u"Sound from the computer"_s, u"Microphone"_s}));
    model->setProject(std::nullopt);
    EXPECT_TRUE(shown.sliders().isEmpty());
}

} // namespace
} // namespace tarnwick
