// Name tables: exact, case-sensitive lookups and the last text for ids beyond a table.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "acq/qndat_names.h"

namespace {

// A lookup returns 1 even for a name it does not know. The id then carries the miss, and the value
// differs by table: 0 for A/D models, -1 for GPS models. A return of 0 is kept for null arguments,
// so callers must check the id as well as the result.
TEST(DatNames, NamesToIdsCompareExactly) {
    struct Case {
        const char* legend;
        int (*lookup)(const char*, int*);
        const char* name;
        int id;
    };
    const Case cases[] = {
        {"A/D model", QnDatAtodNameToId, "KVR4TN", 20},
        {"old A/D model", QnDatAtodNameToId, "MDL8TN", 8},
        {"A/D model in lower case", QnDatAtodNameToId, "kvr4tn", 0},
        {"A/D model with a blank", QnDatAtodNameToId, "KVR4TN ", 0},
        {"GPS model", QnDatGpsNameToId, "VELDOR", 4},
        {"GPS model as the name table writes it", QnDatGpsNameToId, "Trimble", -1},
        {"no GPS model", QnDatGpsNameToId, "none", -1},
        {"empty GPS name", QnDatGpsNameToId, "", -1},
    };
    for (const Case& c : cases) {
        // No row expects 999, so a lookup that returns 1 without storing an id fails the next
        // check.
        int id = 999;
        EXPECT_EQ(c.lookup(c.name, &id), 1) << c.legend;
        EXPECT_EQ(id, c.id) << c.legend;
    }
    // One id serves both null-name calls, and its unchanged 999 shows that a refused call stores
    // nothing.
    int id = 999;
    EXPECT_EQ(QnDatAtodNameToId(nullptr, &id), 0);
    EXPECT_EQ(QnDatGpsNameToId(nullptr, &id), 0);
    EXPECT_EQ(id, 999);
    EXPECT_EQ(QnDatGpsNameToId("TCXO", nullptr), 0);
}

// Each function must give a text for any int, negative ones included. The fallback's spelling
// belongs to its table, for example "unknown" for point types but "Unknown" for triggers.
TEST(DatNames, IdsBeyondATableGiveItsLastText) {
    struct Case {
        const char* legend;
        const char* (*name)(int);
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"A/D model 17", QnDatAtodIdToName, 17, "KVR1TN"},
        {"A/D model 2", QnDatAtodIdToName, 2, "ATOD UNKNOWN"},
        {"A/D model -20", QnDatAtodIdToName, -20, "ATOD UNKNOWN"},
        {"GPS model 0", QnDatGpsModelName, 0, "none"},
        {"GPS model 5", QnDatGpsModelName, 5, "TCXO"},
        {"GPS model 9", QnDatGpsModelName, 9, "Unknown"},
        {"GPS model -1", QnDatGpsModelName, -1, "Unknown"},
        {"point type 8", QnDatPointTypeName, 8, "last user defined point"},
        {"point type 10", QnDatPointTypeName, 10, "unknown"},
        {"time source 6", QnDatTimeSourceName, 6, "from GPS + on board counter"},
        {"time source INT_MIN", QnDatTimeSourceName, INT_MIN, "unknown"},
        {"A/D format 1", QnDatAtodFormatName, 1, "signed"},
        {"A/D format 3", QnDatAtodFormatName, 3, "unknown"},
        {"time format 1", QnDatTimeFormatName, 1, "2 long words, Linux timeval"},
        {"time format 4", QnDatTimeFormatName, 4, "unknown"},
        {"file naming 6", QnDatFileNamingName, 6, "YmdHms"},
        {"file naming 8", QnDatFileNamingName, 8, "Unknown"},
        {"trigger 3", QnDatTriggerName, 3, "DigitalEdge"},
        {"trigger 5", QnDatTriggerName, 5, "Unknown"},
        {"level 1", QnDatLevelName, 1, "High"},
        {"level INT_MAX", QnDatLevelName, INT_MAX, "Unknown"},
        {"edge 0", QnDatEdgeName, 0, "Falling"},
        {"edge 3", QnDatEdgeName, 3, "Unknown"},
        {"time method 4", QnDatTimeMethodName, 4, "PC/NTP time"},
        {"time method 6", QnDatTimeMethodName, 6, "Unknown Time Method"},
    };
    // EXPECT_STREQ compares characters, not addresses, and reports a null result as a failure.
    for (const Case& c : cases) EXPECT_STREQ(c.name(c.id), c.text) << c.legend;
}

}  // namespace
