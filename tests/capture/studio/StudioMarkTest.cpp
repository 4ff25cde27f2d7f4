/*
 * Checks StudioMark, TimeSpan and SpeedSpan as plain values, with no model, clock or event loop. A
 * mark's presence is sampled around its start and end, and its JSON form is written, read back and
 * then spoilt one key at a time. The spans get the same strict reading, and their hashes are held
 * to agree with their equality.
 */
#include "capture/studio/StudioMark.h"
#include "capture/studio/TimeSpan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The id is fixed so that the JSON form can be compared with a known string. Fields not set here
// keep their defaults.
StudioMark textMark(double start, double end, StudioMark::Motion motion)
{
    StudioMark mark;
    mark.id = QUuid::fromString(u"0F8FAD5B-D9CB-469F-A165-70867728950E"_s);
    mark.start = start;
    mark.end = end;
    mark.motion = motion;
    return mark;
}

TEST(StudioMark, PresenceRisesAndFallsWithItsMotion)
{
    using Motion = StudioMark::Motion;
    // The rise and the fall take 0.25 s, or half the mark when that is shorter. From 1 to 5,
    // second 1.125 is halfway up, and 4.9 is 0.1 s from the end, so 0.1 / 0.25 = 0.4. From 2 to
    // 2.3 the rise takes 0.15 s, so 2.075 gives 0.5. The end second still belongs to the mark, as
    // the motion none shows at 2.3; a mark of no length is there at its one instant.
    const struct {
        double start, end;
        Motion motion;
        double at;
        double presence;
    } cases[] = {
        {2, 2.3, Motion::fade, 1.99, 0},    {2, 2.3, Motion::fade, 2.075, 0.5}, {2, 2.3, Motion::fade, 2.15, 1},
        {2, 2.3, Motion::fade, 2.31, 0},    {2, 2.3, Motion::fade, 2.3, 0},     {2, 2.3, Motion::none, 2, 1},
        {2, 2.3, Motion::none, 2.3, 1},     {5, 5, Motion::pop, 5, 1},          {5, 5, Motion::pop, 4.99, 0},
        {5, 5, Motion::pop, 5.01, 0},       {1, 5, Motion::slide, 1.125, 0.5},  {1, 5, Motion::slide, 3, 1},
        {1, 5, Motion::slide, 4.9, 0.4},    {4, 3, Motion::none, 3.5, 0},       {1, 5, Motion::fade, std::nan(""), 0},
    };
    for (const auto& each : cases)
        EXPECT_NEAR(textMark(each.start, each.end, each.motion).presence(each.at), each.presence, 1e-9)
            << each.start << "…" << each.end << " at " << each.at;
}

TEST(StudioMark, TheJsonFormRoundTripsAndRefusesWhatIsWrong)
{
    StudioMark mark = textMark(1.5, 4, StudioMark::Motion::pop);
    mark.kind = StudioMark::Kind::arrow;
    mark.x = 0.1;
    mark.y = 0.2;
    mark.x2 = 0.7;
    mark.y2 = 0.9;
    mark.text = u"Here"_s;
    mark.color = 0xFF4F18;
    mark.scale = 1.25;
    const QJsonObject written = mark.toJson();
    EXPECT_EQ(written.value("id").toString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(written.value("kind").toString(), "arrow");
    EXPECT_EQ(written.value("motion").toString(), "pop");
    EXPECT_EQ(written.value("color").toInteger(), 0xFF4F18);
    EXPECT_FALSE(written.contains("imagePath")) << "left out when none";
    // The keys are id, kind, motion, start, end, x, y, x2, y2, text, color and scale. A field
    // added to the form changes this count.
    EXPECT_EQ(written.size(), 12);
    EXPECT_EQ(StudioMark::fromJson(written), mark);

    StudioMark picture = mark;
    picture.kind = StudioMark::Kind::image;
    picture.imagePath = u"/home/me/logo.png"_s;
    EXPECT_EQ(StudioMark::fromJson(picture.toJson()), picture);
    QJsonObject nullPath = written;
    // Null is accepted for the one optional key; the table below shows that a null scale is
    // refused.
    nullPath.insert("imagePath", QJsonValue::Null);
    EXPECT_EQ(StudioMark::fromJson(nullPath), mark) << "null is none";
    QJsonObject extra = written;
    extra.insert("later", true);
    EXPECT_EQ(StudioMark::fromJson(extra), mark) << "unknown keys are ignored";

    // Names are matched by case, numbers are not read from strings, and a colour must be a whole
    // number that fits 32 bits: 4294967296 is one too many.
    const struct {
        const char* key;
        QJsonValue value;
    } wrong[] = {
        {"kind", u"Arrow"_s},     {"motion", u"spin"_s},  {"start", u"1.5"_s},   {"scale", QJsonValue::Null},
        {"color", -1},            {"color", 4294967296.0}, {"color", 1.5},       {"text", 3},
        {"id", u"not an id"_s},   {"imagePath", 7},       {"y2", true},
    };
    for (const auto& each : wrong) {
        // Starts from the good object each time, so the refusal comes from this one value.
        QJsonObject object = written;
        object.insert(QLatin1StringView(each.key), each.value);
        EXPECT_EQ(StudioMark::fromJson(object), std::nullopt) << each.key;
    }
    // Each key that was written is required. The image path is not among them, as this mark has
    // none.
    for (const QString& key : written.keys()) {
        QJsonObject object = written;
        object.remove(key);
        EXPECT_EQ(StudioMark::fromJson(object), std::nullopt) << "without " << key.toStdString();
    }
    EXPECT_EQ(StudioMark::fromJson(QJsonValue(QJsonArray{})), std::nullopt);
}

TEST(StudioMark, SpansReadStrictlyAndHashAsTheyCompare)
{
    EXPECT_EQ(TimeSpan::fromJson(QJsonObject{{"start", 2.5}, {"end", 4}}), (TimeSpan{2.5, 4}));
    EXPECT_EQ(TimeSpan::fromJson(QJsonObject{{"start", 2.5}}), std::nullopt);
    EXPECT_EQ(TimeSpan::fromJson(QJsonObject{{"start", 2.5}, {"end", u"4"_s}}), std::nullopt);
    EXPECT_EQ(SpeedSpan::fromJson(SpeedSpan{1, 3, 0.5}.toJson()), (SpeedSpan{1, 3, 0.5}));
    EXPECT_EQ(SpeedSpan::fromJson(QJsonObject{{"start", 1}, {"end", 3}}), std::nullopt) << "no rate";
    // QJsonObject keeps its keys sorted, so end comes before start whatever the order of writing.
    EXPECT_EQ(QJsonDocument(TimeSpan{2.5, 4}.toJson()).toJson(QJsonDocument::Compact), R"({"end":4,"start":2.5})");

    // 0.0 and -0.0 compare equal but differ in their bits. Were their hashes to differ, a set
    // could keep both.
    EXPECT_EQ(qHash(TimeSpan{0.0, 1}), qHash(TimeSpan{-0.0, 1}));
    EXPECT_EQ(qHash(SpeedSpan{-0.0, 1, 2}), qHash(SpeedSpan{0.0, 1, 2}));
    // The first two spans are equal, so three entries leave two.
    QSet<TimeSpan> cuts{{0.0, 1}, {-0.0, 1}, {1, 2}};
    EXPECT_EQ(cuts.size(), 2);
}

} // namespace
} // namespace tarnwick
