/*
 * Checks how the split sensitivity and the split mode are read from a store of defaults, by
 * writing a value and reading it back through the same store.
 */
#include "media/shots/SplitSettings.h"

#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::ShotDetect {
namespace {

class SplitSettingsTest : public test::TempFolderTest {
protected:
    Defaults store{temp / u"defaults.json"_s};
};

TEST_F(SplitSettingsTest, TheSensitivityIsTheStoredNumberElseOneHalf)
{
    // Only real numbers count: the text "0.9" and the value true fall back to 0.5. A number is not
    // clamped, so -3 comes back as it is.
    const struct {
        QVariant stored;
        double read;
    } cases[] = {
        {QVariant(), 0.5}, {0.8, 0.8}, {1, 1}, {qint64(0), 0}, {u"0.9"_s, 0.5}, {true, 0.5}, {-3.0, -3.0},
    };
    for (const auto& c : cases) {
        store.set(u"splitSensitivity"_s, c.stored);
        EXPECT_EQ(splitSensitivity(store), c.read) << c.stored.toString().toStdString();
    }
}

TEST_F(SplitSettingsTest, OnlyTheWordExactReEncodes)
{
    // With no mode stored yet, the answer is no.
    EXPECT_FALSE(splitsExactly(store));
    for (const auto& [stored, exact] : {std::pair{QVariant(u"exact"_s), true}, {QVariant(u"keepQuality"_s), false},
                                        {QVariant(u"Exact"_s), false}, {QVariant(1), false}}) {
        store.set(u"splitMode"_s, stored);
        EXPECT_EQ(splitsExactly(store), exact) << stored.toString().toStdString();
    }
}

} // namespace
} // namespace tarnwick::ShotDetect
