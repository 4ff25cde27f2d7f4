/*
 * Checks how the call settings are read from a store of keys and values: the defaults when nothing
 * is stored, stored flags and a stored folder, and values of the wrong type. Each test starts from
 * its own temporary home and settings file.
 */
#include "capture/calls/CallSettings.h"
#include "support/TempHome.h"

#include "platform/store/Defaults.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

class CallSettingsTest : public TempHomeTest {
protected:
    Defaults defaults{temp / u"settings.json"_s};
};

TEST_F(CallSettingsTest, BothSourcesAreOnAndCallsGoToCallNotesInDocuments)
{
    EXPECT_TRUE(CallSettings::recordsMic(defaults));
    EXPECT_TRUE(CallSettings::recordsSystem(defaults));
    EXPECT_EQ(CallSettings::folder(defaults),
              QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  + u"/Call Notes"_s));
    // Shows that the Documents folder was looked up inside the temporary home. The check above
    // would pass for the real home too, since both of its sides ask the same system lookup.
    EXPECT_TRUE(CallSettings::folder(defaults).toLocalFile().startsWith(home.path()));
}

TEST_F(CallSettingsTest, StoredValuesAreRead)
{
    const struct {
        QVariant mic;
        QVariant system;
        bool recordsMic;
        bool recordsSystem;
    } cases[] = {
        {false, true, false, true},
        {true, false, true, false},
        // Values that are no flag read as the default.
        {u"no"_s, 2, true, true},
    };
    // Each round overwrites the same two keys. In the last one a stored false would be expected to
    // turn a source off, but the text "no" and the number 2 leave both on.
    for (const auto& each : cases) {
        defaults.set(u"callMic"_s, each.mic);
        defaults.set(u"callSystem"_s, each.system);
        EXPECT_EQ(CallSettings::recordsMic(defaults), each.recordsMic) << qPrintable(each.mic.toString());
        EXPECT_EQ(CallSettings::recordsSystem(defaults), each.recordsSystem) << qPrintable(each.system.toString());
    }
    defaults.set(u"callFolder"_s, temp / u"Meetings"_s);
    EXPECT_EQ(CallSettings::folder(defaults), QUrl::fromLocalFile(temp / u"Meetings"_s));
    defaults.set(u"callFolder"_s, QString());
    EXPECT_EQ(CallSettings::folder(defaults).fileName(), u"Call Notes"_s);
}

} // namespace
} // namespace tarnwick::test
