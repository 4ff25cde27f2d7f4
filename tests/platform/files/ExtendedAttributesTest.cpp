/*
 * Checks reading, writing, listing and removing extended attributes on real files. Most tests work
 * from two sides: they act through the functions under test with the callers' names and look at
 * the disk with raw, or plant a value with setRaw and read it back through those functions. That
 * shows both the name mapping and the bytes stored. Failure and absence are kept apart throughout,
 * and the last test repeats the main operations on an open descriptor instead of a path.
 */
#include "platform/files/ExtendedAttributes.h"

#include "support/UserXattrTest.h"

#include <QFile>

#include <sys/xattr.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using ExtendedAttributesTest = UserXattrTest;

// One attribute under both of its names. The tests hand the first to the functions under test and
// the second to raw and setRaw.
struct NameCase {
    QString name;       // as callers name it
    const char* linuxName;  // where it lives
};

// The two com.apple.metadata names have fixed counterparts under user.xdg, while the other names
// just gain the prefix user., so com.example.progress is stored as user.com.example.progress.
const NameCase kNameCases[] = {
    {QStringLiteral("com.apple.metadata:_kMDItemUserTags"), "user.xdg.tags"},
    {QStringLiteral("com.apple.metadata:kMDItemFinderComment"), "user.xdg.comment"},
    {QStringLiteral("com.example.progress"), "user.com.example.progress"},
    {QStringLiteral("xdg.origin.url"), "user.xdg.origin.url"},
};

TEST_F(ExtendedAttributesTest, NamesMapToTheUserNamespaceBothWays)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    QSet<QString> expected;
    for (const auto& [name, linuxName] : kNameCases) {
        // Each value contains its own Linux name, so two attributes stored under each other's
        // names would show up.
        const QByteArray value = "value of " + QByteArray(linuxName);
        ASSERT_TRUE(writeXattr(value, name, file)) << name.toStdString();
        EXPECT_EQ(raw(file, linuxName), value) << name.toStdString();
        expected.insert(name);
    }
    // The listing has to translate back to the callers' names; a set is compared because the order
    // of attributes carries no meaning.
    EXPECT_EQ(extendedAttributeNames(file), expected);

    // Values another program stored under the Linux names read back under ours.
    const QString other = temp.file(QStringLiteral("b.txt"));
    for (const auto& [name, linuxName] : kNameCases)
        setRaw(other, linuxName, "x");
    EXPECT_EQ(extendedAttributeNames(other), expected);
    for (const auto& [name, linuxName] : kNameCases)
        EXPECT_EQ(readXattrValue(other, name), QByteArray("x")) << name.toStdString();
}

TEST_F(ExtendedAttributesTest, ListingLeavesOutOtherNamespacesAndReplacesBadUtf8)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    // The bytes c3 a9 are é in UTF-8, so this name must be listed as café without its prefix.
    setRaw(file, "user.caf\xc3\xa9", "1");
    // The byte ff cannot occur in UTF-8. The name is still listed, with U+FFFD in its place.
    setRaw(file, "user.bad\xff", "1");
    // Only a privileged process may set a trusted attribute; as root here it can.
    if (::setxattr(QFile::encodeName(file).constData(), "trusted.hidden", "1", 1, 0) != 0)
        ADD_FAILURE() << "could not set a trusted attribute (tests run as root)";

    // The whole set is compared, so trusted.hidden must not turn up in any form.
    EXPECT_EQ(extendedAttributeNames(file),
              (QSet<QString>{QStringLiteral("café"), QStringLiteral("bad\uFFFD")}));
}

