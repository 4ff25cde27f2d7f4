#include "remote/peers/PeerAliases.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(PeerAliasesTest, ATypedAliasIsClosedUpCutToFortyCharactersOrRemoved)
{
    const QString family = QStringLiteral("👨‍👩‍👧‍👦"); // seven code points, one character
    const QString fifty = QString("abcdefghij").repeated(5);
    struct Case {
        const char* what;
        QString typed;
        std::optional<QString> stored; // none: the key has no alias afterwards
    };
    const Case cases[] = {
        {"white space closed up", "  Studio\t  Mac \n", "Studio Mac"},
        {"only spaces", "    ", std::nullopt},
        {"empty", "", std::nullopt},
        {"the advertised name", "Kitchen iMac", std::nullopt},
        {"the advertised name once closed up", " Kitchen\tiMac ", std::nullopt},
        {"the advertised name in other case", "kitchen imac", "kitchen imac"},
        {"fifty characters", fifty, fifty.first(40)},
        {"a space as the 40th character", QString(39, u'a') + " bcd", QString(39, u'a') + ' '},
        {"emoji count as one character each", family.repeated(41), family.repeated(40)},
        {"an emoji as the 40th character", QString(39, u'x') + family + "yz", QString(39, u'x') + family},
        {"forty characters", QString(40, u'q'), QString(40, u'q')},
    };
    const QString key = QStringLiteral("Kitchen iMac");
    for (const Case& c : cases) {
        const PeerAliases before{{key, "Old Name"}, {"Other", "Kept"}};
        const PeerAliases after = settingAlias(c.typed, key, before);
        EXPECT_EQ(after.value("Other"), "Kept") << c.what;
        if (c.stored)
            EXPECT_EQ(after.value(key), *c.stored) << c.what;
        else
            EXPECT_FALSE(after.contains(key)) << c.what;
        EXPECT_EQ(after.size(), c.stored ? 2 : 1) << c.what;
    }
    EXPECT_EQ(settingAlias("Den", "New", {}), (PeerAliases{{"New", "Den"}}));
    EXPECT_TRUE(settingAlias("", "New", {}).isEmpty()) << "removing an absent alias";
}

} // namespace
} // namespace tarnwick
