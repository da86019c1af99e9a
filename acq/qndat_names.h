// Name tables of A/D models, GPS models and the enumerations that describe
// acquisition settings. All texts are constant.
//
// Id-to-name functions take the index as unsigned (a negative one is too large)
// and give the last text of their table for any index beyond it. Name-to-id
// functions compare exactly, letter case included; they give 0 (id untouched)
// for a null name or pointer, else 1, also for an unknown name. The tables do
// not round-trip: the GPS names read are upper case ("TRIMBLE") while the names
// given are not ("Trimble"), and id 0 ("none") has no name that reads back.
#pragma once

int QnDatAtodNameToId(const char* name, int* id);  // unknown names give id 0
int QnDatGpsNameToId(const char* name, int* id);   // unknown names give id -1
const char* QnDatAtodIdToName(int id);             // unknown ids give "ATOD UNKNOWN"

const char* QnDatGpsModelName(int id);
const char* QnDatPointTypeName(int id);
const char* QnDatTimeSourceName(int id);
const char* QnDatAtodFormatName(int id);
const char* QnDatTimeFormatName(int id);
const char* QnDatFileNamingName(int id);
const char* QnDatTriggerName(int id);
const char* QnDatLevelName(int id);
const char* QnDatEdgeName(int id);
const char* QnDatTimeMethodName(int id);
