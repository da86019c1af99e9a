// Keyword-file parser: a tokenizer over one open settings file and the typed
// readers that settings readers are written with.
//
// All functions share one process-wide parser state and serve one file at a
// time. Failures are reported through the installed error function and
// answered with the failure result (0, or type 0 from GetToken).
#pragma once

#include <cstdio>

#include "support/helper/qn_call.h"

// Takes the bare text of a report; may return (the parser then returns its failure result).
typedef void (*IniMsgFunction)(const char* text);

enum IniTokenType {
    TokenEnd = -1,      // end of file; the token text is empty
    TokenError = 0,     // no token: a failure was reported
    TokenWord = 1,      // letters, digits, '_' and '/', starting with a letter, '_' or '/'
    TokenEquals = 2,    // "="
    TokenHex = 3,       // "0x" and hex digits; the text holds the digits only
    TokenInteger = 4,   // optional sign and digits (a lone sign too)
    TokenDecimal = 5,   // an integer followed by '.' and digits
    TokenExponent = 6,  // a decimal followed by 'e' or 'E', an optional sign and digits
    TokenString = 7,    // a quoted string on one line; the text is between the quotes
    TokenOther = 9,     // any other single character
};

// One row of a keyword table; a table ends with a row whose name is null.
struct IniMatchEntry {
    const char* name;
    int value;
};

constexpr int INI_TEXT_SIZE = 256;  // path, token and message buffers

extern "C" {

int QN_CALL IniOpen(const char* fileName);
int QN_CALL IniClose();

// Install the error or warning function; each returns the function just installed.
IniMsgFunction QN_CALL SetErrorIniFunction(IniMsgFunction function);
IniMsgFunction QN_CALL SetWarnIniFunction(IniMsgFunction function);
// Calls the current error function with text and returns 0, for readers' own reports.
int IniReportError(const char* text);
// "ERROR[<path>] : line <n> : <text>", cut to 255 characters; valid until the next call.
const char* QN_CALL PrepareFullMsg(const char* text);
// Show PrepareFullMsg(text) on standard output; the error function then ends the process (exit code 1).
void DefaultErrorIniFunction(const char* text);
void DefaultWarnIniFunction(const char* text);

int QN_CALL AddToToken(int character);
int QN_CALL SkipSpace(int character);
IniTokenType QN_CALL GetToken();
const char* QN_CALL GetTokenPtr();
// Type of the last token, as GetToken returned it.
IniTokenType GetTokenType();
// 1 when the whole text reads as one word token (so it may be written unquoted), else 0.
int IniIsWord(const char* text);
FILE* QN_CALL GetFilePtr();

int QN_CALL Match(const char* word);
int QN_CALL MatchTable(const IniMatchEntry* table, int* value, int* index);
int QN_CALL KeywordEquals(const char* keyword);
int QN_CALL ChannelKeywordEquals(const char* keyword, int low, int high, int* channel);

int QN_CALL GetOnOff(int* value, const char* errorText);
int QN_CALL GetInt(int* value, const char* errorText);
int QN_CALL GetUint(unsigned int* value, const char* errorText);
int QN_CALL GetUlong(unsigned long* value, const char* errorText);
int QN_CALL GetHex(unsigned int* value, const char* errorText);
int QN_CALL GetFloat(double* value, const char* errorText);

}  // extern "C"
