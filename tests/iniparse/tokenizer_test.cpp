/*
 * Checks how the parser cuts a text into tokens, how it reports unclosed and overlong ones, and
 * what opening, closing and replacing a file do to its state. The table tests go through TokensOf,
 * which opens a text, reads a fixed number of tokens and closes it, and Describe turns the lists
 * into comparable text. The parser keeps one open file, one current token and one error function
 * for the whole program. Tests that provoke reports need an IniReportRecorder first, because the
 * default error function ends the process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/iniparse/ini_recorder.h"

namespace {

// Holds its own copy of the text, so a list of tokens stays valid while the parser goes on
// reading.
struct Token {
    IniTokenType type;
    std::string text;
};

// Reads exactly count tokens and does not stop at TokenEnd, so a case can also check reads past
// the end. A failed open is noted with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
std::vector<Token> TokensOf(const std::string& input, size_t count) {
    std::vector<Token> tokens;
    EXPECT_EQ(OpenText(input), 1);
    for (size_t i = 0; i < count; ++i) {
        const IniTokenType type = GetToken();
        EXPECT_EQ(GetTokenType(), type);
        tokens.push_back({type, GetTokenPtr()});
    }
    IniClose();
    return tokens;
}

// Token has no comparison operator, so lists are compared as text, which also makes a failure
// readable. A word Key becomes the number of TokenWord followed by :'Key' and a blank.
std::string Describe(const std::vector<Token>& tokens) {
    std::string text;
    for (const Token& t : tokens) text += std::to_string(t.type) + ":'" + t.text + "' ";
    return text;
}

TEST(Tokenizer, TokensOfEachKind) {
    struct Case {
        const char* legend;
        std::string input;
        std::vector<Token> tokens;  // ends with at least one TokenEnd
    };
    // Where a token stops, the next one starts with the same character. "0X1F" gives "0" and then
    // "X1F", since only a small x makes a hex prefix, and "1e5" gives "1" and "e5", since an
    // exponent needs a point before it. Lone signs and "2.5e" pass as tokens here; GetInt and
    // GetFloat refuse them later. In "\xE9z" the escape ends at z, which is no hex digit.
    const Case cases[] = {
        {"blanks, newlines and comments only: end, and end again", " \t\n; note\n\r\v\f;last", {{TokenEnd, ""}, {TokenEnd, ""}}},
        {"key=value without blanks", "Key=5", {{TokenWord, "Key"}, {TokenEquals, "="}, {TokenInteger, "5"}, {TokenEnd, ""}}},
        {"comment right after a value", "Key=abc;note\nNext", {{TokenWord, "Key"}, {TokenEquals, "="}, {TokenWord, "abc"}, {TokenWord, "Next"}, {TokenEnd, ""}}},
        {"hexadecimal drops its prefix", "0x1F", {{TokenHex, "1F"}, {TokenEnd, ""}}},
        {"0X is an integer then a word", "0X1F", {{TokenInteger, "0"}, {TokenWord, "X1F"}, {TokenEnd, ""}}},
        {"0x without digits is an empty other", "0x 7", {{TokenOther, ""}, {TokenInteger, "7"}, {TokenEnd, ""}}},
        {"a signed 0x is an integer then a word", "-0x10", {{TokenInteger, "-0"}, {TokenWord, "x10"}, {TokenEnd, ""}}},
        {"digits then a point", "3.", {{TokenDecimal, "3."}, {TokenEnd, ""}}},
        {"sign, point and digit", "-.5", {{TokenDecimal, "-.5"}, {TokenEnd, ""}}},
        {"a leading point is a character", ".5", {{TokenOther, "."}, {TokenInteger, "5"}, {TokenEnd, ""}}},
        {"exponent with sign", "2.5e-3", {{TokenExponent, "2.5e-3"}, {TokenEnd, ""}}},
        {"exponent with capital E and plus", "+1.0E+06", {{TokenExponent, "+1.0E+06"}, {TokenEnd, ""}}},
        {"exponent without digits", "2.5e", {{TokenExponent, "2.5e"}, {TokenEnd, ""}}},
        {"no exponent without a point", "1e5", {{TokenInteger, "1"}, {TokenWord, "e5"}, {TokenEnd, ""}}},
        {"lone signs", "- +", {{TokenInteger, "-"}, {TokenInteger, "+"}, {TokenEnd, ""}}},
        {"a dot splits a file name", "notepad.exe", {{TokenWord, "notepad"}, {TokenOther, "."}, {TokenWord, "exe"}, {TokenEnd, ""}}},
        {"words take '_', '/' and digits", "_a/b9 /x", {{TokenWord, "_a/b9"}, {TokenWord, "/x"}, {TokenEnd, ""}}},
        {"';' inside a quoted string", "\"a;b\" c", {{TokenString, "a;b"}, {TokenWord, "c"}, {TokenEnd, ""}}},
        {"empty quoted string", "\"\"", {{TokenString, ""}, {TokenEnd, ""}}},
        {"a quote ends a word", "abc\"d e\"", {{TokenWord, "abc"}, {TokenString, "d e"}, {TokenEnd, ""}}},
        {"'#' starts no comment", "#x", {{TokenOther, "#"}, {TokenWord, "x"}, {TokenEnd, ""}}},
        {"characters above 127 are others", "\xE9z", {{TokenOther, "\xE9"}, {TokenWord, "z"}, {TokenEnd, ""}}},
        {"CR LF line ends", "a\r\nb\r\n", {{TokenWord, "a"}, {TokenWord, "b"}, {TokenEnd, ""}}},
        {"comment at the end without a newline", "a ;x", {{TokenWord, "a"}, {TokenEnd, ""}}},
    };
    // One recorder spans all cases, so reports add up and the check after the loop covers every
    // input.
    IniReportRecorder recorder;
    for (const Case& c : cases) {
        const std::vector<Token> got = TokensOf(c.input, c.tokens.size());
        EXPECT_EQ(Describe(got), Describe(c.tokens)) << c.legend;
    }
    EXPECT_TRUE(IniReports().empty());
}

// A text is a word exactly when, written bare, it reads back as that one word token.
TEST(Tokenizer, IsWordAgreesWithTheWordTokenRead) {
    IniReportRecorder recorder;
    const std::string longest(255, 'w');
    // The first four are words, with 255 characters as the longest. The others fail in different
    // ways: a split at '.', blank or '-', a leading digit, no text, quotes, and one character too
    // many.
    const std::vector<std::string> texts = {"QnKvrXtn0", "_a/b_9", "/", longest, "Qn.Kvr", "Qn Kvr",
                                            "Qn-Kvr", "0Kvr", "", "\"Kvr\"", longest + "w"};
    for (const std::string& text : texts) {
        // The second token has to be TokenEnd: "Qn Kvr" starts with a proper word too, but more
        // follows it.
        const std::vector<Token> tokens = TokensOf(text, 2);
        const bool readsBack = tokens[0].type == TokenWord && tokens[0].text == text && tokens[1].type == TokenEnd;
        EXPECT_EQ(IniIsWord(text.c_str()), readsBack ? 1 : 0) << "'" << text << "': " << Describe(tokens);
    }
    EXPECT_EQ(IniIsWord(nullptr), 0);
}

TEST(Tokenizer, OpenQuoteIsReportedAndReadingGoesOnAtTheLineEnd) {
    IniReportRecorder recorder;
    ASSERT_EQ(OpenText("; comment\n\nKey = \"open;\nNext"), 1);
    EXPECT_EQ(GetToken(), TokenWord);
    EXPECT_EQ(GetToken(), TokenEquals);
    EXPECT_EQ(GetToken(), TokenError);
    EXPECT_EQ(GetTokenType(), TokenError);
    // The ';' belongs to the open string and starts no comment. The string stops at the line end,
    // so Next on the following line is read normally.
    EXPECT_STREQ(GetTokenPtr(), "open;");
    EXPECT_EQ(IniReports(), std::vector<std::string>{FullMessage("test.ini", 3, "missing quote on string")});
    EXPECT_EQ(GetToken(), TokenWord);
    EXPECT_STREQ(GetTokenPtr(), "Next");
    EXPECT_EQ(GetToken(), TokenEnd);
}

TEST(Tokenizer, TokensOver255CharactersAreCutAndReported) {
    struct Case {
        const char* legend;
        std::string input;
        IniTokenType firstType;
        std::string firstText;
        std::string next;  // text of the token after
    };
    const std::string w255(255, 'w'), w256(256, 'w'), w300(300, 'w');
    const std::string d300(300, '7');
    // The character that breaks the limit is consumed and lost. Of 300 digits 255 are kept, the
    // 256th is dropped and 44 remain for the next token. The "0x" takes no room, but "1." does:
    // 253 digits fit after it, one is dropped and 46 remain.
    const Case cases[] = {
        {"word of 255 fits", w255 + " x", TokenWord, w255, "x"},
        {"word of 256 is refused", w256 + " x", TokenError, w255, "x"},
        {"word of 300 goes on after the 256th", w300, TokenError, w255, std::string(44, 'w')},
        {"quoted string of 255 fits", "\"" + w255 + "\" x", TokenString, w255, "x"},
        {"quoted string of 256 is refused", "\"" + w256 + "\"", TokenError, w255, ""},
        {"integer of 300 digits", d300, TokenError, d300.substr(0, 255), d300.substr(0, 44)},
        {"hex of 300 digits", "0x" + d300, TokenError, d300.substr(0, 255), d300.substr(0, 44)},
        {"decimal of 300 digits", "1." + d300, TokenError, "1." + d300.substr(0, 253), d300.substr(0, 46)},
    };
    for (const Case& c : cases) {
        IniReportRecorder recorder;
        ASSERT_EQ(OpenText(c.input), 1) << c.legend;
        EXPECT_EQ(GetToken(), c.firstType) << c.legend;
        EXPECT_EQ(GetTokenPtr(), c.firstText) << c.legend;
        const std::vector<std::string> expected =
            c.firstType == TokenError
                ? std::vector<std::string>{FullMessage("test.ini", 1, "internal token length exceeded")}
                : std::vector<std::string>{};
        // Compared before the next GetToken, so that only reports of the first token count.
        EXPECT_EQ(IniReports(), expected) << c.legend;
        GetToken();
        EXPECT_EQ(GetTokenPtr(), c.next) << c.legend;
    }
}

TEST(Tokenizer, OpenAndCloseFailures) {
    IniReportRecorder recorder;
    // The folder is not removed afterwards, so a second run in the same place finds it and must
    // accept EEXIST.
    ASSERT_EQ(mkdir("folder.ini", 0755) == 0 || errno == EEXIST, true);
    EXPECT_EQ(IniOpen("missing.ini"), 0);
    EXPECT_EQ(IniOpen("folder.ini"), 0) << "a directory must not open as an empty file";
    EXPECT_EQ(GetFilePtr(), nullptr);
    EXPECT_EQ(GetToken(), TokenEnd) << "no file open reads as end of file";
    EXPECT_EQ(IniClose(), 0);
    // The failed close names folder.ini: messages keep the name of the last open tried, even when
    // that open failed.
    EXPECT_EQ(IniReports(), (std::vector<std::string>{
                                FullMessage("missing.ini", 1, "unable to open .ini file"),
                                FullMessage("folder.ini", 1, "unable to open .ini file"),
                                FullMessage("folder.ini", 1, "unable to close .ini file"),
                            }));
}

TEST(Tokenizer, OverlongNamesAreCutInMessages) {
    IniReportRecorder recorder;
    const std::string path(300, 'p');
    EXPECT_EQ(IniOpen(path.c_str()), 0);
    ASSERT_EQ(IniReports().size(), 1u);
    // Two cuts apply: the name to 255 characters, then the whole message to 255. "ERROR[" takes 6,
    // so 249 characters of the name are left and the rest of the message is lost.
    EXPECT_EQ(IniReports()[0], FullMessage(path.substr(0, 255), 1, "unable to open .ini file").substr(0, 255));

    // A keyword of 255 characters without its '=' makes a report longer than the message buffer.
    IniReports().clear();
    const std::string keyword(255, 'k');
    ASSERT_EQ(OpenText(keyword + " 5"), 1);
    GetToken();
    EXPECT_EQ(KeywordEquals(keyword.c_str()), 0);
    ASSERT_EQ(IniReports().size(), 1u);
    // The bare text is cut to 255 first and the full message again after that. The 27 characters
    // of prefix and the 22 before the keyword leave room for 206 of its 255 letters.
    const std::string bare = ("expected = sign after " + keyword + " keyword").substr(0, 255);
    EXPECT_EQ(IniReports()[0], FullMessage("test.ini", 1, bare).substr(0, 255));
}

TEST(Tokenizer, OpenWhileAFileIsOpenStartsTheNewFileClean) {
    IniReportRecorder recorder;
    ASSERT_EQ(OpenText("first=x\n\n\n", "a.ini"), 1);
    EXPECT_EQ(GetToken(), TokenWord);  // the look-ahead now holds '='
    // No IniClose comes before this second open. If the '=' held from a.ini survived, it would be
    // the first token here instead of Key.
    ASSERT_EQ(OpenText("Key \"open\n", "b.ini"), 1);
    EXPECT_EQ(GetToken(), TokenWord);
    EXPECT_STREQ(GetTokenPtr(), "Key");
    EXPECT_EQ(GetToken(), TokenError);
    EXPECT_EQ(IniReports(), std::vector<std::string>{FullMessage("b.ini", 1, "missing quote on string")});
    EXPECT_EQ(IniClose(), 1);
    EXPECT_EQ(GetFilePtr(), nullptr);
}

// Works without a recorder because it sets the functions itself; passing null leaves the defaults
// installed for the tests that follow.
TEST(Tokenizer, ErrorAndWarningFunctions) {
    EXPECT_EQ(SetErrorIniFunction(RecordIniReport), &RecordIniReport) << "returns the function just installed";
    EXPECT_EQ(SetErrorIniFunction(nullptr), &DefaultErrorIniFunction) << "null installs the default";
    EXPECT_EQ(SetWarnIniFunction(nullptr), &DefaultWarnIniFunction);

    testing::internal::CaptureStdout();
    DefaultWarnIniFunction("just so");
    const std::string shown = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix. A
    // warning carries the same "ERROR[" as an error.
    EXPECT_EQ(shown.rfind("ERROR[", 0), 0u) << shown;
    EXPECT_NE(shown.find(" : just so"), std::string::npos) << shown;

    // The call runs in a child process, so its exit with status 1 does not end the test run.
    EXPECT_EXIT(DefaultErrorIniFunction("fatal"), testing::ExitedWithCode(1), "");
}

}  // namespace
