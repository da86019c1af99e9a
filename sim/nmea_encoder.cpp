/*
 * Builds NMEA sentences as text from a fix. SimNmeaNames gives the sentence names of a GPS model,
 * SimNmeaBody chooses the builder for a name, and SimNmeaFrame wraps the body with "$", checksum
 * and line end. SimInsertEquipment puts a binary record inside a sentence. Nothing is kept between
 * calls.
 */
#include "sim/nmea_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Fixed-point decimal text of a non-negative value with the given digits after the point
// (integer arithmetic, so no locale can change the point).
std::string Decimal(double value, int whole, int places) {
    long long scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // Rounding before the split lets a carry reach the whole part: 9.96 with one place becomes
    // 100, then "10.0". The sign is dropped here, so callers write it themselves.
    long long scaled = std::llround(std::fabs(value) * static_cast<double>(scale));
    char text[48];
    if (places == 0)
        std::snprintf(text, sizeof text, "%0*lld", whole, scaled);
    else
        std::snprintf(text, sizeof text, "%0*lld.%0*lld", whole, scaled / scale, places, scaled % scale);
    return text;
}

// ddmm.mmmm (or dddmm.mmmm) and the hemisphere letter.
std::string Angle(double degrees, int degreeDigits, char positive, char negative) {
    // 48.5083 gives 48 degrees and 30.498 minutes, written "4830.4980,N".
    double a = std::fabs(degrees);
    int whole = static_cast<int>(a);
    double minutes = (a - whole) * 60.0;
    // Minutes that would round to 60.0000 carry into the degrees: 47.9999999 becomes "4800.0000",
    // not "4760.0000".
    if (std::llround(minutes * 10000.0) >= 600000) {
        ++whole;
        minutes = 0.0;
    }
    char deg[16];
    std::snprintf(deg, sizeof deg, "%0*d", degreeDigits, whole);
    return std::string(deg) + Decimal(minutes, 2, 4) + "," + (degrees < 0 ? negative : positive);
}

std::string Time(const SimFix& f) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d%02d%02d.00", f.utc.hour, f.utc.minute, f.utc.second);
    return text;
}

std::string Position(const SimFix& f) {
    return Angle(f.latitude, 2, 'N', 'S') + "," + Angle(f.longitude, 3, 'E', 'W');
}

std::string Rmc(const SimFix& f) {
    char date[16];
    // Day, month and two-digit year: 5 March 2024 gives "050324".
    std::snprintf(date, sizeof date, "%02d%02d%02d", f.utc.day, f.utc.month, f.utc.year % 100);
    return "GPRMC," + Time(f) + "," + (f.valid ? "A" : "V") + "," + Position(f) + ",000.0,000.0," + date + ",,";
}

std::string Gga(const SimFix& f) {
    char sats[16];
    std::snprintf(sats, sizeof sats, "%02d", f.satellites);
    return "GPGGA," + Time(f) + "," + Position(f) + "," + (f.valid ? "1" : "0") + "," + sats + ",0.9," +
           (f.altitude < 0 ? "-" : "") + Decimal(f.altitude, 1, 1) + ",M,46.9,M,,";
}

std::string Gll(const SimFix& f) { return "GPGLL," + Position(f) + "," + Time(f) + "," + (f.valid ? "A" : "V"); }

std::string Gsa(const SimFix& f) {
    std::string body = std::string("GPGSA,A,") + (f.valid ? "3" : "1");
    // Twelve fields are written whatever the count. Four satellites give 01, 03, 05 and 07, the
    // ids in the fixed GPGSV text, then eight empty fields.
    for (int i = 0; i < 12; ++i) {
        char id[16] = "";
        if (i < f.satellites) std::snprintf(id, sizeof id, "%02d", 2 * i + 1);
        body += std::string(",") + id;
    }
    return body + ",1.8,0.9,1.5";
}

std::string Zda(const SimFix& f) {
    char text[64];
    std::snprintf(text, sizeof text, ",%02d,%02d,%04d,00,00", f.utc.day, f.utc.month, f.utc.year);
    return "GPZDA," + Time(f) + text;
}

}  // namespace

// Takes the body without "$" and "*", which the checksum does not cover.
uint8_t SimNmeaChecksum(const std::string& body) {
    uint8_t sum = 0;
    for (char c : body) sum = static_cast<uint8_t>(sum ^ static_cast<uint8_t>(c));
    return sum;
}

std::string SimNmeaFrame(const std::string& body, bool lowerCaseChecksum) {
    static const char upper[] = "0123456789ABCDEF";
    static const char lower[] = "0123456789abcdef";
    const char* digits = lowerCaseChecksum ? lower : upper;
    uint8_t sum = SimNmeaChecksum(body);
    // The high half comes first: a sum of 0x4F is written "4F", or "4f" in lower case.
    return "$" + body + "*" + digits[sum >> 4] + digits[sum & 0x0F] + "\r\n";
}

std::string SimNmeaBody(const std::string& name, const SimFix& fix) {
    if (name == "GPRMC") return Rmc(fix);
    if (name == "GPGGA") return Gga(fix);
    if (name == "GPGLL") return Gll(fix);
    if (name == "GPGSA") return Gsa(fix);
    if (name == "GPZDA") return Zda(fix);
    if (name == "GPVTG") return "GPVTG,000.0,T,,M,000.0,N,000.0,K";
    if (name == "GPGSV") return "GPGSV,1,1,04,01,40,083,46,03,17,308,41,05,07,344,39,07,22,228,45";
    // An unlisted name still gives a body, with a single field.
    return name + ",0";
}

// Models 0 and 4 take the default list, as does a number outside the known ones.
std::vector<std::string> SimNmeaNames(int gpsModel) {
    switch (gpsModel) {
    case 1: return {"GPZDA", "GPGGA", "GPGLL", "GPVTG", "GPGSA", "GPGSV", "GPRMC"};
    case 2: return {"GPGGA", "GPGLL", "GPGSA", "GPGSV", "GPRMC", "GPVTG", "GPZDA"};
    case 3:
    case 5: return {"GPZDA"};
    default: return {"GPRMC", "GPGGA", "GPGSA", "GPGSV", "GPGLL", "GPVTG"};
    }
}

// The record goes between the name and the first comma: "$GPRMC,..." becomes "$GPRMC^record^,...".
// The sentence needs at least six characters, or substr throws. A checksum already in it stays
// unchanged and does not count the inserted bytes.
std::string SimInsertEquipment(const std::string& sentence, const std::vector<uint8_t>& record) {
    std::string equipment = "^";
    for (uint8_t b : record) equipment += static_cast<char>(b);
    equipment += "^";
    return sentence.substr(0, 6) + equipment + sentence.substr(6);
}
