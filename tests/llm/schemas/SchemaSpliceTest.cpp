/*
 * Checks that SchemaSplice puts a JSON schema into a request body byte for byte at a given member
 * path, so the schema's property order survives. Qt sorts the keys of the body around it, which is
 * why the expected texts are alphabetical outside the schema. A body given as a QJsonObject yields
 * bytes directly; one given as bytes yields nullopt when it can't be used.
 */
#include "llm/schemas/SchemaSplice.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// Property order matters to a reader of the schema and is what a QJsonObject
// would lose.
const QByteArray kSchema = R"({"type":"object","properties":{"zeta":{"type":"string"},"alpha":{"type":"integer"}}})";

TEST(SchemaSpliceTest, TheSchemaGoesInAsWrittenAtTheMemberGiven)
{
    const QJsonObject body{{"model", "m"}, {"format", QJsonObject{}}, {"stream", false}};
    EXPECT_EQ(SchemaSplice::spliced(body, {"format"}, kSchema),
              R"({"format":)" + kSchema + R"(,"model":"m","stream":false})");

    // The last step of the path, schema, is not in the body yet: it is added beside name, which
    // stays.
    const QJsonObject nested{{"response_format", QJsonObject{{"type", "json_schema"},
                                                             {"json_schema", QJsonObject{{"name", "plan"}}}}}};
    EXPECT_EQ(SchemaSplice::spliced(nested, {"response_format", "json_schema", "schema"}, kSchema),
              R"({"response_format":{"json_schema":{"name":"plan","schema":)" + kSchema + R"(},"type":"json_schema"}})");
}

TEST(SchemaSpliceTest, OnlyTheMemberItSetBecomesTheSchema)
{
    // A model name, a command or a key that equals the marker is data, not a place for the schema.
    const QString marker = QString::fromLatin1(SchemaSplice::kMarker);
    // The marker stands here four times as plain data, so replacing its text throughout the body
    // would put the schema in the wrong places.
    const QJsonObject body{{"model", marker},
                           {"format", QJsonObject{}},
                           {"messages", QJsonArray{QJsonObject{{"content", marker}}}},
                           {"zz", QJsonObject{{marker, marker}}}};
    const QByteArray spliced = SchemaSplice::spliced(body, {"format"}, kSchema);
    EXPECT_EQ(spliced, R"({"format":)" + kSchema
                           + R"(,"messages":[{"content":"__VELLORAN_SCHEMA__"}],"model":"__VELLORAN_SCHEMA__",)"
                           + R"("zz":{"__VELLORAN_SCHEMA__":"__VELLORAN_SCHEMA__"}})");
}

TEST(SchemaSpliceTest, ABodyThatIsNoJsonObjectIsLeftToTheCaller)
{
    EXPECT_EQ(SchemaSplice::spliced(QByteArray("not json"), {"format"}, kSchema), std::nullopt);
    // An array is valid JSON but has no members to follow, so it is refused like broken text.
    EXPECT_EQ(SchemaSplice::spliced(QByteArray("[1]"), {"format"}, kSchema), std::nullopt);
    EXPECT_EQ(SchemaSplice::spliced(QByteArray(R"({"format":{}})"), {"format"}, kSchema), R"({"format":)" + kSchema + "}");
}

} // namespace
