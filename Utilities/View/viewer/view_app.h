// The viewer's state: every field of the application object that the scan
// reader, the plot window and the dialogs read or write, as one plain record
// without a window. The program's application class holds one (ViewTheApp()
// returns it once InitViewer has run).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Utilities/View/scan/scan_format.h"

constexpr int VIEW_MAX_COLUMNS = 11;
constexpr int VIEW_MAX_TRACES = 13;
constexpr int VIEW_DIGITAL_BITS = 4;
constexpr int VIEW_NAME_SIZE = 12;  // names of columns, bits and traces, zero included
constexpr int VIEW_SCRATCH_SIZE = 256;

// Column and trace kinds.
enum ViewKind {
    ViewKindAnalog = 1,
    ViewKindDigital = 2,  // a digital-word column, or one bit of it as a trace
};

// Make one with ViewAppState{} (every number 0) and fill it with InitViewer.
struct ViewAppState {
    // Start-up.
    int WorkAreaWidth;
    int WorkAreaHeight;
    std::string CurrentFolder;  // "." when it cannot be had
    std::string InitialFolder;  // where the Open dialog starts
    std::string AppName;        // "Plotwin"
    std::string RevisionDate;   // "2010/08/30"
    std::string ErrorText;      // text of the last message
    char Scratch[VIEW_SCRATCH_SIZE];

    // Display settings.
    int ShiftBy;      // right shift before plotting, MinShift .. SampleBits - 1
    int MinShift;     // 0
    int SampleBits;   // 24
    int TracesShown;  // traces on screen at once
    int FirstSample;  // horizontal scroll position within the buffer
    int FirstTrace;   // vertical scroll position: trace of the top slot
    int ColorScheme;  // 0 Monochrome, 1 Green, 2 Blue, 3 Brown
    int Clipping;
    int AutoDcOffset;
    int StatusBarShown;

    // Draw and data requests.
    int FullRedraw;
    int RecomputeOffset;
    int BuffersReady;

    // Sizes.
    int StepPoints;       // 128, the points of one block
    int Blocks;           // at least 1
    int PointsPerBuffer;  // Blocks * StepPoints
    int ColumnCount;      // 5
    int DigitalBits;      // 4
    int TraceCount;       // ColumnCount + DigitalBits - 1 = 8
    int MaxColumns;       // 11
    int MaxTraces;        // 13

    // Column tables.
    int ColumnOrder[VIEW_MAX_COLUMNS];
    int ColumnKind[VIEW_MAX_COLUMNS];
    char ColumnName[VIEW_MAX_COLUMNS][VIEW_NAME_SIZE];
    char BitName[VIEW_DIGITAL_BITS][VIEW_NAME_SIZE];

    // Trace tables.
    int TraceKind[VIEW_MAX_TRACES];
    char TraceName[VIEW_MAX_TRACES][VIEW_NAME_SIZE];
    double OffsetSum[VIEW_MAX_TRACES];
    int DcOffset[VIEW_MAX_TRACES];

    // Buffers: RawRows holds PointsPerBuffer rows of ColumnCount values (row k is
    // point StartPoint + k); TraceSamples holds TraceCount runs of PointsPerBuffer
    // converted samples (sample k of trace t at t * PointsPerBuffer + k). Both only grow.
    std::vector<int32_t> RawRows;
    std::vector<int32_t> TraceSamples;
    int64_t RawBytesAllocated;
    int64_t SampleBytesAllocated;

    // The open file.
    int SignBitMask;  // 0x800000
    int FormatKind;   // ScanFormatKind of the last file whose format was recognised
    int FileOpen;
    int64_t StartPoint;  // file point of the buffer's first row
    int64_t DataOffset[SCAN_FORMAT_KINDS];  // byte of point 0 per format kind
    int LineBytes[SCAN_FORMAT_KINDS];       // bytes of one data line per format kind
    int MalformedShown;  // 1 once a data line of the open file was reported as not matching

    // File names.
    std::string DataFilePath;    // full path
    std::string DataFileFolder;  // folder with its trailing "/"
    std::string DataFileName;    // name with extension
    std::string DataFileTitle;   // name without extension
    std::string DataFileExt;     // extension with its dot
    std::string ShownFileName;   // name of the file whose buffer is on screen
};

// The one application record, as stored by InitViewer; null before.
ViewAppState* ViewTheApp();
