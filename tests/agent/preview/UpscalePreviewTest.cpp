/*
 * Exercises the preview of an upscale step: which pictures it accepts, the names its copies get,
 * the limits on size, and the problems and warnings it reports. The fixture points VELLORAN_MODELS
 * at a temporary folder and writes pictures with real dimensions, because the size checks read
 * them. Each preview goes through `upscaled`, which returns both the Preview and what is handed on
 * to the next step. The simulation in `run` lasts for a whole test, so planned files and folders
 * from one preview are still noted during the next.
 */
#include "agent/preview/UpscalePreview.h"
#include "support/MediaFixtures.h"
#include "support/PreviewSteps.h"
#include "support/ScopedEnvironment.h"
#include "ToolStageFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

class UpscalePreviewTest : public test::ToolStageTest {
protected:
    UpscalePreviewTest()
    {
        // Set before any preview runs. A file of this name is enough for photo mode to report no
        // problem; there is none for graphics mode, which the missing-network test relies on.
        environment.set("VELLORAN_MODELS", temp.folder(u"models"_s).toUtf8());
        temp.file(u"models/RealESRGANx4.onnx"_s);
    }
    QUrl picture(const QString& relative, int width, int height, const char* format = "png") const
    {
        return file(relative, test::solidPicture(width, height, Qt::gray, format));
    }
    // The spec is assigned after `stepOf` returns, so it replaces anything `fill` may have put
    // into `upscale`. Leaving it out gives ×4 in photo mode.
    Previewed upscaled(const QList<QUrl>& targets, std::optional<UpscaleSpec> spec = std::nullopt,
                       void (*fill)(Step&) = nullptr)
    {
        Step step = test::stepOf(Tool::upscale, Source::selection, fill);
        step.upscale = spec;
        return previewed(previewUpscale, step, targets);
    }

    test::ScopedEnvironment environment;
};

TEST_F(UpscalePreviewTest, WithoutASpecPhotosAreEnlargedFourTimesBesideThemselves)
{
    const QUrl photo = picture(u"home/Job/photo.JPEG"_s, 30, 20, "jpeg");
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    // A folder with a picture's extension: the name alone must not make it a target.
    const QUrl shots = folder(u"home/Job/Shots.png"_s);
    const auto [preview, handed] = upscaled({notes, photo, shots});
    EXPECT_EQ(preview.targets, QList<QUrl>{photo});
    EXPECT_EQ(preview.skipped, (QStringList{u"notes.txt"_s, u"Shots.png"_s}));
    // The copy's extension is normalised, so .JPEG becomes .jpg.
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/photo@4x.jpg"_s)});
    EXPECT_FALSE(handed.afterCheck);
    // The planned copy is noted in the simulation, where later steps of a plan can find it.
    EXPECT_TRUE(run.simulation.isFile(url(u"home/Job/photo@4x.jpg"_s)));
    EXPECT_EQ(preview.summary, u"Upscale 1 picture ×4 (Photo) (selected) — copies next to the originals, “name@4x”"_s);
    EXPECT_FALSE(preview.problem);
    EXPECT_FALSE(preview.warning);
}

// Names are made free against the disk only: " copy", then " copy 2".
TEST_F(UpscalePreviewTest, NamesTakenOnDiskGetTheCopyRule)
{
    const QUrl photo = picture(u"home/Job/photo.JPEG"_s, 30, 20, "jpeg");
    // Noted in the simulation but absent from the disk, so the first preview below may still
    // choose this name. Once the file really exists, the next preview moves on to “(copy 2)”.
    run.simulation.noteCreated(url(u"home/Job/photo@4x (copy).jpg"_s));
    file(u"home/Job/photo@4x.jpg"_s);
    EXPECT_EQ(upscaled({photo}).handed.outputs, QList<QUrl>{url(u"home/Job/photo@4x (copy).jpg"_s)});
    file(u"home/Job/photo@4x (copy).jpg"_s);
    EXPECT_EQ(upscaled({photo}).handed.outputs, QList<QUrl>{url(u"home/Job/photo@4x (copy 2).jpg"_s)});
}

TEST_F(UpscalePreviewTest, TheSizeLimitsHoldAtTheExactSizes)
{
    // At ×2 this gives 10000 × 7500, which is still accepted. One more source column gives 10002 ×
    // 7500 and is refused, with the would-be size in the skipped entry.
    const QUrl fits = picture(u"home/Job/fits.png"_s, 5000, 3750);
    const QUrl wide = picture(u"home/Job/wide.png"_s, 5001, 3750);
    const auto [twice, handedTwice] = upscaled({fits, wide}, UpscaleSpec{2, Upscaler::Mode::photo});
    EXPECT_EQ(twice.targets, QList<QUrl>{fits});
    EXPECT_EQ(twice.skipped, QStringList{u"wide.png (×2 would be 10002 × 7500 — too large)"_s});
    EXPECT_EQ(handedTwice.outputs, QList<QUrl>{url(u"home/Job/fits@2x.png"_s)});

    // At ×4 this gives 15000 × 10000, more than was refused at ×2, so the limit depends on the
    // factor. One more source row makes the height 2501 × 4 = 10004, which is too large.
    const QUrl exact = picture(u"home/Job/exact.png"_s, 3750, 2500);
    const QUrl over = picture(u"home/Job/over.png"_s, 3750, 2501);
    const auto [fourfold, handedFourfold] = upscaled({over, exact}, UpscaleSpec{4, Upscaler::Mode::photo});
    EXPECT_EQ(fourfold.targets, QList<QUrl>{exact});
    EXPECT_EQ(fourfold.skipped, QStringList{u"over.png (×4 would be 15000 × 10004 — too large)"_s});
    EXPECT_EQ(fourfold.summary,
              u"Upscale 1 picture ×4 (Photo) (selected) — copies next to the originals, “name@4x”"_s);

    // A cloud-only picture is taken unread, however large it is.
    context.dataless = [over](const QUrl& file) { return file == over; };
    // The same file was refused just above at the same factor, ×4 being the default.
    EXPECT_EQ(upscaled({over}).preview.targets, QList<QUrl>{over});
}

