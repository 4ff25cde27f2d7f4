/*
 * Fills in each step's options from the wording of the command, choosing by the step's tool which
 * extractor to run. `command` is used to recognize formats, sizes, services and modes, while
 * `typed` supplies text that is kept as a value: a link folder, a comment, a field's content.
 * Steps are edited in place and independently, so two steps with the same tool read the same
 * words.
 */
#include "agent/planner/StepOptionsFill.h"

#include "agent/formats/FormatTargets.h"
#include "agent/planner/OptionExtractors.h"
#include "agent/planner/ShareDestinationWords.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

void fillOptions(QList<Step>& steps, const QString& command, const QString& typed)
{
    // Allows at most one word between the two parts, as in "downloaded short clip".
    static const IcuRegex downloadedVideo(
        uR"((скачанн\w*|скачавш\w*|downloaded|stažen\w*)\s+(\S+\s+)?(видео|ролик|клип|video|clip|videa|klip))"_s);
    static const IcuRegex captions(uR"(опис|подпис|caption|describe|popis)"_s);

    for (Step& step : steps) {
        StepOptions& options = step.options;
        switch (step.tool) {
        case Tool::convert:
            // An unrecognized format overwrites the option with an empty string; it does not keep
            // an earlier value.
            options.format = targetFormat(command).value_or(QString());
            break;
        case Tool::compress: {
            const SizeTarget target = sizeTarget(command);
            options.targetBytes = target.targetBytes;
            options.ratio = target.ratio;
            break;
        }
        case Tool::archive:
            options.format = archiveFormat(command);
            break;
        case Tool::share: {
            const ShareChoice choice = shareDestinations(command);
            // One service settles `share`. With none or several, `share` is reset and the list
            // carries the choice, empty when no service was named, so the two are never both set.
            if (choice.chosen.size() == 1) {
                options.share = choice.chosen.front();
                options.shareChoices.clear();
            } else {
                options.share.reset();
                options.shareChoices = choice.chosen;
            }
            options.shareRejected = choice.rejected;
            options.downloadedVideo = downloadedVideo.matches(command);
            break;
        }
        case Tool::copyLink: {
            const std::optional<LinkFolder> folder = linkFolder(typed);
            options.linkFolder = folder ? folder->name : QString();
            // True only for a folder that was found and not quoted; without a folder it is false.
            options.linkFolderLoose = folder && !folder->quoted;
            break;
        }
        case Tool::checksum:
            options.format = checksumAlgorithm(command);
            break;
        case Tool::storyboard:
            options.count = shotCount(command);
            options.captions = captions.matches(command);
            break;
        case Tool::comment:
            options.text = commentText(typed);
            options.mode = commentMode(command);
            break;
        case Tool::setField:
            if (const std::optional<FieldValue> assignment = fieldAssignment(typed)) {
                options.field = assignment->field;
                options.text = assignment->value;
            }
            // Tests the option, not the assignment, so text the step already had is enough to keep
            // its files. Without any, the step loses its source and match.
            if (options.text.isEmpty()) {
                step.source = Source::none;
                step.match = Match{};
            }
            break;
        // Tools not listed keep the options they came with.
        default:
            break;
        }
    }
}

} // namespace tarnwick::Agent