TEST_F(ExtendedAttributesTest, ListingTellsNoNamesFromFailure)
{
    // An item without attributes gives an empty set, while an item that cannot be listed gives
    // nullopt. Callers can tell the two apart only if this holds for files and folders alike.
    EXPECT_EQ(extendedAttributeNames(temp.file(QStringLiteral("plain.txt"))), QSet<QString>());
    EXPECT_EQ(extendedAttributeNames(temp.folder(QStringLiteral("folder"))), QSet<QString>());
    EXPECT_EQ(extendedAttributeNames(temp / QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(extendedAttributeNames(QString()), std::nullopt);
}

TEST_F(ExtendedAttributesTest, ListingOfManyLongNamesIsComplete)
{
    // Well past what fits in one small listing buffer.
    const QString file = temp.file(QStringLiteral("a.txt"));
    // The kernel lists names one after another, each ended by a zero byte. Ten names take 48 bytes
    // and thirty take 49, together 1950 bytes.
    QSet<QString> expected;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("com.example.a-rather-long-attribute-name-%1").arg(i);
        ASSERT_TRUE(writeXattr("v", name, file));
        expected.insert(name);
    }
    EXPECT_EQ(extendedAttributeNames(file), expected);
}

TEST_F(ExtendedAttributesTest, SymbolicLinksAreFollowed)
{
    const QString target = temp.file(QStringLiteral("target.txt"));
    const QString link = temp / QStringLiteral("link");
    ASSERT_TRUE(QFile::link(target, link));

    ASSERT_TRUE(writeXattr("through the link", QStringLiteral("com.example.note"), link));
    // Reading the target directly proves that the value landed there and not on the link.
    EXPECT_EQ(raw(target, "user.com.example.note"), QByteArray("through the link"));
    EXPECT_EQ(extendedAttributeNames(link), QSet<QString>{QStringLiteral("com.example.note")});
    EXPECT_EQ(readXattrValue(link, QStringLiteral("com.example.note")), "through the link");
    EXPECT_TRUE(removeXattr(QStringLiteral("com.example.note"), link));
    EXPECT_EQ(raw(target, "user.com.example.note"), std::nullopt);

    // Following this link ends at a file that does not exist, so listing fails instead of giving
    // an empty set.
    const QString dangling = temp / QStringLiteral("dangling");
    ASSERT_TRUE(QFile::link(temp / QStringLiteral("gone"), dangling));
    EXPECT_EQ(extendedAttributeNames(dangling), std::nullopt);
}

TEST_F(ExtendedAttributesTest, BufferReaderFillsTheFrontAndKeepsTheLength)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    const QString name = QStringLiteral("com.example.value");
    setRaw(file, "user.com.example.value", "abc");

    QByteArray buffer(8, '.');
    // QByteArray copies share their bytes until one is changed. This copy shows whether the read
    // detaches the buffer before filling it.
    const QByteArray otherHolder = buffer;
    // The size 5 is only the room offered. The result is the value's length, 3, and the five bytes
    // after abc keep their dots.
    EXPECT_EQ(readXattr(buffer, file, name, 5), 3);
    EXPECT_EQ(buffer, QByteArray("abc....."));
    EXPECT_EQ(otherHolder, QByteArray("........")) << "a shared buffer must not be written through";

    QByteArray small(2, '.');
    EXPECT_LT(readXattr(small, file, name, 2), 0) << "value larger than the size";
    // The getxattr system call answers a size of 0 with the value's length, here 3, so passing
    // that result on would look like a successful read.
    EXPECT_LT(readXattr(small, file, name, 0), 0) << "value larger than an empty read";
    // The three bytes of abc would fit the size given but not the two-byte buffer, so the call has
    // to compare the size with the buffer.
    EXPECT_LT(readXattr(small, file, name, 3), 0) << "size larger than the buffer";
    // None of the refused reads may leave a partial value behind.
    EXPECT_EQ(small, QByteArray(".."));
    EXPECT_LT(readXattr(buffer, file, QStringLiteral("com.example.absent"), 8), 0);
    EXPECT_LT(readXattr(buffer, temp / QStringLiteral("missing"), name, 8), 0);
}

TEST_F(ExtendedAttributesTest, WholeValueReadsAndEmptyValues)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    const QString name = QStringLiteral("com.example.value");
    // The length is given because the first byte is zero, where a plain C string would end: three
    // bytes and the twelve of the text make 15.
    const QByteArray binary("\x00\x01\xff zero inside", 15);
    ASSERT_TRUE(writeXattr(binary, name, file));
    EXPECT_EQ(readXattrValue(file, name), binary);
    EXPECT_EQ(readXattrText(file, name), std::nullopt) << "not valid UTF-8";

    // An empty value exists on disk and is listed, yet readXattrValue reports it as nullopt. Use
    // the listing to learn whether an attribute is set at all.
    ASSERT_TRUE(writeXattr(QByteArray(), name, file));
    EXPECT_EQ(raw(file, "user.com.example.value"), QByteArray()) << "an empty value is still set";
    EXPECT_EQ(readXattrValue(file, name), std::nullopt) << "an empty value counts as none";
    EXPECT_TRUE(extendedAttributeNames(file)->contains(name));

    EXPECT_EQ(readXattrValue(file, QStringLiteral("com.example.absent")), std::nullopt);
    EXPECT_FALSE(writeXattr("x", name, temp / QStringLiteral("missing")));
}

