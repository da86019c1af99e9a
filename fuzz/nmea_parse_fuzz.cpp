// NMEA sentences over arbitrary bytes: parse, field readers, selection and summary.
// Input: byte 0 picks the GPS model; the rest, split at NUL bytes, is up to seven sentences.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acq/qndat_nmea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte is spent on the model, 0 to 5, so the sentences start at offset 1.
    GpsModel = data[0] % 6;
    QnDatNmeaSetGpsModel(GpsModel);
    char slots[QN_NMEA_PER_SECOND][QN_NMEA_TEXT_SIZE] = {};
    int count = 0;
    size_t at = 1;
    while (at < size && count < QN_NMEA_PER_SECOND) {
        // The input has no terminator of its own, so the search for a NUL stops at its last byte.
        size_t length = strnlen(reinterpret_cast<const char*>(data + at), size - at);
        // At most one byte less than the slot: the slots start zeroed, so the text stays
        // terminated even when it is cut. The next step still skips the whole sentence and its
        // NUL. Two NULs in a row give an empty sentence, which takes a slot too.
        std::memcpy(slots[count], data + at, length < QN_NMEA_TEXT_SIZE - 1 ? length : QN_NMEA_TEXT_SIZE - 1);
        at += length + 1;
        QnDatNmeaFields fields;
        if (QnDatNmeaParse(slots[count], &fields) == 1) {
            if (fields.FieldCount < 1 || fields.FieldCount >= QN_NMEA_MAX_FIELDS) std::abort();
            for (const char* field : fields.Field)
                if (strnlen(field, QN_NMEA_FIELD_SIZE) >= QN_NMEA_FIELD_SIZE) std::abort();
            int a, b, c, d;
            double x, y;
            // Goes two past the highest field index, so the readers also get field numbers no
            // parsed sentence can have.
            for (int f = 0; f < QN_NMEA_MAX_FIELDS + 2; ++f) {
                QnDatNmeaReadDate(&fields, 1 + f % 3, f, &a, &b, &c);
                if (QnDatNmeaReadTime(&fields, f, &a, &b, &c, &d) && (d < 0 || d > 999999)) std::abort();
                QnDatNmeaReadLatLon(&fields, f, &x, &y);
                QnDatNmeaReadAltitude(&fields, f, 1, &x);
                QnDatNmeaReadSatellites(&fields, f % 7, f, &a);
            }
        }
        char copy[QN_NMEA_TEXT_SIZE + 2];
        std::memcpy(copy, slots[count], sizeof slots[count]);
        size_t before = std::strlen(copy);
        QnDatNmeaChecksum(copy, nullptr);
        if (std::strlen(copy) != before) std::abort();
        ++count;
    }
    QnDatNmeaInfo info;
    QnDatNmeaInfoInit(&info);
    ExtractNmeaInfo(slots, count, &info);
    return 0;
}
