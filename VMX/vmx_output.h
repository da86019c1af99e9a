// The voltmeter's output files: their names, the header written when a run
// starts and one row per read with samples, fixed-width ("fw") or CSV.
//
// Names: YmdHms "VmxData/YYYY-MM-DD-at-hh-mm-ss.<ext>" from the local time at
// the start of the run (the folder made when missing), Single "VmxOutput.<ext>",
// None no file; <ext> is "csv" for format 1, else "asc". A run never writes to
// a file that exists already. Each row opens, appends and closes the file, and
// a write or close that fails is reported like a file that cannot be opened.
#pragma once

// OutputFile and OutputFileBase as the status line shows them before the first run.
void VmxOutputNamePlaceholder();
// A time-stamped name in the folder, which is made when missing: 1, or 0 for a
// null argument or a folder that cannot be made.
int VmxOutputNameMake(const char* folder, const char* extension);
// Names and creates the output file of a run with its header: 1 (also with
// output disabled), or 0 after an error message.
int VmxOutputCreate();
// Appends the row of the last read: 1 (also with output disabled), or 0 after an error message.
int VmxOutputWriteRow();
// VmxOutputWriteRow with its result dropped; always 1.
int VmxOutputWriteRowOk();
