// Tokenizer: skips white space and ';' comments, counts lines, reads one token per call.
//
// Recovery: after a reported failure the next GetToken goes on with the first
// character that was not used (the one that did not fit into the token, or the
// line end that cut an open quoted string). Character classes are ASCII.
#include <cstring>

#include "support/iniparse/qnparm_state.h"

static int NextChar() {
    return IniState.File != nullptr ? getc(IniState.File) : EOF;
}

static bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

static bool IsHexDigit(int c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

static bool StartsWord(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '/';
}

static bool InWord(int c) {
    return StartsWord(c) || IsDigit(c);
}

int QN_CALL AddToToken(int character) {
    if (IniState.TokenLength >= 0 && IniState.TokenLength < INI_TEXT_SIZE) {
        IniState.Token[IniState.TokenLength++] = static_cast<char>(character);
        return 1;
    }
    IniState.TokenType = TokenError;
    IniState.Token[INI_TEXT_SIZE - 1] = '\0';
    return IniReportError("internal token length exceeded");
}

int QN_CALL SkipSpace(int character) {
    int c = character;
    for (;;) {
        if (c == ';') {
            do c = NextChar();
            while (c != '\n' && c != EOF);
            continue;
        }
        if (!IsSpace(c)) return c;
        if (c == '\n') ++IniState.LineNumber;
        c = NextChar();
    }
}

// Gathers c into the token and reads the next character into c; 0 when the token is full.
static int Gather(int& c) {
    if (!AddToToken(c)) return 0;
    c = NextChar();
    return 1;
}

static int GatherWhile(int& c, bool (*belongs)(int)) {
    while (belongs(c))
        if (!Gather(c)) return 0;
    return 1;
}

// Ends a token: terminates the text and keeps c, the first character after it, as look-ahead.
static IniTokenType Finish(IniTokenType type, int c) {
    IniState.LookAhead = c;
    if (!AddToToken('\0')) return TokenError;
    IniState.TokenType = type;
    return type;
}

// Ends a token that overflowed (already reported); c was not gathered.
static IniTokenType Overflowed(int c) {
    IniState.LookAhead = c;
    return TokenError;
}

// After "0x": hex digits, the prefix dropped; no digit gives an empty TokenOther.
static IniTokenType ReadHex() {
    IniState.TokenLength = 0;
    int c = NextChar();
    if (!IsHexDigit(c)) return Finish(TokenOther, c);
    if (!GatherWhile(c, IsHexDigit)) return Overflowed(c);
    return Finish(TokenHex, c);
}

// Sign or digits, then digits; ".digits" makes a decimal, and after it "e[sign]digits" an exponent.
static IniTokenType ReadNumber(int c) {
    const int first = c;
    Gather(c);
    if (first == '0' && c == 'x') return ReadHex();
    if (!GatherWhile(c, IsDigit)) return Overflowed(c);
    if (c != '.') return Finish(TokenInteger, c);
    if (!Gather(c) || !GatherWhile(c, IsDigit)) return Overflowed(c);
    if (c != 'e' && c != 'E') return Finish(TokenDecimal, c);
    if (!Gather(c)) return Overflowed(c);
    if ((c == '+' || c == '-') && !Gather(c)) return Overflowed(c);
    if (!GatherWhile(c, IsDigit)) return Overflowed(c);
    return Finish(TokenExponent, c);
}

// After the opening quote: text up to the closing quote on the same line.
static IniTokenType ReadString() {
    int c = NextChar();
    while (c != '"') {
        if (c == '\n' || c == EOF) {
            IniState.LookAhead = c;
            if (!AddToToken('\0')) return TokenError;
            IniState.TokenType = TokenError;
            IniReportError("missing quote on string");
            return TokenError;
        }
        if (!Gather(c)) return Overflowed(c);
    }
    return Finish(TokenString, NextChar());
}

static IniTokenType EndOfFile() {
    IniState.Token[0] = '\0';
    IniState.LookAhead = ' ';
    IniState.TokenType = TokenEnd;
    return TokenEnd;
}

IniTokenType QN_CALL GetToken() {
    int c = SkipSpace(IniState.LookAhead);
    IniState.LookAhead = c;
    IniState.TokenLength = 0;
    if (c == EOF) return EndOfFile();
    if (StartsWord(c)) return GatherWhile(c, InWord) ? Finish(TokenWord, c) : Overflowed(c);
    if (IsDigit(c) || c == '+' || c == '-') return ReadNumber(c);
    if (c == '"') return ReadString();
    const IniTokenType type = c == '=' ? TokenEquals : TokenOther;
    Gather(c);
    return Finish(type, c);
}

const char* QN_CALL GetTokenPtr() {
    return IniState.Token;
}

IniTokenType GetTokenType() {
    return IniState.TokenType;
}

int IniIsWord(const char* text) {
    if (text == nullptr || !StartsWord(static_cast<unsigned char>(text[0]))) return 0;
    const size_t length = strlen(text);
    if (length >= INI_TEXT_SIZE) return 0;
    for (size_t i = 1; i < length; ++i)
        if (!InWord(static_cast<unsigned char>(text[i]))) return 0;
    return 1;
}

FILE* QN_CALL GetFilePtr() {
    return IniState.File;
}
