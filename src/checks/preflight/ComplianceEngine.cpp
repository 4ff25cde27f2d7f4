/*
 * Runs the rule groups over one file's measurements and collects their findings. The groups read
 * the measurements and the profile and hand finished items to add(), which settles the severity
 * and appends to the shared list, so the call order in run() is the order of the findings. The
 * helpers here also fix the frame rate and drop-frame mode with which times are written as
 * timecode.
 */
#include "checks/preflight/ComplianceEngine.h"

#include "checks/preflight/PreflightLabels.h"
#include "platform/text/FixedDecimals.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Preflight::Item;
using Preflight::Section;
using Preflight::Status;

void ComplianceEngine::run()
{
    checkFile();
    if (m.video) {
        checkVideo(*m.video);
        checkColour(*m.video);
        checkPicture(*m.video);
    } else if (m.kind == Preflight::Kind::video) {
        // An unset `required` does not equal true, so a profile that leaves it out gets an info
        // finding.
        const bool required = profile.video && profile.video->required == true;
        add({Section::video, u"VIDEO_MISSING"_s, u"Video"_s, u"no video stream"_s,
             required ? Status::fail : Status::info, {}, {}, {}});
    }
    checkAudio();
    checkDuration();
    checkTimecode();
    if (m.image)
        checkImage(*m.image);
}

double ComplianceEngine::timecodeFrameRate() const
{
    if (!m.video)
        return 25;
    // Zero or less counts as unknown and falls through to the next source.
    if (m.video->picture.fpsMeasured > 0)
        return m.video->picture.fpsMeasured;
    if (m.video->fpsNominal > 0)
        return m.video->fpsNominal;
    return 25;
}

bool ComplianceEngine::dropFrame() const
{
    return m.timecode && m.timecode->dropFrame;
}

QString ComplianceEngine::runList(const QList<Preflight::Run>& runs, qsizetype limit) const
{
    return Preflight::runList(runs, dropFrame(), limit, timecodeFrameRate());
}

QString ComplianceEngine::runText(const Preflight::Run& run) const
{
    const double rate = timecodeFrameRate();
    return Preflight::timecodeOfSeconds(run.start, dropFrame(), rate) % u'\u2013' %
           Preflight::timecodeOfSeconds(run.end, dropFrame(), rate) % u" ("_s % fixedDecimals(run.end - run.start, 1) %
           u" s)"_s;
}

Item finding(Section section, const QString& code, const QString& name, const QString& value, Status status,
             const QString& expected, const QString& fix, const QString& note)
{
    return Item{section, code, name, value, status, expected, fix, note};
}

void ComplianceEngine::add(Item item)
{
    // A video file gets a few dozen findings: room for them at once, not
    // list after list as they come.
    if (items.capacity() == 0)
        items.reserve(32);
    // The code is the key into the severity map, so a rule group must set its final code before it
    // calls add(). The comparison relies on info and pass ordering below warn.
    if (item.status >= Status::warn)
        item.status = profile.severityFor(item.code, item.status);
    items.append(std::move(item));
}

} // namespace tarnwick
