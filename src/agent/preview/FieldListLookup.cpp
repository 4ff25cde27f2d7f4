/*
 * Finds the nearest field list from a folder upward and reports which folder holds it and whether
 * it has the step's field.
 */
#include "agent/preview/FieldListLookup.h"

#include "agent/preview/PreviewServices.h"
#include "core/files/FieldSchema.h"

namespace tarnwick::Agent {

FieldListLookup lookUpFieldList(const QUrl& here, const StepOptions& options)
{
    const auto found = FieldSchema::nearest(here, kFieldListLevels);
    if (!found)
        return {false, here};
    return {schemaHasField(found->first.fields, options), found->second};
}

} // namespace tarnwick::Agent
