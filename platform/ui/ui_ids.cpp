/*
 * Translates ids both ways through one table that only grows, so a mapped id keeps its wx id for
 * the life of the process. UiWxId adds entries, while UiLogicalId only reads them.
 */
#include "platform/ui/ui_ids.h"

#include <wx/defs.h>

namespace {

constexpr int kMappedFirst = 0x6000;
constexpr int kMappedCount = 0x7FFF - kMappedFirst;

// mappedLogical[i] is the logical id behind wx id kMappedFirst + i.
int mappedLogical[kMappedCount];
int mappedUsed = 0;

bool NeedsMapping(int logicalId) {
    return logicalId >= kMappedFirst || (logicalId >= wxID_LOWEST && logicalId <= wxID_HIGHEST);
}

}  // namespace

int UiWxId(int logicalId) {
    if (logicalId == 1) return wxID_OK;
    if (logicalId == 2) return wxID_CANCEL;
    if (!NeedsMapping(logicalId)) return logicalId;
    for (int i = 0; i < mappedUsed; ++i) {
        if (mappedLogical[i] == logicalId) return kMappedFirst + i;
    }
    if (mappedUsed == kMappedCount) return wxID_NONE;
    // If 5100 is mapped first it gets 0x6000; logical 0x6000, mapped next, then gets 0x6001.
    mappedLogical[mappedUsed] = logicalId;
    return kMappedFirst + mappedUsed++;
}

int UiLogicalId(int wxId) {
    if (wxId == wxID_OK) return 1;
    if (wxId == wxID_CANCEL) return 2;
    if (wxId >= kMappedFirst && wxId < kMappedFirst + mappedUsed) return mappedLogical[wxId - kMappedFirst];
    return wxId;
}
