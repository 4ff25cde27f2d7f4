/*
 * Checks which fault is found in a name meant for a new entry, whether it comes as stored bytes or
 * as text. A table sends each name through both forms of nameFault, and a second test tries the
 * length limit with characters that take more than one byte.
 */
#include "platform/files/NewName.h"

#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

struct NameCase {
    QByteArray stored;
    NameFault fault;
};

TEST(NewNameTest, EachFaultIsFoundInTheStoredBytes)
{
    // The names holding a NUL state their length, since a QByteArray made from a plain literal
    // ends at the first NUL.
    const NameCase cases[] = {
        {"photo.jpg", NameFault::none},
        {".hidden", NameFault::none},
        {"...", NameFault::none},
        {"caf\xe9.txt", NameFault::none},
        {"", NameFault::empty},
        {QByteArray("a\0b.txt", 7), NameFault::nul},
        {QByteArray("\0", 1), NameFault::nul},
        {"a/b", NameFault::slash},
        {"/", NameFault::slash},
        {".", NameFault::dots},
        {"..", NameFault::dots},
        {QByteArray(255, 'x'), NameFault::none},
        {QByteArray(256, 'x'), NameFault::tooLong},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(nameFault(QByteArrayView(c.stored)), c.fault) << c.stored.toPercentEncoding().toStdString();
        EXPECT_EQ(nameFault(pathText(c.stored)), c.fault) << c.stored.toPercentEncoding().toStdString();
    }
}

TEST(NewNameTest, TheLimitCountsBytesNotCharacters)
{
    // 128 characters of two bytes each: short as text, too long as stored.
    const QString name(128, QChar(u'é'));
    EXPECT_EQ(nameFault(name), NameFault::tooLong);
    // 127 characters make 254 bytes, just within the 255 that pass.
    EXPECT_TRUE(isUsableName(QString(127, QChar(u'é'))));
    // A NUL typed as text is refused like one in the bytes.
    EXPECT_FALSE(isUsableName(QStringLiteral("hello") + QChar(u'\0')));
}

} // namespace
