/*
 * Feeds altered JSON objects to ThemeSpec::fromJson and checks which faults are tolerated and
 * which make it throw ThemeDecodeError. Table rows hold a small edit function that is applied to a
 * fresh, valid theme object, so a result can be traced to one change. Optional fields fall back or
 * are brought into range, while required ones stop the read and name their key. The remaining
 * tests write themes out and read them back, and check duplication, equality and text weight
 * labels.
 */
#include "core/theme/ThemeDecodeError.h"
#include "core/theme/ThemeSpec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace tarnwick;

namespace {

// The content is that of bauhaus whatever the id. Several fallbacks depend on the id, so a row can
// pick an id without bringing in that theme's other values.
QJsonObject themeObject(const QString& id)
{
    QJsonObject object = ThemeSpec::builtIn("bauhaus")->toJson();
    object["id"] = id;
    return object;
}

} // namespace

TEST(ThemeColorTest, ReadsEveryAcceptedTextFormAndRejectsTheRest)
{
    // Spaces and tabs around the value are dropped but a newline is not, the # may be missing, and
    // exactly six ASCII hex digits must remain. The digits in the last row are Arabic-Indic, which
    // a Unicode-aware digit test would let through.
    const struct {
        const char* text;
        std::optional<ThemeColor> colour;
    } cases[] = {
        {"#0F6FC8", 0x0F6FC8}, {"#0f6fc8", 0x0F6FC8}, {"0F6fC8", 0x0F6FC8},
        {" \t#0F6FC8\t ", 0x0F6FC8}, {"#12345", std::nullopt}, {"#1234567", std::nullopt},
        {"##123456", std::nullopt}, {"#12345G", std::nullopt}, {"", std::nullopt},
        {"#", std::nullopt}, {"\n#123456", std::nullopt}, {"#١٢٣٤٥٦", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(parseHex(QString::fromUtf8(test.text)), test.colour) << test.text;

    // The top byte 0xAB is cut off, and short values are padded with zeros to six capital digits.
    EXPECT_EQ(hexText(0xAB0F6FC8), "#0F6FC8");
    EXPECT_EQ(hexText(0x00000A), "#00000A");
}

TEST(ThemeSpecJsonTest, ToleratesOrRejectsEachFieldAsItsRuleSays)
{
    const auto set = [](const char* key, QJsonValue value) {
        return [=](QJsonObject& object) { object[key] = value; };
    };
    // toObject() returns a copy, so the changed roles have to be stored back under the palette's
    // key or the edit would be lost.
    const auto setPalette = [](const char* palette, const char* role, QJsonValue value) {
        return [=](QJsonObject& object) {
            QJsonObject roles = object[palette].toObject();
            roles[role] = value;
            object[palette] = roles;
        };
    };
    // The array behind an initializer_list ends with the call to drop, so the names are copied
    // into a list that the returned function can own.
    const auto drop = [](std::initializer_list<const char*> keys) {
        const QStringList names(keys.begin(), keys.end());
        return [=](QJsonObject& object) {
            for (const QString& key : names)
                object.remove(key);
        };
    };
    using Check = std::function<void(const ThemeSpec&)>;
    // A bad optional colour leaves the role unset instead of failing the theme. Opacity is held
    // between 0.65 and 0.98 and is 0.74 when missing; lift is held between 0 and 0.25, so 0.4
    // reads as 0.25 and -1 as 0. A missing lift or glass flag depends on the id. The old bauhaus
    // and lightText flags are consulted when the newer key is missing, and a present style wins.
    const struct {
        const char* what;
        const char* id;
        std::function<void(QJsonObject&)> change;
        Check check;
    } reads[] = {
        {"bad optional colour", "custom", setPalette("dark", "pathText", "#12345"),
         [](const ThemeSpec& t) { EXPECT_FALSE(t.dark.pathText); }},
        {"good optional colour", "custom", setPalette("light", "pathText", " #abcdef"),
         [](const ThemeSpec& t) { EXPECT_EQ(t.light.pathText, 0xABCDEFu); }},
        {"low opacity", "custom", set("glassOpacity", 0.5), [](const ThemeSpec& t) { EXPECT_EQ(t.glassOpacity, 0.65); }},
        {"high opacity", "custom", set("glassOpacity", 1.2), [](const ThemeSpec& t) { EXPECT_EQ(t.glassOpacity, 0.98); }},
        {"no opacity", "custom", drop({"glassOpacity"}), [](const ThemeSpec& t) { EXPECT_EQ(t.glassOpacity, 0.74); }},
        {"negative lift", "custom", set("glassLift", -1), [](const ThemeSpec& t) { EXPECT_EQ(t.glassLift, 0); }},
        {"high lift", "custom", set("glassLift", 0.4), [](const ThemeSpec& t) { EXPECT_EQ(t.glassLift, 0.25); }},
        {"teenage lift", "teenage", drop({"glassLift"}), [](const ThemeSpec& t) { EXPECT_EQ(t.glassLift, 0.12); }},
        {"custom lift", "custom", drop({"glassLift"}), [](const ThemeSpec& t) { EXPECT_EQ(t.glassLift, 0); }},
        {"digicoral glass", "digicoral", drop({"glass"}), [](const ThemeSpec& t) { EXPECT_TRUE(t.glass); }},
        {"mono-flat glass", "mono-flat", drop({"glass"}), [](const ThemeSpec& t) { EXPECT_FALSE(t.glass); }},
        {"custom glass", "custom", drop({"glass"}), [](const ThemeSpec& t) { EXPECT_FALSE(t.glass); }},
        {"legacy bauhaus", "custom",
         [](QJsonObject& o) { o.remove("style"); o["bauhaus"] = true; },
         [](const ThemeSpec& t) { EXPECT_EQ(t.style, ThemeStyle::bauhaus); }},
        {"style wins over legacy", "custom",
         [](QJsonObject& o) { o["style"] = "mono"; o["bauhaus"] = true; },
         [](const ThemeSpec& t) { EXPECT_EQ(t.style, ThemeStyle::mono); }},
        {"unknown style", "custom", set("style", "neon"), [](const ThemeSpec& t) { EXPECT_EQ(t.style, ThemeStyle::classic); }},
        {"legacy light text", "custom",
         [](QJsonObject& o) { o.remove("textWeight"); o["lightText"] = true; },
         [](const ThemeSpec& t) { EXPECT_EQ(t.textWeight, TextWeight::light); }},
        {"graphite fallbacks", "graphite", drop({"emphasisWeight", "calm", "noGlow", "folderSaturation"}),
         [](const ThemeSpec& t) {
             // Apart from the id this object is bauhaus, so these values come from the graphite
             // id. The next row drops the same four keys under another id and gets the plain
             // defaults.
             EXPECT_EQ(t.emphasisWeight, EmphasisWeight::medium);
             EXPECT_TRUE(t.calm);
             EXPECT_TRUE(t.noGlow);
             EXPECT_EQ(t.folderSaturation, 0.8);
         }},
        {"plain fallbacks", "teenage", drop({"emphasisWeight", "calm", "noGlow", "folderSaturation"}),
         [](const ThemeSpec& t) {
             EXPECT_EQ(t.emphasisWeight, EmphasisWeight::semibold);
             EXPECT_FALSE(t.calm);
             EXPECT_FALSE(t.noGlow);
             EXPECT_EQ(t.folderSaturation, 1);
         }},
        {"wrong types fall back", "custom",
         [](QJsonObject& o) { o["flat"] = "yes"; o["tracking"] = "2"; o["isBuiltIn"] = 1; },
         [](const ThemeSpec& t) {
             // Values of another JSON type are not converted: "yes" and 1 do not count as true,
             // and "2" does not count as the number 2.
             EXPECT_FALSE(t.flat);
             EXPECT_EQ(t.tracking, 0);
             EXPECT_FALSE(t.isBuiltIn);
         }},
    };
    for (const auto& test : reads) {
        QJsonObject object = themeObject(test.id);
        test.change(object);
        SCOPED_TRACE(test.what);
        test.check(ThemeSpec::fromJson(object));
    }

    // A null description means that only the key and the message are checked. The numeric accent
    // would fit a colour as an integer but is refused, because colours are read from text. For a
    // role inside a palette the reported key is the role's own name, without dark or light.
    const struct {
        const char* what;
        std::function<void(QJsonObject&)> change;
        const char* key;
        const char* description;
    } failures[] = {
        {"five-digit danger", set("danger", "#12345"), "danger", "bad colour"},
        {"numeric accent", set("accent", 0x123456), "accent", nullptr},
        {"no warning", drop({"warning"}), "warning", nullptr},
        {"no id", drop({"id"}), "id", nullptr},
        {"numeric name", set("name", 3), "name", nullptr},
        {"no font family", drop({"fontFamily"}), "fontFamily", nullptr},
        {"bad required role", setPalette("light", "stroke", "#GGGGGG"), "stroke", "bad colour"},
        {"missing required role", [](QJsonObject& o) {
             QJsonObject dark = o["dark"].toObject();
             dark.remove("text");
             o["dark"] = dark;
         }, "text", nullptr},
        {"palette not an object", set("light", "#FFFFFF"), "light", nullptr},
    };
    for (const auto& test : failures) {
        QJsonObject object = themeObject("custom");
        test.change(object);
        SCOPED_TRACE(test.what);
        try {
            ThemeSpec::fromJson(object);
            // Reached when nothing was thrown; without it, a fault that is silently accepted would
            // pass the test.
            ADD_FAILURE() << "the theme was read";
        } catch (const ThemeDecodeError& error) {
            EXPECT_EQ(error.key(), test.key);
            if (test.description) {
                EXPECT_EQ(error.description(), test.description);
            }
            EXPECT_TRUE(error.message().contains(test.key));
        }
    }
}

TEST(ThemeSpecJsonTest, EveryBuiltInReadsBackEqualAndNoLegacyKeyIsWritten)
{
    for (const ThemeSpec& theme : ThemeSpec::builtIns()) {
        const QJsonObject json = theme.toJson();
        // The old keys are still understood on reading, so writing them as well would leave two
        // sources for one setting.
        EXPECT_FALSE(json.contains("lightText"));
        EXPECT_FALSE(json.contains("bauhaus"));
        // Through text, as the store writes and reads it.
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        EXPECT_EQ(ThemeSpec::fromJson(reread), theme) << theme.id.toStdString();
    }

    // These values differ from graphite's defaults, so a field dropped in either direction shows
    // up. The black statusText is 0 and must come back as set, not as unset; the lift of 0.2 lies
    // inside the permitted range and is not altered on reading.
    ThemeSpec custom = ThemeSpec::graphite().duplicate();
    custom.dark.pathText = 0x112233;
    custom.light.statusText = 0x000000;
    custom.textWeight = TextWeight::ultraLight;
    custom.glass = true;
    custom.glassLift = 0.2;
    EXPECT_EQ(ThemeSpec::fromJson(custom.toJson()), custom);
}

TEST(ThemeSpecTest, DuplicatingGivesANewIdAndACopyName)
{
    const ThemeSpec& graphite = ThemeSpec::graphite();
    const ThemeSpec copy = graphite.duplicate();
    EXPECT_EQ(copy.name, "Graphite copy");
    EXPECT_FALSE(copy.isBuiltIn);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(copy.id).hasMatch()) << copy.id.toStdString();
    EXPECT_NE(copy.id, graphite.duplicate().id);

    // Once the id, name and built-in flag are put back the copy equals the original, so
    // duplicate() changes nothing else that equality covers.
    ThemeSpec restored = copy;
    restored.id = graphite.id;
    restored.name = graphite.name;
    restored.isBuiltIn = true;
    EXPECT_EQ(restored, graphite);
}

TEST(ThemeSpecTest, EqualityTellsAnUnsetOptionalRoleFromASetOne)
{
    ThemePalette unset = ThemeSpec::graphite().light;
    ThemePalette set = unset;
    // Black is 0, so the comparison must look at whether the role is set and not just at its
    // number.
    set.shelf = 0;
    EXPECT_NE(unset, set);
    EXPECT_EQ(set, set);

    ThemeSpec renamed = ThemeSpec::graphite();
    // 0.740 and graphite's 0.74 are the same double, so assigning it changes nothing; the tracking
    // of 0.01 does.
    renamed.glassOpacity = 0.740;
    EXPECT_EQ(renamed, ThemeSpec::graphite());
    renamed.tracking = 0.01;
    EXPECT_NE(renamed, ThemeSpec::graphite());
}

TEST(TextWeightTest, LabelsCapitaliseTheValue)
{
    EXPECT_EQ(TextWeight(TextWeight::regular).label(), "Regular");
    EXPECT_EQ(TextWeight(TextWeight::ultraLight).label(), "UltraLight");
    EXPECT_EQ(TextWeight(TextWeight::thin).label(), "Thin");
    // Passing each weight through its raw value and back catches a case that is missing from
    // either direction of the mapping.
    for (const TextWeight::Value weight : TextWeight::allCases)
        EXPECT_EQ(TextWeight::fromRawValue(TextWeight(weight).rawValue()), weight);
}
