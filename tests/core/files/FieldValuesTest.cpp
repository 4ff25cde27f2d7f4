/*
 * Checks the text values a file carries for its fields, all kept in one extended attribute as a
 * property list dictionary. Some tests set values and inspect the raw attribute; others plant raw
 * bytes, as another program might, and read them back. Changing one value rewrites the whole
 * dictionary, so what happens to the other entries is checked as well. The last test covers the
 * property list attribute functions on their own.
 */
#include "core/files/FieldValues.h"

#include "platform/files/NativePath.h"
#include "platform/files/PlistAttributes.h"
#include "platform/formats/PropertyList.h"
#include "support/PlistFixtures.h"
#include "support/UserXattrTest.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The full name as Linux stores it. Ordinary programs may use the "user." namespace, and setfattr
// and the raw helpers need that prefix written out.
constexpr const char* kLinuxName = "user.com.moorcrest.fields";

class FieldValuesTest : public test::UserXattrTest {
protected:
    // Sets the attribute with the desktop's own tool, as another program would.
    void setWithSetfattr(const QString& path, const QByteArray& bytes)
    {
        QProcess process;
        // setfattr takes a value starting with "0x" as hex, which lets bytes such as NUL pass
        // through a command line argument.
        process.start("setfattr", {"-n", kLinuxName, "-v", "0x" + bytes.toHex(), path});
        ASSERT_TRUE(process.waitForFinished()) << "setfattr (attr) did not run";
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
};

TEST_F(FieldValuesTest, ValuesAreTrimmedStoredAsABinaryDictionaryAndRemovedWhenBlank)
{
    const QString path = temp.file("doc.txt", "x");
    const QUrl file = fileURL(path);
    EXPECT_TRUE(setFieldValue("  Acme Ltd\n", "client", file));
    EXPECT_TRUE(setFieldValue("open", "state", file));
    const std::optional<QByteArray> stored = raw(path, kLinuxName);
    ASSERT_TRUE(stored);
    // These eight bytes open a binary property list, as opposed to the XML form.
    EXPECT_TRUE(stored->startsWith("bplist00"));
    EXPECT_EQ(PropertyList::read(*stored),
              QVariant(QVariantMap{{"client", "Acme Ltd"}, {"state", "open"}}));
    EXPECT_EQ(fieldValue("client", file), "Acme Ltd");

    // A value that is blank once trimmed removes its own key and leaves the others in place.
    EXPECT_TRUE(setFieldValue(" \t\n", "client", file));
    EXPECT_EQ(fieldValue("client", file), std::nullopt);
    EXPECT_EQ(fieldValue("state", file), "open");
    EXPECT_TRUE(setFieldValue("", "state", file));
    // Removing the last value removes the attribute itself; no empty dictionary stays behind.
    EXPECT_EQ(raw(path, kLinuxName), std::nullopt);
    // Nothing left to remove still succeeds; a missing file does not.
    EXPECT_TRUE(setFieldValue("", "state", file));
    EXPECT_FALSE(setFieldValue("x", "state", fileURL(temp / "gone.txt")));
    EXPECT_FALSE(setFieldValue("", "state", fileURL(temp / "gone.txt")));
}

TEST_F(FieldValuesTest, ValuesWrittenByOtherProgramsReadAndLoseTheirNonTextEntries)
{
    const QString path = temp.file("photo.jpg", "x");
    const QUrl file = fileURL(path);
    const QByteArray xml = test::xmlPlist({{"client", "<string>Nordlicht</string>"},
                                           {"count", "<integer>4</integer>"}});
    // The same dictionary in binary and in XML form has to read alike, and the integer entry is
    // left out in both.
    for (const QByteArray& bytes : {test::binaryPlist(temp, xml), xml}) {
        setWithSetfattr(path, bytes);
        EXPECT_EQ(fieldValues(path), (QHash<QString, QString>{{"client", "Nordlicht"}}));
        EXPECT_EQ(fieldValue("count", file), std::nullopt);
    }
    EXPECT_TRUE(setFieldValue("approved", "state", file));
    // "count" is gone from the stored dictionary too: a write keeps just the text entries it could
    // read.
    EXPECT_EQ(PropertyList::read(*raw(path, kLinuxName)),
              QVariant(QVariantMap{{"client", "Nordlicht"}, {"state", "approved"}}));
}

TEST_F(FieldValuesTest, AnAttributeThatIsNoDictionaryReadsEmptyAndIsReplaced)
{
    const QString path = temp.file("a.txt", "x");
    // The first value is no property list at all; the second is a valid one whose root is an
    // array. Both read as having no values.
    for (const QByteArray& bytes : {QByteArray("garbage"), test::binaryPlist(temp, "<plist><array><string>a</string></array></plist>")}) {
        setRaw(path, kLinuxName, bytes);
        EXPECT_TRUE(fieldValues(path).isEmpty());
    }
    // The attribute still holds the array here, and the write puts a fresh dictionary in its
    // place.
    EXPECT_TRUE(setFieldValue("v", "k", fileURL(path)));
    EXPECT_EQ(fieldValues(path), (QHash<QString, QString>{{"k", "v"}}));
}

TEST_F(FieldValuesTest, PropertyListAttributesRoundTripAndRefuseWhatNoPlistCarries)
{
    const QString path = temp.file("a.txt", "x");
    EXPECT_TRUE(writePlistXattr(QStringList{"Red", "Work"}, "org.example.list", path));
    const std::optional<QByteArray> stored = raw(path, "user.org.example.list");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith("bplist00"));
    // The name is given without "user.", and the list returns as a QVariantList because a property
    // list array does not record that it held only strings.
    EXPECT_EQ(readPlistXattr(path, "org.example.list"), QVariant(QVariantList{"Red", "Work"}));
    EXPECT_FALSE(writePlistXattr(QVariant::fromValue(QUrl("file:///x")), "org.example.bad", path));
    // A value that cannot be encoded must fail before anything is stored.
    EXPECT_EQ(raw(path, "user.org.example.bad"), std::nullopt);
    EXPECT_FALSE(writePlistXattr(QStringList{"x"}, "org.example.list", temp / "gone"));
}

} // namespace
} // namespace tarnwick
