// A program outside the system loads libQnkit.so and libQnparm.so with dlopen
// and calls them beside the static copies it links: each library answers from
// its own state, reports through the client's own error function, and hides its
// workers, defaults and state.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/helper/qnkit.h"
#include "support/iniparse/qnparm.h"
#include "tests/support/test_files.h"

namespace {

// A library opened with dlopen for the life of the object.
class Library {
public:
    // RTLD_NOW resolves the library's symbols at once, so a missing one fails here and not in a
    // later call. RTLD_LOCAL keeps its names from being offered to libraries loaded afterwards.
    explicit Library(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(handle_, nullptr) << dlerror();
    }
    // Pointers obtained from Get must not be used after this, so each test declares its Library
    // first and keeps it to the end.
    ~Library() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Function is a plain function type, such as decltype(QnFileExist), which reads the
    // declaration without calling the static copy. A missing name records a failure and returns
    // null, so callers assert on the pointers before using them.
    template <typename Function>
    Function* Get(const char* name) {
        void* symbol = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
        EXPECT_NE(symbol, nullptr) << name << " not exported";
        return reinterpret_cast<Function*>(symbol);
    }
    // Unlike Get, this records no failure, because the tests expect these names to be absent.
    bool Exports(const char* name) { return handle_ != nullptr && dlsym(handle_, name) != nullptr; }

private:
    void* handle_;
};

// Two lists show which copy made a report. The library takes plain function pointers, so the lists
// have to be reachable without a capture.
std::vector<std::string> staticReports;
std::vector<std::string> sharedReports;
void StaticReport(const char* text) { staticReports.push_back(text); }
void SharedReport(const char* text) { sharedReports.push_back(text); }

TEST(SharedLibraries, HelpersAnswerThroughDlopen) {
    Library qnkit(QNKIT_LIBRARY);
    auto* fileExist = qnkit.Get<decltype(QnFileExist)>("QnFileExist");
    auto* stringCopy = qnkit.Get<decltype(QnStringCopy)>("QnStringCopy");
    auto* rev = qnkit.Get<decltype(QnkitRev)>("QnkitRev");
    ASSERT_TRUE(fileExist && stringCopy && rev);
    WriteWholeFile("here.txt", "x");
    EXPECT_EQ(fileExist("here.txt"), 1);
    EXPECT_EQ(fileExist("missing.txt"), 0);
    char copy[4];
    // A size of 4 leaves room for three letters and the terminator.
    EXPECT_EQ(stringCopy(copy, "abcdef", sizeof copy), 4);
    EXPECT_STREQ(copy, "abc");
    int revision = 0;
    // The linked copy accepts null and still returns its result, which the loaded copy must match.
    EXPECT_EQ(rev(&revision), QnkitRev(nullptr));
    EXPECT_EQ(revision, 103);
    for (const char* hidden : {"QnGetKey", "QnSleepMs", "QnSystemTimeGet", "PlatformUtcNow", "PlatformSleepMs"})
        EXPECT_FALSE(qnkit.Exports(hidden)) << hidden;
}

TEST(SharedLibraries, ParserStateIsTheLibrarysOwn) {
    Library qnparm(QNPARM_LIBRARY);
    auto* setError = qnparm.Get<decltype(SetErrorIniFunction)>("SetErrorIniFunction");
    auto* open = qnparm.Get<decltype(IniOpen)>("IniOpen");
    auto* close = qnparm.Get<decltype(IniClose)>("IniClose");
    auto* keywordEquals = qnparm.Get<decltype(KeywordEquals)>("KeywordEquals");
    auto* getInt = qnparm.Get<decltype(GetInt)>("GetInt");
    auto* getToken = qnparm.Get<decltype(GetToken)>("GetToken");
    auto* tokenText = qnparm.Get<decltype(GetTokenPtr)>("GetTokenPtr");
    auto* filePtr = qnparm.Get<decltype(GetFilePtr)>("GetFilePtr");
    ASSERT_TRUE(setError && open && close && keywordEquals && getInt && getToken && tokenText && filePtr);
    for (const char* hidden : {"IniState", "DefaultErrorIniFunction", "DefaultWarnIniFunction", "IniReportError",
                               "GetTokenType"})
        EXPECT_FALSE(qnparm.Exports(hidden)) << hidden;

    // Only the second file has a value that is not a number, so only the loaded copy has something
    // to report.
    WriteWholeFile("static.ini", "Rate = 651\n");
    WriteWholeFile("shared.ini", "Gain = x\n");
    SetErrorIniFunction(StaticReport);
    setError(SharedReport);
    ASSERT_EQ(IniOpen("static.ini"), 1);
    ASSERT_EQ(open("shared.ini"), 1);
    EXPECT_NE(GetFilePtr(), filePtr());

    // Interleaved reads: each copy walks its own file.
    EXPECT_EQ(GetToken(), TokenWord);
    // Both tokens are fetched before either text is checked. With shared state, the second fetch
    // would replace the first and both texts would be the same.
    EXPECT_EQ(getToken(), TokenWord);
    EXPECT_STREQ(GetTokenPtr(), "Rate");
    EXPECT_STREQ(tokenText(), "Gain");
    // Keywords match without regard to case: "rate" equals "Rate".
    EXPECT_EQ(KeywordEquals("rate"), 1);
    EXPECT_EQ(keywordEquals("gain"), 1);
    int value = 0;
    // The loaded copy fails on "x" first; the linked copy must then still read 651 from its own
    // file.
    EXPECT_EQ(getInt(&value, "Gain needs a whole number"), 0);
    EXPECT_EQ(GetInt(&value, "Rate needs a whole number"), 1);
    EXPECT_EQ(value, 651);

    EXPECT_EQ(sharedReports, std::vector<std::string>{"Gain needs a whole number"});
    EXPECT_TRUE(staticReports.empty());
    // Closing goes through the loaded library while it is still open, and must leave the linked
    // copy's file alone.
    EXPECT_EQ(close(), 1);
    EXPECT_EQ(GetFilePtr() != nullptr, true);  // the static copy's file stays open
    EXPECT_EQ(IniClose(), 1);
}

}  // namespace
