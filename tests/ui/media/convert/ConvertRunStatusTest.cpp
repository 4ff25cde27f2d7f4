#include "ui/media/convert/ConvertRunStatus.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include "ui/media/convert/ConvertOptionsFixture.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::spinUntil;

class ConvertRunStatusTest : public test::ConvertOptionsTest {};

TEST_F(ConvertRunStatusTest, ARealRunIsSummedUpInItsCreatedAndFailedFiles)
{
    const QUrl good = picture(u"good.png"_s);
    // This file and the next are named like pictures but can't be decoded. Each fails by itself,
    // and the good picture is still converted.
    const QUrl bad = file(u"bad.png"_s, "not a picture");
    const QUrl worse = file(u"worse.png"_s, "nor this");
    const auto model = prepared({good, bad, worse});
    model->pickImageFormat(ImageFormat::jpeg);
    ConvertRunStatus status(model->job());
    EXPECT_FALSE(status.showsCreated());
    EXPECT_FALSE(status.showsFailed());

    model->convert();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }, std::chrono::seconds(30)));
    ASSERT_EQ(model->job().outputs().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(temp / u"in/good.jpg"_s));
    EXPECT_TRUE(status.showsCreated());
    EXPECT_EQ(status.created().text(), u"1 file created"_s);
    EXPECT_EQ(status.created().ink(), Theme::accentInk().resolve());
    EXPECT_TRUE(status.showsFailed());
    EXPECT_EQ(status.failed().text(), u"2 failed"_s);
    EXPECT_EQ(status.failed().ink(), Theme::danger());
}

TEST_F(ConvertRunStatusTest, TwoGoodPicturesSayFilesAndNoFailure)
{
    const auto model = prepared({picture(u"one.png"_s), picture(u"two.png"_s)});
    model->pickImageFormat(ImageFormat::jpeg);
    ConvertRunStatus status(model->job());
    // Two outputs turn the text to the plural, and with no failures the failed part stays away.
    model->convert();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }, std::chrono::seconds(30)));
    EXPECT_EQ(status.created().text(), u"2 files created"_s);
    EXPECT_FALSE(status.showsFailed());
}

} // namespace
} // namespace tarnwick
