// Name tables: models and the enumerations of acquisition settings.
#include "acq/qndat_names.h"

#include <cstring>
#include <iterator>

namespace {

struct NamedId {
    const char* name;
    int id;
};

// Holds fewer models than the upgrade table of the .DAT header: ids 2, 5, 9, 10 and 11 have no
// name here and read as "ATOD UNKNOWN".
constexpr NamedId kAtodModels[] = {
    {"MDL1TN", 1}, {"MDL4TN", 4}, {"MDL8TN", 8}, {"KVR1TN", 17}, {"KVR4TN", 20}, {"KVR8TN", 24},
};
// The ids must match the positions in kGpsModelNames: VELDOR is 4, and text 4 there is "Veldor".
constexpr NamedId kGpsModels[] = {
    {"TRIMBLE", 1}, {"ONCORE", 2}, {"PCTIME", 3}, {"VELDOR", 4}, {"TCXO", 5},
};

// Stores the id of name in the table, or unknownId, through id.
template <size_t N>
int NameToId(const NamedId (&table)[N], int unknownId, const char* name, int* id) {
    // Tested before the store below, so a refused call changes nothing.
    if (name == nullptr || id == nullptr) return 0;
    *id = unknownId;
    for (const NamedId& row : table)
        if (std::strcmp(row.name, name) == 0) *id = row.id;
    // An unknown name also ends here, so callers must look at the id, not only at the result.
    return 1;
}

// Text of index; the last text for any index beyond the table.
template <size_t N>
const char* TextOf(const char* const (&texts)[N], int index) {
    // As unsigned, -1 becomes 4294967295 and fails the same single test as an index that is too
    // large.
    const auto i = static_cast<unsigned>(index);
    return texts[i < N ? i : N - 1];
}

// In this and the following tables the position is the id and the last text is the fallback, so a
// new text belongs just before the last one.
constexpr const char* kGpsModelNames[] = {"none", "Trimble", "Oncore", "PcTime", "Veldor", "TCXO", "Unknown"};
constexpr const char* kPointTypeNames[] = {
    "none",        "first point", "last point", "first GPS point",          "last GPS point",
    "first event", "last event",  "first user defined point", "last user defined point", "unknown",
};
constexpr const char* kTimeSourceNames[] = {
    "none",      "from calculation", "from PC",  "from GPS", "from user", "from acq program",
    "from GPS + on board counter",   "unknown",
};
constexpr const char* kAtodFormatNames[] = {"offset", "signed", "unknown"};
// The second text contains a comma but is one entry, so "other" is index 2.
constexpr const char* kTimeFormatNames[] = {"64 bit integer", "2 long words, Linux timeval", "other", "unknown"};
constexpr const char* kFileNamingNames[] = {"None", "Single", "Sequential", "SequentialHex",
                                            "Time", "StdOut", "YmdHms",     "Unknown"};
constexpr const char* kTriggerNames[] = {"None", "Threshold", "DigitalLevel", "DigitalEdge", "Unknown"};
// Here and in kEdgeNames index 0 is a real value, not "none".
constexpr const char* kLevelNames[] = {"Low", "High", "Unknown"};
constexpr const char* kEdgeNames[] = {"Falling", "Rising", "Unknown"};
constexpr const char* kTimeMethodNames[] = {"Default time", "Sample rate time", "GPS time",
                                            "GPS+ time",    "PC/NTP time",      "Unknown Time Method"};

}  // namespace

// No model in the table has id 0, so 0 clearly marks an unknown name.
int QnDatAtodNameToId(const char* name, int* id) { return NameToId(kAtodModels, 0, name, id); }

// The -1 for an unknown name, passed on to QnDatGpsModelName, gives "Unknown".
int QnDatGpsNameToId(const char* name, int* id) { return NameToId(kGpsModels, -1, name, id); }

// Searches by id because the ids have gaps, unlike the position tables below.
const char* QnDatAtodIdToName(int id) {
    for (const NamedId& row : kAtodModels)
        if (row.id == id) return row.name;
    return "ATOD UNKNOWN";
}

const char* QnDatGpsModelName(int id) { return TextOf(kGpsModelNames, id); }
const char* QnDatPointTypeName(int id) { return TextOf(kPointTypeNames, id); }
const char* QnDatTimeSourceName(int id) { return TextOf(kTimeSourceNames, id); }
const char* QnDatAtodFormatName(int id) { return TextOf(kAtodFormatNames, id); }
const char* QnDatTimeFormatName(int id) { return TextOf(kTimeFormatNames, id); }
const char* QnDatFileNamingName(int id) { return TextOf(kFileNamingNames, id); }
const char* QnDatTriggerName(int id) { return TextOf(kTriggerNames, id); }
const char* QnDatLevelName(int id) { return TextOf(kLevelNames, id); }
const char* QnDatEdgeName(int id) { return TextOf(kEdgeNames, id); }
const char* QnDatTimeMethodName(int id) { return TextOf(kTimeMethodNames, id); }
