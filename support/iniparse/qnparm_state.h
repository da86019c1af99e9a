// The parser's process-wide state, shared by the files of the parser only.
#pragma once

#include <cstdio>

#include "support/iniparse/qnparm.h"

struct IniParserState {
    char IniPath[INI_TEXT_SIZE];  // name given to IniOpen, for messages
    FILE* File;
    int LineNumber;
    int LookAhead;  // next character, already read; EOF (-1) at end of file
    char Token[INI_TEXT_SIZE];
    int TokenLength;
    IniTokenType TokenType;
    char FullMessage[INI_TEXT_SIZE];
    char KeywordMessage[INI_TEXT_SIZE];
    IniMsgFunction ErrorIniFunction;
    IniMsgFunction WarnIniFunction;
};

extern IniParserState IniState;
