#include "platform/media/DeviceInputs.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace tarnwick {
namespace {

// Whether a library whose file name holds `stem` is mapped into the process.
bool libraryMapped(const std::string& stem)
{
    struct Look {
        const std::string* stem;
        bool found;
    } look{&stem, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* wanted = static_cast<Look*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, wanted->stem->c_str()))
                wanted->found = true;
            return 0;
        },
        &look);
    return look.found;
}

// Taken before main, so before any case of the program could load it.
const bool deviceLibraryAtStart = libraryMapped("libavdevice.so");

TEST(DeviceInputsTest, TheDeviceLibraryIsNotLoadedUntilAsked)
{
    EXPECT_FALSE(deviceLibraryAtStart);
}

TEST(DeviceInputsTest, AskingLoadsTheLibraryAndRegistersTheScreenInputOnce)
{
    EXPECT_EQ(registerDeviceInputs(), std::nullopt);
    EXPECT_TRUE(libraryMapped("libavdevice.so"));
    EXPECT_NE(av_find_input_format("x11grab"), nullptr);
    // A second ask answers the same without registering again.
    EXPECT_EQ(registerDeviceInputs(), std::nullopt);
}

} // namespace
} // namespace tarnwick
