#include "acq/qnkvrxtn_log.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "acq/qnkvrxtn_error.h"
#include "platform/clock.h"
#include "support/helper/qnkit.h"

namespace {

constexpr int kDataFileRevision = 102;
constexpr int kFieldSize = 16;  // a date or time field of at most 15 characters
constexpr int kLineSize = QN_MESSAGE_SIZE;

// Line buffers of the device logs: one shared by QnKvrXtnLog and QnKvrXtnLogMsg, one of QnKvrXtnLogT.
char deviceLine[kLineSize];
char deviceLineT[kLineSize];

// Formats "date time text" with the UTC clock into line. A text too long for the
// line is cut, keeping its final line end when it had one.
void FormatDeviceLine(char* line, const char* text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, microsecond = 0;
    QnDatGetPcTime(&year, &month, &day, &hour, &minute, &second, &microsecond);
    char date[2 * kFieldSize];
    char time[2 * kFieldSize];
    snprintf(date, sizeof date, "%04d/%02d/%02d", year, month, day);
    snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", hour, minute, second, microsecond / 1000);
    const int length = snprintf(line, kLineSize, "%s %s %s", date, time, text);
    const size_t textLength = strlen(text);
    if (length >= kLineSize && textLength > 0 && text[textLength - 1] == '\n')
        line[kLineSize - 2] = '\n';
}

// Appends line to the file; 0 when it cannot be opened, else the result of closing it.
int AppendLine(const char* fileName, const char* line) {
    FILE* file = fopen(fileName, "a");
    if (file == nullptr) return 0;
    fprintf(file, "%s", line);
    return fclose(file);
}

}  // namespace

void QnDatLogError(const char* text) {
    if (text == nullptr) text = "";
    char date[kFieldSize] = "";
    char time[kFieldSize] = "";
    struct tm local {};
    if (PlatformLocalTime(PlatformUtcNow().seconds, &local) != 0) {
        strftime(date, sizeof date, "%m/%d/%y", &local);
        strftime(time, sizeof time, "%H:%M:%S", &local);
    }
    FILE* file = fopen("QNDAT.ERR", "a");
    if (file != nullptr) {
        fprintf(file, "[%s] [%s] : %s\n", date, time, text);
        fclose(file);
    }
    printf("ERROR[qndat]: %s\n", text);
}

int QnKvrXtnLog(const char* text) {
    if (text == nullptr) return 0;
    FormatDeviceLine(deviceLine, text);
    AppendLine("QnKvrXtn.err", deviceLine);
    return 0;
}

void QnKvrXtnLogMsg(char* text) {
    if (text == nullptr) return;
    QnKvrXtnLog(text);
    for (int i = 0; i < 3 && text[i] != '\0'; ++i) text[i] = 'x';
}

int QnKvrXtnLogT(const char* text) {
    if (text == nullptr) return 0;
    FormatDeviceLine(deviceLineT, text);
    return AppendLine("QnKvrXtnT.err", deviceLineT);
}

int QnDatRev(int* revision) {
    if (revision != nullptr) *revision = kDataFileRevision;
    return kDataFileRevision;
}

int QnDatSecTimeSplit(double timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                      int* microsecond) {
    return QnSecTimeSplit(timeValue, year, month, day, hour, minute, second, microsecond);
}

int QnDatCalcTimeZoneCorr(int32_t t) { return QnCalcTimeZoneCorr(t); }

int QnDatSecTimeCombine(int year, int month, int day, int hour, int minute, int second, int microsecond,
                        double* timeValue) {
    return QnSecTimeCombine(timeValue, year, month, day, hour, minute, second, microsecond);
}

int QnDatGetPcTime(int* year, int* month, int* day, int* hour, int* minute, int* second, int* microsecond) {
    return QnGetPcTime(nullptr, year, month, day, hour, minute, second, microsecond);
}
