// Board and stream faults during a run on the in-process board: the engine
// reports them through its results, never crashes, recovers where the board
// does, and writes one output row per read with samples, numbered in order.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "tests/vmx/vmx_board.h"

namespace {

// The run goes on well past the fault, so the last reads can show whether samples come back.
constexpr int kReads = 24;
constexpr int kFaultRead = 3;  // the read before which the fault is set

// Run drives the engine through a whole run while a callback sets faults on the simulated board,
// and Rows reads back what reached the output file. The test compares the two: each result of 1
// must have its row.
class RunFaults : public VmxBoardTest {
protected:
    // Reads as the voltmeter's timer does until a read fails; the results in order.
    std::vector<int> Run(const std::function<void(int read)>& fault) {
        std::vector<int> results;
        for (int read = 0; read < kReads; ++read) {
            // The fault is set before the read, so it already acts on the read of the same number.
            fault(read);
            int count = 0;
            const int result = VmxAtodRead(&count);
            // The result is stored before the loop can stop, so a failed run ends with its 0. A
            // result that is neither 0 nor 1 means the run goes on without samples, and no row is
            // written.
            results.push_back(result);
            if (result == 0) break;
            if (result == 1) {
                // The update must come before the row: it sets the readings and raises
                // SampleNumber, which the rows are later checked against.
                VmxValuesUpdate(count);
                EXPECT_EQ(VmxOutputWriteRow(), 1);
            }
        }
        return results;
    }
    // The rows of the output file, each split at its commas.
    static std::vector<std::vector<std::string>> Rows() {
        std::vector<std::vector<std::string>> rows;
        // Nothing is closed between the last row and this read, so a row has to be in the file
        // once VmxOutputWriteRow returns.
        std::istringstream file(ReadWholeFile("VmxOutput.csv"));
        for (std::string line; std::getline(file, line);) {
            std::vector<std::string> fields;
            std::istringstream row(line);
            // Spaces are kept, so padded counts compare exactly. An empty field after a final
            // comma would not be returned by getline and is not counted.
            for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
};

TEST_F(RunFaults, EveryReadWithSamplesWritesOneRow) {
    struct Case {
        const char* legend;
        std::function<void(int read)> fault;
        bool ends;  // a read fails and the run stops there
    };
    // The action is captured by value, since the returned function outlives this call, and it runs
    // once, before the fourth read.
    auto atFaultRead = [](std::function<void()> apply) {
        return [apply](int read) {
            if (read == kFaultRead) apply();
        };
    };
    // On the packet of its kind that comes in the third read.
    auto packetFault = [this](PacketKind kind, PacketFault fault) {
        return [this, kind, fault](int read) {
            // Packet faults are scheduled before the first read, while the chosen packet is still
            // to come.
            if (read == 0) firmware.Stream()->SchedulePacketFault(kind, kind == PacketKind::Data ? 1000 : 40, fault);
        };
    };
    const Case cases[] = {
        {"no fault", [](int) {}, false},
        {"no packets for two reads",
         [this](int read) {
             if (read == kFaultRead || read == kFaultRead + 1) model.Faults().nextReadBytes = 0;
         },
         false},
        {"a read cut inside a packet", atFaultRead([this] { model.Faults().nextReadBytes = 100; }), false},
        {"a read of fewer packets than asked",
         atFaultRead([this] { model.Faults().maxPacketsPerRead = 50; }), false},
        {"a failing packet read", atFaultRead([this] { model.Faults().failRequests = 1; }), false},
        {"a dropped data packet", packetFault(PacketKind::Data, PacketFault::Lost), false},
        {"a duplicated data packet", packetFault(PacketKind::Data, PacketFault::Duplicated), false},
        {"data packets out of order", packetFault(PacketKind::Data, PacketFault::Reordered), false},
        {"a data packet of the wrong sanity", packetFault(PacketKind::Data, PacketFault::WrongSanity), false},
        {"a packet of an unknown type", packetFault(PacketKind::Data, PacketFault::UnknownType), false},
        {"a dropped status packet", packetFault(PacketKind::Status, PacketFault::Lost), false},
        {"the status read fails", atFaultRead([this] { firmware.Faults().refused[0x02] = -1; }), true},
        {"the board is unplugged", atFaultRead([this] { model.Faults().vanished = true; }), true},
    };
    // At the default scale 1048576 counts are 1 volt, so the first two inputs read +1.00000 and
    // -2.00000. Channel 2 prints plain counts, and -1 on channel 3 prints as 0xFFFFFF. The other
    // four inputs are zero.
    const int32_t inputs[8] = {1048576, -2097152, 123, -1};
    for (const Case& c : cases) {
        // Each case gets its own folder because Single naming writes the same VmxOutput.csv every
        // time.
        const std::string folder = "case" + std::to_string(&c - cases);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        firmware.SetInputs(inputs);
        // With the header off, every line of the file is a data row, so lines can be compared
        // directly with reads.
        Init("OutputFileNaming = Single\nOutputFileFormat = csv\nOutputFileShowHeader = Off\n"
             "ChannelUnits 2 = \"Counts\"\nChannelUnits 3 = \"HexCounts\"\n");
        ASSERT_EQ(VmxOutputCreate(), 1) << c.legend;
        OpenAndStart();

        const std::vector<int> results = Run(c.fault);
        int withSamples = 0;
        for (int r : results) withSamples += r == 1;
        if (c.ends) {
            // Reads 0 to 2 succeed and read 3 fails, which makes four results.
            EXPECT_EQ(results.size(), static_cast<size_t>(kFaultRead + 1)) << c.legend;
            EXPECT_EQ(results.back(), 0) << c.legend;
        } else {
            // This has to be an ASSERT: the next check steps back three results from the end.
            ASSERT_EQ(results.size(), static_cast<size_t>(kReads)) << c.legend;
            EXPECT_EQ(std::vector<int>(results.end() - 3, results.end()), std::vector<int>(3, 1))
                << c.legend << ": the engine reads samples again";
        }
        const std::vector<std::vector<std::string>> rows = Rows();
        ASSERT_EQ(rows.size(), static_cast<size_t>(withSamples)) << c.legend;
        EXPECT_EQ(gVmxState.SampleNumber, withSamples) << c.legend;
        for (size_t r = 0; r < rows.size(); ++r) {
            // The field count is asserted before fields 0 to 4 are indexed.
            ASSERT_EQ(rows[r].size(), 16u) << c.legend << ", row " << r;
            EXPECT_EQ(rows[r][0], std::to_string(r + 1)) << c.legend << ": rows numbered in order, once each";
            EXPECT_EQ(rows[r][1], "+1.00000") << c.legend;
            EXPECT_EQ(rows[r][2], "-2.00000") << c.legend;
            EXPECT_EQ(rows[r][3], "     123") << c.legend;
            EXPECT_EQ(rows[r][4], "0xFFFFFF") << c.legend;
        }
        // Closing must succeed and leave no handle open even after a failed run, so it happens
        // while the fault is still set.
        EXPECT_EQ(VmxAtodClose(), 1) << c.legend;
        EXPECT_EQ(model.OpenHandles(), 0) << c.legend;

        // The board model and the firmware are shared by all cases of the test. A fault left set,
        // such as the refused status read, would carry over into the next case.
        model.Faults() = BoardFaults{};
        firmware.Faults().refused.clear();
        ASSERT_EQ(chdir(".."), 0);
    }
}

}  // namespace
