// The .cfg configuration file: a little-endian binary stream without framing.
// This editor writes version 403, always CFG_FILE_SIZE bytes, field by field.
// It reads versions 300..403 and the older format that starts without a
// version word (a first word outside 300..403, e.g. 299 or 404, is the GPGGA
// enable of such a file). Fields an older version lacks take fixed values;
// after the read six fields are clamped:
//   DeadReckonTime outside 0.2..30 (or NaN) -> 0.2 (so above 30 too, not 30)
//   NmeaOutputTime outside 1..900 -> 1
//   DgpsMode outside 0..3, DiffMode outside 0..1, FixMode outside 0..2 -> 0
//   BaudCode outside 1..8 -> 3 (so 9 and 10, 57600 and 115200, reload as 3)
// A file holding any other value the editor itself could not have stored
// (config_ranges.h: a number outside its dialog range or not finite, a flag
// other than 0 and 1, a datum outside the table, a beacon value its checks
// refuse) is no configuration and is refused whole, as is an empty file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "gpstune/core/sensor_config.h"

constexpr uint16_t CFG_VERSION = 403;
constexpr uint16_t CFG_OLDEST_VERSION = 300;
constexpr size_t CFG_FILE_SIZE = 130;
constexpr size_t CFG_ERROR_SIZE = 256;

// The version-403 bytes of a configuration; the base model word carries the
// low 16 bits of BaseModel.
void CfgStore(const SensorConfig& config, uint8_t out[CFG_FILE_SIZE]);

// Reads a .cfg image into config. BaseModel and ComPort keep their values, and
// so do PowerSaveMode and DgpsMode for files below version 302.
// converted: 1 when the image had to be converted (every version below 401 and
// the old format), else 0. Returns 1, or 0 when the image is empty, ends
// before its version's last field or holds a value the editor cannot store:
// config is then left exactly as it was and error (may be null) says why,
// naming the field.
int CfgLoad(const uint8_t* data, size_t size, SensorConfig& config, int* converted, char error[CFG_ERROR_SIZE]);

// The same on files. CfgWriteFile writes to a new file that then replaces
// path; both return 1, or 0 with the reason in error (which may be null).
int CfgReadFile(const std::string& path, SensorConfig& config, int* converted, char error[CFG_ERROR_SIZE]);
int CfgWriteFile(const std::string& path, const SensorConfig& config, char error[CFG_ERROR_SIZE]);
