/*
 * Holds the name, rate and letter tables and the look-ups that guard them. Position carries the
 * meaning: a configuration stores an entry's index (for baud rates, the index plus one), so
 * reordering or inserting changes what existing values refer to. The name and letter look-ups
 * accept any int and answer one outside the table with "Unknown" or a fallback letter;
 * SentenceNames and BaudRates have no such guard, so whoever indexes them checks first.
 */
#include "gpstune/core/sensor_tables.h"

#include <cstring>

// The order is also that of SentenceEnabled and of the Seen flags, which puts GPGLL last, at index
// 13.
const char* const SentenceNames[SENTENCE_COUNT] = {
    "GPGGA", "GPGSA", "GPGSV", "GPRMC", "GPVTG", "LCGLL", "LCVTG",
    "PVDRB", "PVDRE", "PVDRF", "PVDRT", "PVDRV", "PVDRM", "GPGLL",
};

// Not sorted: code 6 is 300 and code 8 is 38400, so a search has to visit the entries one by one.
const int BaudRates[BAUD_CODE_COUNT] = {1200, 2400, 4800, 9600, 19200, 300, 600, 38400, 57600, 115200};

namespace {

const char* const BaseModelNames[BASE_MODEL_COUNT] = {"GPS 73r", "GPS 75r", "GPS 79r-1Hz", "GPS 79r-5Hz"};

// Index 96 has to stay "User Defined" and 100 "WGS 84", as USER_DATUM_INDEX and
// DEFAULT_DATUM_INDEX refer to them by position. Too few strings would leave null pointers at the
// end without a compile error.
const char* const DatumNames[DATUM_COUNT] = {
    "Adindan", "Afgooye", "AIN EL ABD 1970", "Anna 1 Astro 1965", "ARC 1950",
    "ARC 1960", "Ascension Island '58", "Astro Beacon \"E\"", "Australian Geod '66", "Australian Geod '84",
    "Astro Dos 71/4", "Astro Station '52", "Astro B4 Sorol Atoll", "Bellevue (IGN)", "Bermuda 1957",
    "Bogota Obsrvatry", "Campo Inchauspe", "Canton Astro 1966", "Cape Canaveral", "Cape",
    "Carthage", "Chatham 1971", "Chua Astro", "Corrego Alegre", "Djakarta (Batavia)",
    "Dos 1968", "Easter Island 1967", "European 1950", "European 1979", "Finland Hayford",
    "Gandajika Base", "Geodetic Datum '49", "Ord Srvy Grt Britn", "Guam 1963", "Gux 1 Astro",
    "Hjorsey 1955", "Hong Kong 1963", "Indian Bangladesh", "Indian Thailand", "Ireland 1965",
    "ISTS 073 Astro '69", "Johnston Island", "Kandawala", "Kerguelen Island", "Kertau 1948",
    "L.C. 5 Astro", "Liberia 1964", "Luzon Mindanao", "Luzon Philippines", "Mahe 1971",
    "Marco Astro", "Massawa", "Merchich", "Midway Astro 1961", "Minna",
    "NAD27 Alaska", "NAD27 Bahamas", "NAD27 Central", "NAD27 Canal Zone", "NAD27 Canada",
    "NAD27 Caribbean", "NAD27 CONUS", "NAD27 Cuba", "NAD27 Greenland", "NAD27 Mexico",
    "NAD27 San Salvadr", "NAD83", "Naparima BWI", "Nahrwn Masirah Ilnd", "Nahrwn Saudi Arbia",
    "Nahrwn United Arab", "Observatorio 1966", "Old Egyptian", "Old Hawaiian", "Oman",
    "Pico De Las Nieves", "Pitcairn Astro 1967", "Puerto Rico", "Qatar National", "Qornoq",
    "Reunion", "Rome 1940", "RT 90", "Prov So Amricn '56", "South American '69",
    "South Asia", "Prov So Chilean '63", "Santo (Dos)", "Sao Braz", "Sapper Hill 1943",
    "Schwarzeck", "Southeast Base", "Southwest Base", "Timbalai 1948", "Tokyo",
    "Tristan Astro 1968", "User Defined", "Viti Levu 1916", "Wake-Eniwetok '60", "WGS 72",
    "WGS 84", "Zanderij", "CH-1903", "Hu-Tzu-Shan", "Indonesia '74",
    "Austria", "Potsdam", "Taiwan - mod", "GDA", "Dutch",
    "Croatia",
};

const char* const UNKNOWN_NAME = "Unknown";

// The letter of value in letters (one per value from 0), else fallback.
char LetterOf(const char* letters, int value, char fallback) {
    // The length bounds the index, so the terminating NUL is never returned: in "NWRA" 3 gives 'A'
    // and 4 the fallback.
    return value >= 0 && value < static_cast<int>(strlen(letters)) ? letters[value] : fallback;
}

}  // namespace

int SentenceNameIndex(const char* name) {
    for (int index = 0; index < SENTENCE_COUNT; ++index) {
        if (strcmp(SentenceNames[index], name) == 0) return index;
    }
    return -1;
}

const char* BaseModelName(int model) {
    return model >= 0 && model < BASE_MODEL_COUNT ? BaseModelNames[model] : UNKNOWN_NAME;
}

const char* DatumName(int index) { return index >= 0 && index < DATUM_COUNT ? DatumNames[index] : UNKNOWN_NAME; }

// Here and in the five functions below, the fallback is the letter of the factory default. The
// letter order mirrors the reply parser: '3' is read as 2, and 2 gives '3' again.
char FixModeLetter(int value) { return LetterOf("A23", value, 'A'); }
char DiffModeLetter(int value) { return LetterOf("AD", value, 'A'); }
char DgpsModeLetter(int value) { return LetterOf("NWRA", value, 'W'); }
char PowerSaveLetter(int value) { return LetterOf("NP", value, 'N'); }
char LatHemisphereLetter(int value) { return LetterOf("NS", value, 'N'); }
char LonHemisphereLetter(int value) { return LetterOf("EW", value, 'E'); }
