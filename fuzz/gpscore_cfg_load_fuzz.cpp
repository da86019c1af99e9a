// The .cfg loader over arbitrary files. A refused file leaves the
// configuration exactly as it was; a loaded one holds the clamped fields in
// range and no non-finite float, and its saved image loads back to itself.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gpstune/core/cfg_file.h"

namespace {

bool SameImage(const SensorConfig& a, const SensorConfig& b) {
    uint8_t imageA[CFG_FILE_SIZE], imageB[CFG_FILE_SIZE];
    CfgStore(a, imageA);
    CfgStore(b, imageB);
    return memcmp(imageA, imageB, CFG_FILE_SIZE) == 0;
}

bool InRange(const SensorConfig& c) {
    return c.DeadReckonTime >= 0.2f && c.DeadReckonTime <= 30.0f && c.NmeaOutputTime >= 1 &&
           c.NmeaOutputTime <= 900 && c.DgpsMode >= 0 && c.DgpsMode <= 3 && c.DiffMode >= 0 && c.DiffMode <= 1 &&
           c.FixMode >= 0 && c.FixMode <= 2 && c.BaudCode >= 1 && c.BaudCode <= 8 && std::isfinite(c.LatMinutes) &&
           std::isfinite(c.LonMinutes) && std::isfinite(c.Altitude) && std::isfinite(c.DatumDA) &&
           std::isfinite(c.DatumDF) && std::isfinite(c.DatumDX) && std::isfinite(c.DatumDY) &&
           std::isfinite(c.DatumDZ) && std::isfinite(c.BeaconFrequency);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SensorConfig before;
    SensorConfig config = before;
    int converted = -1;
    char error[CFG_ERROR_SIZE];
    if (!CfgLoad(data, size, config, &converted, error)) {
        if (!SameImage(config, before) || converted != 0 || error[0] == '\0') abort();
        return 0;
    }
    if (size > 0 && !InRange(config)) abort();
    uint8_t image[CFG_FILE_SIZE];
    CfgStore(config, image);
    SensorConfig again = before;
    if (!CfgLoad(image, sizeof image, again, &converted, error) || converted != 0 || !SameImage(again, config)) abort();
    return 0;
}
