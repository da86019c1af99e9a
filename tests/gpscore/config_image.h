// Comparing configurations in tests: the record has padding, so two records
// are compared through their .cfg image and the fields the image lacks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "gpstune/core/cfg_file.h"

inline testing::AssertionResult SameConfig(const SensorConfig& a, const SensorConfig& b) {
    uint8_t imageA[CFG_FILE_SIZE], imageB[CFG_FILE_SIZE];
    CfgStore(a, imageA);
    CfgStore(b, imageB);
    for (size_t i = 0; i < CFG_FILE_SIZE; ++i) {
        if (imageA[i] != imageB[i]) return testing::AssertionFailure() << "the images differ at byte " << i;
    }
    if (a.BaseModel != b.BaseModel || a.ComPort != b.ComPort) {
        return testing::AssertionFailure() << "BaseModel or ComPort differ";
    }
    return testing::AssertionSuccess();
}
