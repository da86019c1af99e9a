// The printed page as paper shows it: File > Print through the print dialog's OK
// writes PostScript, Ghostscript turns it into positioned text (a landscape
// page turned for reading), and every summary cell must stand on its grid
// place at 10 points, clear of the others, on one page of the chosen paper, from
// the margins as Print Preview shows them; from Print and from Print Preview's
// print button, portrait and landscape, A4 and Letter. Print Setup shows what
// printing uses and its choice turns the page; Print Preview's print button
// shows where the page goes and sends it there.
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/generic/prntdlgg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <fstream>
#include <optional>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include "gpstune/core/sensor_tables.h"
#include "tests/support/file_kinds.h"
#include "tests/gpstune/gpstune_fixture.h"
#include "tests/gpstune/recording_sink.h"

namespace {

// One glyph as Ghostscript's text device places it, in points from the
// page's top left corner; y is the baseline.
struct Glyph {
    double left, right, baseline, size;
    std::string text;  // UTF-8
};

struct RenderedPages {
    int pages = 0;
    std::vector<Glyph> glyphs;  // in drawing order
};

std::string Utf8(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string XmlCharacter(const std::string& escaped) {
    if (escaped == "&amp;") return "&";
    if (escaped == "&lt;") return "<";
    if (escaped == "&gt;") return ">";
    if (escaped == "&quot;") return "\"";
    if (escaped == "&apos;") return "'";
    if (escaped.rfind("&#x", 0) == 0) return Utf8(static_cast<unsigned>(std::stoul(escaped.substr(3), nullptr, 16)));
    return escaped;
}

bool GhostscriptFound() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

// Ghostscript's options before the file at postscript: a landscape page is
// turned back to be read, as a viewer does from the file's orientation comment.
std::string ReadingOptions(const std::string& postscript) {
    const bool landscape = ReadWholeFile(postscript).find("\n%%Orientation: Landscape\n") != std::string::npos;
    return (landscape ? "-c '<</Orientation 3>> setpagedevice' " : "") + std::string("-f '") + postscript + "'";
}

// Runs Ghostscript's txtwrite device on postscript; fails the test when it cannot.
RenderedPages RenderText(const std::string& postscript) {
    RenderedPages rendered;
    const std::string output = postscript + ".xml";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=0 -sOutputFile='" +
                                output + "' " + ReadingOptions(postscript) + " 2>gs-errors.txt";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "Ghostscript failed on " << postscript << ": " << ReadWholeFile("gs-errors.txt");
        return rendered;
    }
    const std::regex span(R"re(<span bbox="[^"]*" font="[^"]*" size="([0-9.]+)">)re");
    const std::regex glyph(R"re(<char bbox="([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)" c="([^"]*)"/>)re");
    std::istringstream lines(ReadWholeFile(output));
    double size = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (line.rfind("<page", 0) == 0) {
            ++rendered.pages;
        } else if (std::regex_search(line, match, span)) {
            size = std::stod(match[1]);
        } else if (std::regex_search(line, match, glyph)) {
            rendered.glyphs.push_back(
                {std::stod(match[1]), std::stod(match[3]), std::stod(match[2]), size, XmlCharacter(match[5])});
        }
    }
    return rendered;
}

// The glyphs of a cell's text drawn from (x, baseline), or none.
std::vector<Glyph> FindText(const std::vector<Glyph>& glyphs, const std::string& text, double x, double baseline) {
    constexpr double kTolerance = 0.75;  // points
    for (size_t first = 0; first < glyphs.size(); ++first) {
        if (std::abs(glyphs[first].left - x) > kTolerance || std::abs(glyphs[first].baseline - baseline) > kTolerance) {
            continue;
        }
        std::string drawn;
        size_t end = first;
        while (end < glyphs.size() && drawn.size() < text.size() &&
               std::abs(glyphs[end].baseline - baseline) <= kTolerance) {
            drawn += glyphs[end++].text;
        }
        if (drawn == text) return {glyphs.begin() + first, glyphs.begin() + end};
    }
    return {};
}

// Where a word of a cell stands: from its first glyph's left to its last's
// right, one em high around the baseline.
struct Box {
    double left, right, top, bottom;
    bool Overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// The boxes of a cell's words: a label with room for values between its
// words leaves that room free.
std::vector<Box> WordBoxes(const std::vector<Glyph>& glyphs) {
    std::vector<Box> boxes;
    bool inWord = false;
    for (const Glyph& glyph : glyphs) {
        if (glyph.text == " ") {
            inWord = false;
        } else if (inWord) {
            boxes.back().right = glyph.right;
        } else {
            const double top = glyph.baseline - 0.8 * glyph.size;
            boxes.push_back({glyph.left, glyph.right, top, top + glyph.size});
            inWord = true;
        }
    }
    return boxes;
}

// The size of Ghostscript's rendering of the first page at 72 pixels an inch: the paper in points.
wxSize PaperPoints(const std::string& postscript) {
    const std::string image = postscript + ".png";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dFirstPage=1 -dLastPage=1 -sDEVICE=png16m -r72 "
                                "-sOutputFile='" + image + "' " + ReadingOptions(postscript) + " 2>gs-errors.txt";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "Ghostscript failed on " << postscript << ": " << ReadWholeFile("gs-errors.txt");
        return wxSize();
    }
    const std::string png = ReadWholeFile(image);
    if (png.size() < 24) return wxSize();
    auto word = [&png](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return wxSize(static_cast<int>(word(16)), static_cast<int>(word(20)));  // IHDR width and height
}

// The first glyph of the only place where text is drawn.
const Glyph* OnlyPlaceOf(const std::vector<Glyph>& glyphs, const std::string& text) {
    const Glyph* found = nullptr;
    for (const Glyph& glyph : glyphs) {
        if (FindText(glyphs, text, glyph.left, glyph.baseline).empty()) continue;
        if (found != nullptr && (found->left != glyph.left || found->baseline != glyph.baseline)) return nullptr;
        found = &glyph;
    }
    return found;
}

// Every cell of summary on the one page of the file at postscript, on the
// paper (in points, as read): on its grid place at 10 points, clear of the
// others, the grid one cell in from the margins (in millimetres). The grid
// comes from two cells that stand once on the page: column 0 row 0 and column
// 2 row 27 (a user datum's label).
void ExpectSummaryOnPage(const std::string& postscript, const RecordingSink& summary, wxSize paper, wxPoint marginMm) {
    const RenderedPages page = RenderText(postscript);
    ASSERT_EQ(page.pages, 1);
    const wxSize rendered = PaperPoints(postscript);
    EXPECT_EQ(rendered, paper) << "the page is on " << rendered.x << " x " << rendered.y << " point paper, not on "
                               << paper.x << " x " << paper.y;

    const Glyph* origin = OnlyPlaceOf(page.glyphs, summary.At(0, 0));
    const Glyph* datum = OnlyPlaceOf(page.glyphs, summary.At(2, 27));
    ASSERT_TRUE(origin != nullptr && datum != nullptr) << "the page lacks the file or datum label";
    const double cellWidth = (datum->left - origin->left) / 2;
    const double cellHeight = (datum->baseline - origin->baseline) / 27;
    EXPECT_GE(cellHeight, 10.0) << "rows of a 10-point font are at least 10 points apart";
    const double marginLeft = marginMm.x * 72 / 25.4, marginTop = marginMm.y * 72 / 25.4;
    EXPECT_NEAR(origin->left, marginLeft + cellWidth, 0.75) << "the first column is not one cell in from the margin";
    EXPECT_TRUE(origin->baseline > marginTop + cellHeight && origin->baseline <= marginTop + 2 * cellHeight)
        << "the first row's baseline at " << origin->baseline << " is not in the second row below the "
        << marginTop << " point margin";

    std::vector<std::pair<std::string, Box>> placed;  // every word with its cell
    for (const auto& [place, cell] : summary.cells) {
        const auto [column, row] = place;
        const std::vector<Glyph> glyphs = FindText(page.glyphs, cell.text, origin->left + column * cellWidth,
                                                   origin->baseline + row * cellHeight);
        const std::string name =
            "cell " + std::to_string(column) + "," + std::to_string(row) + " \"" + cell.text + "\"";
        if (glyphs.empty()) {
            ADD_FAILURE() << name << " is not on the page at its place";
            continue;
        }
        for (const Glyph& glyph : glyphs) EXPECT_NEAR(glyph.size, 10.0, 0.01) << name;
        for (const Box& box : WordBoxes(glyphs)) {
            EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= paper.x && box.bottom <= paper.y)
                << name << " leaves the " << paper.x << " x " << paper.y << " point paper";
            placed.emplace_back(name, box);
        }
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            if (placed[a].first == placed[b].first) continue;
            EXPECT_FALSE(placed[a].second.Overlaps(placed[b].second))
                << placed[a].first << " overlaps " << placed[b].first;
        }
    }
}

// Presses the button id of window as a click does.
void Press(wxWindow* window, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->ProcessWindowEvent(click);
}

// While it lives, wx's assertions are not failures: for the time wx builds
// its own printer set-up, whose constructor trips its own checks (sizer flags,
// the row of a list item it never numbered).
class ToolkitAssertionsIgnored {
public:
    ToolkitAssertionsIgnored() : previous_(wxSetAssertHandler(nullptr)) {}
    ~ToolkitAssertionsIgnored() { wxSetAssertHandler(previous_); }

private:
    wxAssertHandler_t previous_;
};

}  // namespace

class PrintPageTest : public GpstuneTest {
protected:
    // The next modal dialog shows for real; act runs in its modal loop.
    template <typename Dialog>
    void WhenShown(std::function<void(Dialog&)> act) {
        recorder.AnswerModal(wxID_NONE);
        script.Then([act](wxDialog* dialog) {
            auto* shown = dynamic_cast<Dialog*>(dialog);
            EXPECT_NE(shown, nullptr) << dialog->GetTitle();
            if (shown == nullptr) return static_cast<int>(wxID_CANCEL);
            shown->CallAfter([act, shown] { act(*shown); });
            return static_cast<int>(wxID_NONE);
        });
    }

