// Scan data of the open file: open with the header checks, reading one buffer
// of points at any start point, conversion to traces and DC offsets.
// Failures leave their text in ErrorText; some are shown at once with ReportError.
#pragma once

#include <cstdint>

#include "Utilities/View/viewer/view_app.h"

// Reads the header, sets FormatKind, the file names, the tables and the buffers: 1, or 0
// with the reason in ErrorText. A header read failure is shown at once.
int OpenAscFile(ViewAppState& app, const char* path);
// Reads up to count points from firstPoint into rows 0.. of RawRows: the number read.
// A start below 0, a failed open or seek, and a start past the data are shown.
int ReadAscPoints(ViewAppState& app, int64_t firstPoint, int count);
// Column and trace tables, sizes, TracesShown = TraceCount, FirstTrace = 0, StartPoint = 0: 1.
int SetColumnDefaults(ViewAppState& app);
// PointsPerBuffer from Blocks (at least 1 block): 1.
int ComputeBufferSizes(ViewAppState& app);
// TraceCount from the columns, TracesShown = TraceCount, FirstTrace = 0: 1.
int CountTraces(ViewAppState& app);
// Trace kinds and names from the columns: 1.
int BuildTraceNames(ViewAppState& app);
// RawRows into TraceSamples (analog in offset binary, digital bits 0 or 1) and the DC
// offsets when RecomputeOffset asks for them: 1.
int ConvertScan(ViewAppState& app);
// Grows the buffers to the sizes and fills every trace with its DC offset: BuffersReady.
int AllocateScanBuffers(ViewAppState& app);
