// The tokenizer and the typed readers over arbitrary bytes. The first byte
// chooses the reader that walks the file to its end.
#include <cstring>

#include "fuzz/fuzz_input_file.h"
#include "support/iniparse/qnparm.h"

static void FormatReport(const char* text) {
    PrepareFullMsg(text);
}

// One step through the file with the chosen reader.
static void ReadOnce(int reader) {
    int i = 0;
    unsigned u = 0;
    unsigned long ul = 0;
    double d = 0;
    switch (reader) {
        case 0: GetToken(); break;
        case 1: GetInt(&i, "int"); break;
        case 2: GetUint(&u, "uint"); break;
        case 3: GetUlong(&ul, "ulong"); break;
        case 4: GetHex(&u, "hex"); break;
        case 5: GetFloat(&d, "float"); break;
        case 6: GetOnOff(&i, "onoff"); break;
        case 7: {
            // The token is its own keyword: the key tests then read on.
            GetToken();
            char keyword[INI_TEXT_SIZE];
            snprintf(keyword, sizeof keyword, "%s", GetTokenPtr());
            if (keyword[0] % 2 == 0)
                KeywordEquals(keyword);
            else
                ChannelKeywordEquals(keyword, -3, 9, &i);
            break;
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const IniMsgFunction installed = SetErrorIniFunction(FormatReport);
    (void)installed;
    if (size == 0) return 0;
    const int reader = data[0] % 8;
    if (!IniOpen(FuzzInputFile(data + 1, size - 1))) return 0;
    // Every step uses at least one character, so the end comes within size + 1 steps.
    size_t steps = 0;
    do ReadOnce(reader);
    while (GetTokenType() != TokenEnd && ++steps <= size + 1);
    if (GetTokenType() != TokenEnd) abort();
    IniClose();
    return 0;
}