    // A configuration whose summary fills every cell: a user datum, a
    // position, every sentence.
    static SensorConfig& FullConfig() {
        SensorConfig& config = Config();
        config.DatumIndex = USER_DATUM_INDEX;
        config.DatumDA = -251.0;
        config.DatumDF = 0.000014192702;
        config.DatumDX = -128.5f;
        config.DatumDY = 481.25f;
        config.DatumDZ = 664.5f;
        config.LatDegrees = 47;
        config.LatMinutes = 36.125f;
        config.LatHemisphere = 0;
        config.LonDegrees = 122;
        config.LonMinutes = 19.5f;
        config.LonHemisphere = 1;
        for (auto& enabled : config.SentenceEnabled) enabled = 1;
        return config;
    }
};

TEST_F(PrintPageTest, EveryCellOfAUserDatumSummaryStandsOnTheOnePageAt10PointsApart) {
    ASSERT_TRUE(GhostscriptFound()) << "Ghostscript (gs) is not installed: scripts/install-deps.sh installs it";
    ASSERT_NE(Start(), nullptr);
    SensorConfig& config = FullConfig();
    const std::string output = (std::filesystem::current_path() / "summary.ps").string();
    frame->PrintData().SetFilename(output);
    recorder.AnswerModal(wxID_NONE);  // the print dialog shows for real
    script.Then([&](wxDialog* dialog) {
        auto* print = dynamic_cast<wxGenericPrintDialog*>(dialog);
        EXPECT_NE(print, nullptr) << dialog->GetTitle();
        if (print == nullptr) return static_cast<int>(wxID_CANCEL);
        EXPECT_TRUE(print->m_printToFileCheckBox->GetValue()) << "the page goes to a file";
        EXPECT_NE(print->m_printToFileCheckBox->GetLabel().Find("summary.ps"), wxNOT_FOUND)
            << print->m_printToFileCheckBox->GetLabel();
        print->CallAfter([print] {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(print);
            print->ProcessWindowEvent(ok);
        });
        return static_cast<int>(wxID_NONE);
    });
    recorder.AnswerFile(output);
    Command(CmdPrint);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(recorder.fileRequests.size(), 1u) << "OK asks for the file";
    EXPECT_EQ(recorder.fileRequests[0].file, "summary.ps");
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();

    ExpectSummaryOnPage(output, DrawRecorded(config, frame->DocumentTitle()), wxSize(595, 842),
                        frame->PageSetup().GetMarginTopLeft());
}

// Each orientation and paper, printed by Print and by Print Preview's print
// button: the summary stands on the chosen paper as the preview shows it,
// inside the page and one cell in from the margins.
TEST_F(PrintPageTest, ThePrintedPageHoldsTheSummaryInsideTheChosenPaperAndOrientation) {
    ASSERT_TRUE(GhostscriptFound()) << "Ghostscript (gs) is not installed: scripts/install-deps.sh installs it";
    ASSERT_NE(Start(), nullptr);
    SensorConfig& config = FullConfig();
    struct Case {
        wxPrintOrientation orientation;
        wxPaperSize paper;
        wxPoint marginMm;
        wxSize readPoints;  // the paper as read, turned for landscape
    };
    const Case cases[] = {
        {wxPORTRAIT, wxPAPER_A4, wxPoint(13, 13), wxSize(595, 842)},
        {wxLANDSCAPE, wxPAPER_A4, wxPoint(13, 13), wxSize(842, 595)},
        {wxPORTRAIT, wxPAPER_LETTER, wxPoint(25, 25), wxSize(612, 792)},
        {wxLANDSCAPE, wxPAPER_LETTER, wxPoint(25, 25), wxSize(792, 612)},
    };
    int printed = 0;
    for (const Case& c : cases) {
        for (const bool fromPreview : {false, true}) {
            SCOPED_TRACE(std::string(c.orientation == wxLANDSCAPE ? "landscape " : "portrait ") +
                         (c.paper == wxPAPER_A4 ? "A4" : "Letter") + (fromPreview ? " from the preview" : " by Print"));
            const std::string output =
                (std::filesystem::current_path() / ("page" + std::to_string(++printed) + ".ps")).string();
            frame->PrintData().SetFilename(output);
            frame->PrintData().SetOrientation(c.orientation);
            frame->PrintData().SetPaperId(c.paper);
            frame->PageSetup().SetMarginTopLeft(c.marginMm);
            WhenShown<wxGenericPrintDialog>([](wxGenericPrintDialog& print) { Press(&print, wxID_OK); });
            recorder.AnswerFile(output);
            if (fromPreview) {
                Command(CmdPrintPreview);
                auto* preview = dynamic_cast<wxPreviewFrame*>(wxWindow::FindWindowByLabel("Print Preview"));
                ASSERT_NE(preview, nullptr);
                Press(preview->FindWindow(wxID_PREVIEW_PRINT)->GetParent(), wxID_PREVIEW_PRINT);
                preview->Destroy();
                UiTestPump();
            } else {
                Command(CmdPrint);
            }
            EXPECT_EQ(script.Pending(), 0u);
            ExpectSummaryOnPage(output, DrawRecorded(config, frame->DocumentTitle()), c.readPoints, c.marginMm);
        }
    }
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

// Print Setup shows the paper, orientation and margins in use; its
// Printer... opens the printer set-up on the same data (PostScript data: its
// printer command), Landscape chosen there shows in Print Setup, and Print
// then prints a landscape page.
TEST_F(PrintPageTest, PrintSetupShowsWhatPrintingUsesAndItsPrinterSetUpTurnsThePage) {
    ASSERT_TRUE(GhostscriptFound()) << "Ghostscript (gs) is not installed: scripts/install-deps.sh installs it";
    ASSERT_NE(Start(), nullptr);
    const std::string output = (std::filesystem::current_path() / "landscape.ps").string();
    frame->PrintData().SetFilename(output);
    const wxString a4 = "A4 sheet, 210 x 297 mm";
    std::optional<ToolkitAssertionsIgnored> buildingPrinterSetUp;

    WhenShown<wxGenericPageSetupDialog>([&](wxGenericPageSetupDialog& page) {
        EXPECT_EQ(page.m_paperTypeChoice->GetValue(), a4);
        EXPECT_EQ(page.m_orientationRadioBox->GetSelection(), 0) << "portrait";
        EXPECT_EQ(page.m_marginLeftText->GetValue(), "13");
        EXPECT_EQ(page.m_marginTopText->GetValue(), "13");
        WhenShown<wxGenericPrintSetupDialog>([&](wxGenericPrintSetupDialog& printer) {
            buildingPrinterSetUp.reset();
            EXPECT_EQ(printer.m_paperTypeChoice->GetValue(), a4);
            EXPECT_EQ(printer.m_orientationRadioBox->GetSelection(), 0);
            EXPECT_EQ(printer.m_printerCommandText->GetValue(), "lpr");
            ASSERT_GT(printer.m_printerListCtrl->GetItemCount(), 0);
            EXPECT_EQ(printer.m_printerListCtrl->GetItemText(0, 1), "Default printer");
            EXPECT_EQ(printer.m_printerListCtrl->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED)
                << "no printer name: the default printer is chosen";
            printer.m_orientationRadioBox->SetSelection(1);
            Press(&printer, wxID_OK);
        });
        buildingPrinterSetUp.emplace();
        Press(&page, wxPRINTID_SETUP);  // Printer...
        EXPECT_EQ(page.m_orientationRadioBox->GetSelection(), 1)
            << "Print Setup does not show the printer set-up's choice";
        EXPECT_EQ(page.m_paperTypeChoice->GetValue(), a4);
        Press(&page, wxID_OK);
    });
    Command(CmdPrintSetup);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(frame->PrintData().GetOrientation(), wxLANDSCAPE);

    WhenShown<wxGenericPrintDialog>([](wxGenericPrintDialog& print) { Press(&print, wxID_OK); });
    recorder.AnswerFile(output);
    Command(CmdPrint);
    EXPECT_EQ(script.Pending(), 0u);
    const std::string postscript = ReadWholeFile(output);
    EXPECT_NE(postscript.find("%%Orientation: Landscape"), std::string::npos) << postscript.substr(0, 200);
    EXPECT_NE(postscript.find("%%DocumentPaperSizes: A4"), std::string::npos) << postscript.substr(0, 200);
    EXPECT_NE(postscript.find("\n90 rotate\n"), std::string::npos) << "the page is not turned";
    EXPECT_EQ(RenderText(output).pages, 1);
}

// A paper chosen in Print's Setup... is the printed page's and what Print
// Setup shows afterwards.
TEST_F(PrintPageTest, APaperChosenInPrintsSetUpIsPrintedAndShownInPrintSetup) {
    ASSERT_NE(Start(), nullptr);
    const std::string output = (std::filesystem::current_path() / "a5.ps").string();
    frame->PrintData().SetFilename(output);
    const wxString a5 = "A5 sheet, 148 x 210 mm";
    std::optional<ToolkitAssertionsIgnored> buildingPrinterSetUp;

    WhenShown<wxGenericPrintDialog>([&](wxGenericPrintDialog& print) {
        WhenShown<wxGenericPrintSetupDialog>([&](wxGenericPrintSetupDialog& printer) {
            buildingPrinterSetUp.reset();
            EXPECT_TRUE(printer.m_paperTypeChoice->SetStringSelection(a5));
            Press(&printer, wxID_OK);
        });
        buildingPrinterSetUp.emplace();
        Press(&print, wxPRINTID_SETUP);
        Press(&print, wxID_OK);
    });
    recorder.AnswerFile(output);
    Command(CmdPrint);
    EXPECT_NE(ReadWholeFile(output).find("%%DocumentPaperSizes: A5"), std::string::npos);

    WhenShown<wxGenericPageSetupDialog>([&](wxGenericPageSetupDialog& page) {
        EXPECT_EQ(page.m_paperTypeChoice->GetValue(), a5);
        Press(&page, wxID_CANCEL);
    });
    Command(CmdPrintSetup);
    EXPECT_EQ(script.Pending(), 0u);
}

// Print Preview's print button opens the program's Print dialog: ticked
// "Print to File" names the file, and OK asks for it (with the question
// before replacing); unticked, the page goes to the printer command and the
// named file is left alone.
TEST_F(PrintPageTest, PrintPreviewsPrintButtonShowsWhereThePageGoesAndSendsItThere) {
    ASSERT_NE(Start(), nullptr);
    const std::string named = (std::filesystem::current_path() / "named.ps").string();
    const std::string commandPage = (std::filesystem::current_path() / "from-command.ps").string();
    frame->PrintData().SetFilename(named);
    auto* native = wxDynamicCast(frame->PrintData().GetNativeData(), wxPostScriptPrintNativeData);
    ASSERT_NE(native, nullptr) << "the print data is not PostScript data";
    native->SetPrinterCommand("sh -c 'cp \"$0\" " + commandPage + "'");

    struct Case {
        const char* legend;
        bool toFile;
    };
    for (const Case& c : {Case{"to the named file", true}, Case{"to the printer command", false}}) {
        SCOPED_TRACE(c.legend);
        std::ofstream(named) << "kept\n";
        std::filesystem::remove(commandPage);
        recorder.fileRequests.clear();
        Command(CmdPrintPreview);
        auto* preview = dynamic_cast<wxPreviewFrame*>(wxWindow::FindWindowByLabel("Print Preview"));
        ASSERT_NE(preview, nullptr);
        WhenShown<wxGenericPrintDialog>([&](wxGenericPrintDialog& print) {
            EXPECT_TRUE(print.m_printToFileCheckBox->GetValue());
            EXPECT_NE(print.m_printToFileCheckBox->GetLabel().Find("named.ps"), wxNOT_FOUND)
                << print.m_printToFileCheckBox->GetLabel();
            print.m_printToFileCheckBox->SetValue(c.toFile);
            Press(&print, wxID_OK);
        });
        if (c.toFile) recorder.AnswerFile(named);
        Press(preview->FindWindow(wxID_PREVIEW_PRINT)->GetParent(), wxID_PREVIEW_PRINT);
        EXPECT_EQ(script.Pending(), 0u);
        preview->Destroy();
        UiTestPump();
        if (c.toFile) {
            ASSERT_EQ(recorder.fileRequests.size(), 1u) << "OK asked for no file";
            EXPECT_NE(recorder.fileRequests[0].style & wxFD_OVERWRITE_PROMPT, 0) << "no question before replacing";
            EXPECT_EQ(ReadWholeFile(named).rfind("%!PS", 0), 0u) << "the page is not in the named file";
        } else {
            EXPECT_TRUE(recorder.fileRequests.empty());
            EXPECT_EQ(ReadWholeFile(named), "kept\n") << "the named file was replaced";
            EXPECT_EQ(ReadWholeFile(commandPage).rfind("%!PS", 0), 0u) << "the printer command got no page";
        }
    }
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

// Print to File onto a named pipe, a directory or a device: a box says it is
// not a file, at once, and the Print dialog stays for another choice.
TEST_F(PrintPageTest, PrintToWhatIsNotARegularFileIsRefusedWithoutWaiting) {
    ASSERT_NE(Start(), nullptr);
    const std::vector<FileKind> kinds = MakeFileKinds("page");
    for (const FileKind& kind : kinds) {
        if (kind.regular) continue;
        SCOPED_TRACE(kind.legend);
        const std::string path = (std::filesystem::current_path() / kind.path).string();
        recorder.boxes.clear();
        bool stayed = false;
        WhenShown<wxGenericPrintDialog>([&](wxGenericPrintDialog& print) {
            print.m_printToFileCheckBox->SetValue(true);
            Press(&print, wxID_OK);
            stayed = print.IsModal();
            Press(&print, wxID_CANCEL);
        });
        recorder.AnswerFile(wxString::FromUTF8(path));
        EXPECT_TRUE(EndsWithoutWaiting([&] { Command(CmdPrint); }, {kinds[0].path}));
        EXPECT_EQ(LastBox(), "Unable to print to the file \"" + path + "\": is not a file.");
        EXPECT_TRUE(stayed) << "the Print dialog closed";
        EXPECT_EQ(script.Pending(), 0u);
    }
}