TEST_F(UpscalePreviewTest, ElevenPicturesAreALongJob)
{
    QList<QUrl> pictures;
    for (int i = 0; i < 11; ++i)
        pictures.append(picture(u"home/Job/p%1.png"_s.arg(i), 4, 4));
    // Ten pictures are the last count without a warning; the eleventh brings it, with the number
    // in the text.
    EXPECT_FALSE(upscaled(pictures.mid(0, 10)).preview.warning);
    const auto [preview, handed] = upscaled(pictures);
    EXPECT_EQ(preview.warning, u"A few seconds per picture — 11 pictures take a while."_s);
    EXPECT_EQ(handed.outputs.size(), 11);
}

TEST_F(UpscalePreviewTest, WebPStaysBelowItsLimitAndPhotoshopBecomesPng)
{
    // WebP allows at most 16383 pixels a side. At ×4 the width would be 16400, so the copy becomes
    // PNG; at ×2 it is 8200 and stays WebP.
    const QUrl banner = picture(u"home/Job/banner.webp"_s, 4100, 1000, "webp");
    // The bytes are no readable Photoshop picture, yet the file is accepted and gets an output
    // name, so an unknown size does not exclude it.
    const QUrl art = file(u"home/Job/art.psd"_s, "8BPS not really");
    EXPECT_EQ(upscaled({banner, art}, UpscaleSpec{4, Upscaler::Mode::photo}).handed.outputs,
              (QList<QUrl>{url(u"home/Job/banner@4x.png"_s), url(u"home/Job/art@4x.png"_s)}));
    EXPECT_EQ(upscaled({banner}, UpscaleSpec{2, Upscaler::Mode::photo}).handed.outputs,
              QList<QUrl>{url(u"home/Job/banner@2x.webp"_s)});
    // Now the banner counts as cloud-only and its width is not read, so the ×4 copy keeps the
    // .webp name.
    context.dataless = [banner](const QUrl& file) { return file == banner; };
    EXPECT_EQ(upscaled({banner}, UpscaleSpec{4, Upscaler::Mode::photo}).handed.outputs,
              QList<QUrl>{url(u"home/Job/banner@4x.webp"_s)});
}

TEST_F(UpscalePreviewTest, AMissingNetworkIsTheProblemButTheOutputsStay)
{
    const QUrl photo = picture(u"home/Job/a.png"_s, 4, 4);
    const auto [preview, handed] = upscaled({photo}, UpscaleSpec{2, Upscaler::Mode::graphics});
    EXPECT_EQ(preview.problem, u"The upscaling model isn't in this copy of Tarnwick."_s);
    // The problem does not empty the outputs or the summary, so later steps can still be previewed
    // against the names this one would make.
    EXPECT_EQ(handed.outputs, QList<QUrl>{url(u"home/Job/a@2x.png"_s)});
    EXPECT_EQ(preview.summary,
              u"Upscale 1 picture ×2 (Graphics) (selected) — copies next to the originals, “name@2x”"_s);
}

TEST_F(UpscalePreviewTest, ANamedDestinationIsMadeOrRefused)
{
    const QUrl photo = picture(u"home/Job/a.png"_s, 4, 4);
    const QUrl notes = file(u"home/Job/notes.txt"_s);
    const auto [made, handedMade] = upscaled({photo}, std::nullopt, [](Step& s) { s.inside = u"Big"_s; });
    EXPECT_EQ(made.destination, folderURL(u"home/Job/Big"_s));
    EXPECT_TRUE(made.createsDestination);
    // The new folder is noted in the simulation as well, not just named in the preview.
    EXPECT_TRUE(run.simulation.isFolder(url(u"home/Job/Big"_s)));
    EXPECT_EQ(handedMade.outputs, QList<QUrl>{url(u"home/Job/Big/a@4x.png"_s)});
    EXPECT_EQ(made.summary, u"Upscale 1 picture ×4 (Photo) (selected) into “Big”"_s);

    // Stands for what an earlier step handed on. A refused destination must pass it along
    // unchanged instead of replacing it with an empty list.
    const QList<QUrl> carried{url(u"home/Job/earlier.png"_s)};
    run.previousOutputs = carried;
    const struct {
        void (*fill)(Step&);
        QString problem;
    } refusals[] = {
        {[](Step& s) { s.inside = u"notes.txt"_s; }, u"“notes.txt” is a file, not a folder."_s},
        {[](Step& s) { s.place = VoiceCommand::Place::otherPane; }, u"The other pane has no folder to put files in."_s},
    };
    for (const auto& refusal : refusals) {
        // What the step leaves out is listed before its destination is known.
        const auto [preview, handed] = upscaled({notes, photo}, std::nullopt, refusal.fill);
        EXPECT_EQ(preview.skipped, QStringList{u"notes.txt"_s});
        EXPECT_EQ(preview.problem, refusal.problem);
        EXPECT_TRUE(preview.summary.isEmpty());
        EXPECT_EQ(handed.outputs, carried);
    }
}

} // namespace
} // namespace tarnwick::Agent
