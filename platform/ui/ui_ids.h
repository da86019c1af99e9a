// Logical ids (the programs' resource, command and control ids) and wx ids.
//
// wx refuses menu and window ids of 0x7FFF and above and keeps 4999..5999 for
// its own standard ids. Logical ids in those ranges, and in 0x6000..0x7FFE
// where the map hands out its wx ids, get a wx id from 0x6000 up on first use;
// every other id is its own wx id. Logical 1 (OK) and 2 (Cancel) are wxID_OK
// and wxID_CANCEL, so that the framework's dialog handling applies to them.
#pragma once

// The wx id of a logical id; wxID_NONE when the map is full. Negative ids
// (wxID_ANY, "no id") are returned unchanged.
int UiWxId(int logicalId);

// The logical id of a wx id; ids that the map did not hand out are unchanged.
int UiLogicalId(int wxId);
