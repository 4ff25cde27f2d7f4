#include "agent/planner/PlanSchema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// The two texts as the plan format spells them, written out by hand.
const QString kPlain = QStringLiteral(
    R"({"type":"object","properties":{"steps":{"type":"array","items":{"type":"object","properties":{"tool":{"type":"string","enum":["create_folders","select","show","move","copy","rename","tag","untag","trash","open","organize","describe","auto_tag","preflight","brand_check","related","extract","upscale","convert","compress","archive","share","checksum","disk_image","compare","activate_font","storyboard","comment","set_field","download_video","split_video","best_parts","resize","deactivate_font","open_tool","ask","unsupported"]},)"
    R"("source":{"type":"string","enum":["selection","previous","match","none"]},)"
    R"("kinds":{"type":"array","items":{"type":"string","enum":["file","folder","image","video","audio","psd","design","pdf","document","table","slides","archive","font","model","code"]},)"
    R"("maxItems":15},)"
    R"("names":{"type":"array","items":{"type":"string"},)"
    R"("maxItems":20},)"
    R"("description":{"type":"string"},)"
    R"("contains":{"type":"string"},)"
    R"("modified":{"type":"string","enum":["any","today","week","month","year"]},)"
    R"("subfolders":{"type":"boolean"},)"
    R"("scope":{"type":"string","enum":["folder","index"]},)"
    R"("by":{"type":"string","enum":["extension","kind","year","month","date","resolution","orientation","file_size","document_type","content","none"]},)"
    R"("relation":{"type":"string","enum":["all","exports","sources","missing_exports","missing_sources","duplicates","none"]},)"
    R"("place":{"type":"string","enum":["current","other_pane","desktop","downloads","documents","home","last_destination"]},)"
    R"("inside":{"type":"string"},)"
    R"("folders":{"type":"array","items":{"type":"string"},)"
    R"("maxItems":20},)"
    R"("new_name":{"type":"string"},)"
    R"("tag":{"type":"string"},)"
    R"("against":{"type":"string"},)"
    R"("version":{"type":"string","enum":["any","latest","not_latest","oldest"]},)"
    R"("except_kinds":{"type":"array","items":{"type":"string","enum":["file","folder","image","video","audio","psd","design","pdf","document","table","slides","archive","font","model","code"]},)"
    R"("maxItems":15},)"
    R"("except_names":{"type":"array","items":{"type":"string"},)"
    R"("maxItems":20},)"
    R"("except_selected":{"type":"boolean"},)"
    R"("reply":{"type":"string"}},)"
    R"("required":["tool","source","kinds","names","description","contains","modified","subfolders","scope","by","relation","place","inside","folders","new_name","tag","against","version","except_kinds","except_names","except_selected","reply"]},)"
    R"("minItems":1,"maxItems":12}},)"
    R"("required":["steps"]})");

const QString kStrict = QStringLiteral(
    R"({"type":"object","properties":{"steps":{"type":"array","items":{"type":"object","properties":{"tool":{"type":"string","enum":["create_folders","select","show","move","copy","rename","tag","untag","trash","open","organize","describe","auto_tag","preflight","brand_check","related","extract","upscale","convert","compress","archive","share","checksum","disk_image","compare","activate_font","storyboard","comment","set_field","download_video","split_video","best_parts","resize","deactivate_font","open_tool","ask","unsupported"]},)"
    R"("source":{"type":"string","enum":["selection","previous","match","none"]},)"
    R"("kinds":{"type":"array","items":{"type":"string","enum":["file","folder","image","video","audio","psd","design","pdf","document","table","slides","archive","font","model","code"]}},)"
    R"("names":{"type":"array","items":{"type":"string"}},)"
    R"("description":{"type":"string"},)"
    R"("contains":{"type":"string"},)"
    R"("modified":{"type":"string","enum":["any","today","week","month","year"]},)"
    R"("subfolders":{"type":"boolean"},)"
    R"("scope":{"type":"string","enum":["folder","index"]},)"
    R"("by":{"type":"string","enum":["extension","kind","year","month","date","resolution","orientation","file_size","document_type","content","none"]},)"
    R"("relation":{"type":"string","enum":["all","exports","sources","missing_exports","missing_sources","duplicates","none"]},)"
    R"("place":{"type":"string","enum":["current","other_pane","desktop","downloads","documents","home","last_destination"]},)"
    R"("inside":{"type":"string"},)"
    R"("folders":{"type":"array","items":{"type":"string"}},)"
    R"("new_name":{"type":"string"},)"
    R"("tag":{"type":"string"},)"
    R"("against":{"type":"string"},)"
    R"("version":{"type":"string","enum":["any","latest","not_latest","oldest"]},)"
    R"("except_kinds":{"type":"array","items":{"type":"string","enum":["file","folder","image","video","audio","psd","design","pdf","document","table","slides","archive","font","model","code"]}},)"
    R"("except_names":{"type":"array","items":{"type":"string"}},)"
    R"("except_selected":{"type":"boolean"},)"
    R"("reply":{"type":"string"}},)"
    R"("required":["tool","source","kinds","names","description","contains","modified","subfolders","scope","by","relation","place","inside","folders","new_name","tag","against","version","except_kinds","except_names","except_selected","reply"],"additionalProperties":false}}},)"
    R"("required":["steps"],"additionalProperties":false})");

TEST(PlanSchemaTest, BothFormsAreExactlyTheWrittenText)
{
    EXPECT_EQ(planSchema(false), kPlain);
    EXPECT_EQ(planSchema(true), kStrict);
}

TEST(PlanSchemaTest, EachFormIsOneCompactJsonValue)
{
    for (const bool strict : {false, true}) {
        const QString schema = planSchema(strict);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(schema.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << strict;
        EXPECT_TRUE(document.isObject());
        EXPECT_FALSE(schema.contains(u' ') || schema.contains(u'\n')) << strict;
    }
}

TEST(PlanSchemaTest, TheFormsDifferOnlyInTheirBounds)
{
    const QString strict = planSchema(true);
    const QString plain = planSchema(false);
    EXPECT_FALSE(strict.contains(QStringLiteral("minItems")));
    EXPECT_FALSE(strict.contains(QStringLiteral("maxItems")));
    EXPECT_EQ(strict.count(QStringLiteral("additionalProperties")), 2);
    EXPECT_EQ(plain.count(QStringLiteral("maxItems")), 6);
    EXPECT_FALSE(plain.contains(QStringLiteral("additionalProperties")));

    const QJsonDocument document = QJsonDocument::fromJson(strict.toUtf8());
    const QJsonArray tools = document["properties"]["steps"]["items"]["properties"]["tool"]["enum"].toArray();
    EXPECT_EQ(tools.size(), 37);
    EXPECT_FALSE(tools.contains(QStringLiteral("copy_link")));
    EXPECT_EQ(tools.last(), QStringLiteral("unsupported"));
}

} // namespace
} // namespace tarnwick::Agent