TEST_F(ExtendedAttributesTest, TextIsKeptExactlyAsStored)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    const QString name = QStringLiteral("com.example.text");
    // Starts with a byte order mark, which QString::fromUtf8 drops, and has spaces and a line
    // break at the ends, so any trimming or plain decoding would change it.
    const QString text = QStringLiteral("\uFEFF  Grüße\nна полях  \n");
    ASSERT_TRUE(writeXattr(text.toUtf8(), name, file));
    EXPECT_EQ(readXattrText(file, name), text);

    // The byte c3 opens a two-byte character whose second byte never comes. The whole text is
    // refused rather than returned up to the break.
    setRaw(file, "user.com.example.text", "cut short \xc3");
    EXPECT_EQ(readXattrText(file, name), std::nullopt);
}

TEST_F(ExtendedAttributesTest, RemovingCountsAnAbsentValueAsDone)
{
    const QString file = temp.file(QStringLiteral("a.txt"));
    const QString name = QStringLiteral("com.apple.metadata:kMDItemFinderComment");
    setRaw(file, "user.xdg.comment", "note");

    EXPECT_TRUE(removeXattr(name, file));
    EXPECT_EQ(raw(file, "user.xdg.comment"), std::nullopt);
    // The second removal finds nothing and still succeeds, whereas a missing file below is a
    // failure.
    EXPECT_TRUE(removeXattr(name, file));
    EXPECT_FALSE(removeXattr(name, temp / QStringLiteral("missing")));
}

} // namespace

namespace {

TEST_F(ExtendedAttributesTest, TheDescriptorFormsActOnTheFileThatWasOpenedWhateverIsAtItsPathLater)
{
    const QString file = temp.file(QStringLiteral("part"));
    QFile opened(file);
    ASSERT_TRUE(opened.open(QIODevice::ReadWrite));
    // The path now leads to another file.
    ASSERT_TRUE(QFile::rename(file, temp / QStringLiteral("moved")));
    // A second file takes over the old path, so descriptor and path now lead to different files
    // and a call that went by the path would change this one.
    const QString other = temp.file(QStringLiteral("part"));
    const int descriptor = int(opened.handle());

    // The path passed along is the old one on purpose: the value must reach the moved file through
    // the descriptor.
    ASSERT_TRUE(writeXattr(descriptor, "40", QStringLiteral("io.example.prefix"), QFile::encodeName(file)));
    EXPECT_EQ(raw(temp / QStringLiteral("moved"), "user.io.example.prefix"), "40");
    EXPECT_FALSE(raw(other, "user.io.example.prefix"));
    EXPECT_EQ(readXattrValue(descriptor, QStringLiteral("io.example.prefix")), "40");
    EXPECT_FALSE(readXattrValue(descriptor, QStringLiteral("io.example.absent")));

    // Long values are read whole too.
    const QByteArray longValue(3000, 'v');
    ASSERT_TRUE(writeXattr(descriptor, longValue, QStringLiteral("io.example.long"), QFile::encodeName(file)));
    EXPECT_EQ(readXattrValue(descriptor, QStringLiteral("io.example.long")), longValue);

    EXPECT_TRUE(removeXattr(descriptor, QStringLiteral("io.example.prefix"), QFile::encodeName(file)));
    EXPECT_FALSE(raw(temp / QStringLiteral("moved"), "user.io.example.prefix"));
    EXPECT_TRUE(removeXattr(descriptor, QStringLiteral("io.example.prefix"), QFile::encodeName(file)))
        << "an absent attribute counts as removed";
}

} // namespace
