/*
 * Feeds short texts to the typed readers of the keyword-file parser and checks the result, the
 * stored value and the exact reports. Match, MatchTable, KeywordEquals and ChannelKeywordEquals
 * judge the token already read, so those tests call GetToken first; the Get readers fetch the next
 * token themselves. Open file, current token and report list are shared by the whole program. An
 * IniReportRecorder therefore has to exist before the text is opened: it empties the list, and its
 * destructor closes the file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/iniparse/ini_recorder.h"

namespace {

const char kBad[] = "bad value";

std::vector<std::string> Reports(std::initializer_list<std::string> texts) {
    std::vector<std::string> full;
    for (const std::string& t : texts) full.push_back(FullMessage("test.ini", 1, t));
    return full;
}

TEST(Readers, MatchAndTables) {
    IniReportRecorder recorder;
    // The table is passed without a size, so the entry with the null name has to stay last. "beta"
    // and "BETA" are equal without case, which makes the order of the entries matter.
    const IniMatchEntry table[] = {{"Alpha", 1}, {"beta", 2}, {"BETA", 3}, {nullptr, 0}};
    ASSERT_EQ(OpenText("bEtA gamma"), 1);
    GetToken();
    EXPECT_EQ(Match("BETA"), 1);
    // The whole word has to agree: "bet" is only the start of the token and "betaa" goes one
    // letter beyond it.
    EXPECT_EQ(Match("bet"), 0);
    EXPECT_EQ(Match("betaa"), 0);
    int value = 0, index = 0;
    EXPECT_EQ(MatchTable(table, &value, &index), 1);
    EXPECT_EQ(value, 2) << "the first of equal names wins";
    EXPECT_EQ(index, 1);

    GetToken();
    // 77 and 88 differ from the table's values and from -1, so outputs left alone can be told from
    // outputs written.
    value = 77, index = 88;
    EXPECT_EQ(MatchTable(table, &value, &index), 0);
    EXPECT_EQ(value, 77) << "no match leaves the outputs";
    EXPECT_EQ(index, 88);
    // A null table also gives 0 but sets both outputs to -1, unlike a search that finds nothing.
    EXPECT_EQ(MatchTable(nullptr, &value, &index), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(MatchTable(table, nullptr, nullptr), 0);
    EXPECT_TRUE(IniReports().empty());
}

TEST(Readers, KeywordEquals) {
    IniReportRecorder recorder;
    ASSERT_EQ(OpenText("Key = 1 Key 2 Other ="), 1);
    GetToken();
    EXPECT_EQ(KeywordEquals("key"), 1);
    // KeywordEquals has consumed the '=', so these two reads pass "1" and stop at the second Key.
    GetToken();
    GetToken();
    EXPECT_EQ(KeywordEquals("Key"), 0);
    EXPECT_STREQ(GetTokenPtr(), "2") << "the token after the key has been read";
    GetToken();
    EXPECT_EQ(KeywordEquals("Key"), 0);
    EXPECT_STREQ(GetTokenPtr(), "Other") << "another word reads nothing";
    // Only the matching keyword without its '=' is reported; the mismatch on "Other" stays silent,
    // so a caller can try one keyword after another.
    EXPECT_EQ(IniReports(), Reports({"expected = sign after Key keyword"}));
}

TEST(Readers, ChannelKeywordEquals) {
    struct Case {
        const char* legend;
        const char* input;
        int result;
        int channel;
        std::vector<std::string> reports;
    };
    // 4294967296 is 2^32 and would become the valid channel 0 if cut to 32 bits, so it has to be
    // refused as a number, not by the range check.
    const Case cases[] = {
        {"lowest channel", "Ch 0 =", 1, 0, {}},
        {"highest channel", "ch 7 =", 1, 7, {}},
        {"one above", "Ch 8 =", 0, -5, Reports({"channel number must be > -1 and < 8"})},
        {"one below", "Ch -1 =", 0, -5, Reports({"channel number must be > -1 and < 8"})},
        {"quoted channel", "Ch \"3\" =", 0, -5, Reports({"expected channel number after Ch keyword"})},
        {"channel beyond int", "Ch 4294967296 =", 0, -5, Reports({"expected channel number after Ch keyword"})},
        {"no equals sign", "Ch 3 5", 0, -5, Reports({"expected = sign after Ch # keyword"})},
        {"another word", "Cha 3 =", 0, -5, {}},
    };
    for (const Case& c : cases) {
        IniReportRecorder recorder;
        ASSERT_EQ(OpenText(c.input), 1) << c.legend;
        GetToken();
        // -5 is outside 0 to 7 and is no channel tried here, so finding it again proves that a
        // failed call wrote nothing.
        int channel = -5;
        EXPECT_EQ(ChannelKeywordEquals("Ch", 0, 7, &channel), c.result) << c.legend;
        EXPECT_EQ(channel, c.channel) << c.legend;
        EXPECT_EQ(IniReports(), c.reports) << c.legend;
    }
}

TEST(Readers, ConvertNextToken) {
    enum Reader { OnOff, Int, Uint, Ulong, Hex, Float };
    struct Case {
        const char* legend;
        Reader reader;
        const char* input;
        int result;
        double value;  // stored value; the sentinel 42 when the reader fails
        int reports;   // how many times kBad is reported
    };
    // Limits are tried with their neighbours. 4294967303 is 2^32 + 7, which 32 bits would turn
    // into 7. 1.0e400 and 1.0e-400 lie outside the range of a double. The largest ulong rounds to
    // 2^64 as a double on both sides of the comparison.
    const Case cases[] = {
        {"on", OnOff, "on", 1, 1, 0},
        {"On", OnOff, "On", 1, 1, 0},
        {"quoted OFF", OnOff, "\"OFF\"", 1, 0, 0},
        {"1 is no switch", OnOff, "1", 0, 42, 1},
        {"end of file is no switch", OnOff, "", 0, 42, 1},
        {"int", Int, "-5", 1, -5, 0},
        {"int with plus", Int, "+5", 1, 5, 0},
        {"int maximum", Int, "2147483647", 1, 2147483647, 0},
        {"int minimum", Int, "-2147483648", 1, -2147483648.0, 0},
        {"int one above", Int, "2147483648", 0, 42, 1},
        {"int one below", Int, "-2147483649", 0, 42, 1},
        {"lone minus", Int, "-", 0, 42, 1},
        {"lone plus", Int, "+", 0, 42, 1},
        {"decimal is no int", Int, "5.0", 0, 42, 1},
        {"quoted is no int", Int, "\"5\"", 0, 42, 1},
        {"uint maximum", Uint, "4294967295", 1, 4294967295.0, 0},
        {"uint that scanf wraps to 7", Uint, "4294967303", 0, 42, 1},
        {"negative uint", Uint, "-1", 0, 42, 1},
        {"ulong maximum", Ulong, "18446744073709551615", 1, 18446744073709551615.0, 0},
        {"ulong one above", Ulong, "18446744073709551616", 0, 42, 1},
        {"hex", Hex, "0x1F", 1, 31, 0},
        {"hex maximum", Hex, "0xffffFFFF", 1, 4294967295.0, 0},
        {"hex beyond 32 bits", Hex, "0x100000000", 0, 42, 1},
        {"hex without prefix", Hex, "1F", 0, 42, 1},
        {"float from integer", Float, "5", 1, 5, 0},
        {"float from decimal", Float, "5.0", 1, 5, 0},
        {"float from exponent", Float, "5.0e2", 1, 500, 0},
        {"float sign point digit", Float, "-.5", 1, -0.5, 0},
        {"float trailing point", Float, "3.", 1, 3, 0},
        {"float with plus", Float, "+1.0e-06", 1, 1e-06, 0},
        {"float overflow", Float, "1.0e400", 0, 42, 1},
        {"float underflow", Float, "1.0e-400", 0, 42, 1},
        {"float exponent without digits", Float, "2.5e", 0, 42, 1},
        {"float lone minus", Float, "-", 0, 42, 1},
        {"word is no float", Float, "abc", 0, 42, 1},
    };
    for (const Case& c : cases) {
        IniReportRecorder recorder;
        ASSERT_EQ(OpenText(c.input), 1) << c.legend;
        int i = 42;
        unsigned int u = 42;
        unsigned long ul = 42;
        double d = 42;
        double stored = 0;
        int result = 0;
        switch (c.reader) {
            // The comma makes the call run before its variable is copied to stored, so stored
            // shows what the reader left behind: the new value, or 42 after a failure.
            case OnOff: result = GetOnOff(&i, kBad), stored = i; break;
            case Int: result = GetInt(&i, kBad), stored = i; break;
            case Uint: result = GetUint(&u, kBad), stored = u; break;
            case Ulong: result = GetUlong(&ul, kBad), stored = static_cast<double>(ul); break;
            case Hex: result = GetHex(&u, kBad), stored = u; break;
            case Float: result = GetFloat(&d, kBad), stored = d; break;
        }
        EXPECT_EQ(result, c.result) << c.legend;
        EXPECT_DOUBLE_EQ(stored, c.value) << c.legend;
        // The parentheses select the constructor taking a count and a value: 0 gives an empty
        // list, 1 a single kBad message.
        EXPECT_EQ(IniReports(), std::vector<std::string>(c.reports, FullMessage("test.ini", 1, kBad))) << c.legend;
    }
}

// The tokenizer reports the open quote by itself. GetOnOff adds nothing to that, while the number
// readers go on to report the caller's text as well, in this order.
TEST(Readers, AFailedTokenIsReportedOnceByOnOffAndTwiceByNumbers) {
    const std::string open = FullMessage("test.ini", 1, "missing quote on string");
    const std::string bad = FullMessage("test.ini", 1, kBad);
    // The readers take different output types; the lambdas bring them to one signature so that a
    // single loop can run them.
    const std::vector<std::pair<const char*, std::function<int()>>> readers = {
        {"GetOnOff", [] { int v; return GetOnOff(&v, kBad); }},
        {"GetInt", [] { int v; return GetInt(&v, kBad); }},
        {"GetFloat", [] { double v; return GetFloat(&v, kBad); }},
        {"GetHex", [] { unsigned v; return GetHex(&v, kBad); }},
    };
    for (const auto& [name, read] : readers) {
        IniReportRecorder recorder;
        ASSERT_EQ(OpenText("\"open"), 1);
        EXPECT_EQ(read(), 0) << name;
        // Wrapping the name in std::string compares the letters; two bare char pointers would
        // compare addresses.
        const std::vector<std::string> expected =
            name == std::string("GetOnOff") ? std::vector<std::string>{open} : std::vector<std::string>{open, bad};
        EXPECT_EQ(IniReports(), expected) << name;
    }
}

}  // namespace
