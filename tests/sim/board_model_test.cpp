/*
 * Drives the simulated board in process through its I/O control, its packet read and its text
 * console, and checks return codes, byte counts and the state that can be seen afterwards. A board
 * powers up with its processor held, and packet reads fail until a 0 is written to the control
 * address, so the tests release it first where they need it running. Faults are set as fields on
 * the board and take effect on later requests. The order of steps inside a test matters, since
 * queues, memory and fault counters carry over from one call to the next.
 */
#include "sim/board_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win_error.h"
#include "sim/board_console.h"
#include "sim/board_ioctl.h"
#include "tests/support/fake_clock.h"

namespace {

// A command set that answers each command byte with its complement and refuses 0xEE.
class ComplementHandler : public CommandHandler {
public:
    int Handle(BoardModel&, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) override {
        // The refusal comes before the reply is touched, so a refused command queues no answer.
        // The handler reads the first byte unconditionally and so needs a count of at least 1.
        if (bytes[0] == 0xEE) return PLATFORM_ERROR_GEN_FAILURE;
        // The complement is computed as an int, so the cast brings it back to one byte: 0x02 gives
        // 0xFD and 0x0F gives 0xF0.
        for (uint32_t i = 0; i < count; ++i) reply.push_back(static_cast<uint8_t>(~bytes[i]));
        return 0;
    }
};

// Vendor request 0xA0 through the board's own I/O control: the error, and the bytes taken.
int LoadMemory(BoardModel& board, uint16_t address, std::vector<uint8_t> data, uint32_t* taken,
               uint16_t index = 0) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    // The 16-bit fields go low byte first: address 0xE5FF is stored as FF, E5. The length has only
    // its low 16 bits filled in, so a block must stay below 65536 bytes.
    const uint8_t setup[kSetupSize] = {kVendorFirmwareLoad, 0,
                                       static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                                       static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0, 0,
                                       static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0, 0};
    // The block travels in the buffer that other requests use for output, which is why the data is
    // taken by value and handed over as writable memory.
    return board.Ioctl(kIoctlVendorRequest, setup, kSetupSize, data.data(), length, taken);
}

// Releases the processor by writing 0 to its control address; writing 1 there holds it again. The
// number of bytes taken is of no interest here and is dropped.
int RunCpu(BoardModel& board) {
    uint32_t taken = 0;
    return LoadMemory(board, kCpuControlAddress, {0}, &taken);
}

TEST(BoardModel, ControllerMemoryAndProcessor) {
    BoardModel board;
    uint32_t taken = 0;
    EXPECT_TRUE(board.CpuHeld()) << "powers up held";
    EXPECT_EQ(LoadMemory(board, 0x07F0, {1, 2, 3}, &taken), 0);
    EXPECT_EQ(taken, 3u);
    EXPECT_EQ(board.ControllerMemory()[0x07F2], 3);
    // Three bytes from 0xE5FF land on 0xE5FF, 0xE600 and 0xE601, so the 0 in the middle is the one
    // that reaches the control address. A board that compared only the start of the block would
    // stay held.
    EXPECT_EQ(LoadMemory(board, 0xE5FF, {7, 0, 7}, &taken), 0) << "a block across 0xE600";
    EXPECT_FALSE(board.CpuHeld());
    EXPECT_EQ(LoadMemory(board, kCpuControlAddress, {1}, &taken), 0);
    EXPECT_TRUE(board.CpuHeld());

    // Two bytes from 0xFFFF would end one past the 16-bit address range. The block must be
    // refused, not wrapped round to address 0.
    EXPECT_EQ(LoadMemory(board, 0xFFFF, {1, 2}, &taken), PLATFORM_ERROR_INVALID_PARAMETER) << "past the memory";
    EXPECT_EQ(LoadMemory(board, 0x0100, {1}, &taken, 1), PLATFORM_ERROR_INVALID_PARAMETER) << "index not 0";
    uint8_t shortSetup[4] = {};
    // A setup block shorter than kSetupSize is a bad parameter, while an unknown request code is a
    // bad function; callers can tell the two apart.
    EXPECT_EQ(board.Ioctl(kIoctlVendorRequest, shortSetup, 4, nullptr, 0, &taken), PLATFORM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(board.Ioctl(0xA2D3FFFF, nullptr, 0, nullptr, 0, &taken), PLATFORM_ERROR_INVALID_FUNCTION);
}

TEST(BoardModel, CommandHandlerAnswersThroughTheResultQueue) {
    ComplementHandler handler;
    // No packet source is given, as this test uses only the command and result requests.
    BoardModel board(nullptr, &handler);
    ASSERT_EQ(RunCpu(board), 0);
    const uint8_t command[2] = {0x02, 0x0F};
    uint32_t returned = 0;
    EXPECT_EQ(board.Ioctl(kIoctlCommandSend, command, 2, nullptr, 0, &returned), 0);
    EXPECT_EQ(returned, 2u);
    // A buffer of one byte against a queue of two splits the answer over two reads, in the order
    // in which the handler wrote it.
    uint8_t result[1] = {};
    EXPECT_EQ(board.Ioctl(kIoctlResultRead, nullptr, 0, result, 1, &returned), 0);
    EXPECT_EQ(returned, 1u) << "never more than the out size";
    EXPECT_EQ(result[0], 0xFD);
    EXPECT_EQ(board.Ioctl(kIoctlResultRead, nullptr, 0, result, 1, &returned), 0);
    EXPECT_EQ(result[0], 0xF0) << "the rest stays queued";

    const uint8_t refused[1] = {0xEE};
    // The count still holds 1 from the last read, so the 0 checked next shows that a failing
    // request writes it too.
    EXPECT_EQ(board.Ioctl(kIoctlCommandSend, refused, 1, nullptr, 0, &returned), PLATFORM_ERROR_GEN_FAILURE);
    EXPECT_EQ(returned, 0u);
}

TEST(BoardModel, PortCycleWindowFailsFastThenTheBoardWorksAgain) {
    FakeClock clock(1000000);
    BoardModel board;
    board.SetPortCycleWindowMs(1000);
    uint32_t taken = 0;
    // A value other than 0 is stored first, so that the 0 found after the port cycle can only come
    // from the memory being cleared.
    ASSERT_EQ(LoadMemory(board, 0x0000, {0x55}, &taken), 0);
    ASSERT_EQ(RunCpu(board), 0);
    EXPECT_EQ(board.Ioctl(kIoctlPortCycle, nullptr, 0, nullptr, 0, &taken), 0);
    EXPECT_TRUE(board.CpuHeld());
    EXPECT_EQ(board.ControllerMemory()[0], 0) << "memory lost with the power";
    // The cycle took place at second 1000000, millisecond 0. At 999 ms the window of 1000 ms is
    // still open; at 1000 ms exactly it is over, so its end is exclusive.
    clock.Set(1000000, 999);
    EXPECT_EQ(RunCpu(board), PLATFORM_ERROR_GEN_FAILURE) << "inside the window";
    clock.Set(1000001, 0);
    EXPECT_EQ(RunCpu(board), 0) << "after the window";
    EXPECT_EQ(board.PortCycles(), 1);
}

TEST(BoardModel, PacketReadsAndTheirFaults) {
    QueuePacketSource packets;
    BoardModel board(&packets);
    uint8_t packet[kBoardPacketSize];
    for (uint32_t i = 0; i < 6; ++i) {
        // The second byte of a packet holds its number, which lets the later checks tell from
        // buffer[1] which packet a read started with.
        BoardNumberedPacket(i, packet);
        packets.Push(packet);
    }
    // There is room for eight packets and only six are queued, so the buffer size never limits a
    // full read.
    uint8_t buffer[8 * kBoardPacketSize] = {};
    uint32_t got = 0;
    // The failed read consumes nothing: all six packets are still there for the reads below, which
    // take them two at a time.
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), PLATFORM_ERROR_GEN_FAILURE) << "no packets while held";
    ASSERT_EQ(RunCpu(board), 0);

    // This limit stays in force until it is set back to 0, which means no limit; the torn read and
    // the failure below each apply to one request and then clear themselves.
    board.Faults().maxPacketsPerRead = 2;
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), 0);
    EXPECT_EQ(got, 2 * kBoardPacketSize);
    board.Faults().maxPacketsPerRead = 0;

    // The smaller of the fault's 100 bytes and the caller's 90 wins. The 90 bytes end inside
    // packet 3, whose remainder is lost, so the next read starts at packet 4.
    board.Faults().nextReadBytes = 100;
    EXPECT_EQ(board.Read(buffer, 90, &got), 0);
    EXPECT_EQ(got, 90u) << "never more than the size asked";
    EXPECT_EQ(buffer[1], 2) << "the torn read starts with the next packet";
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), 0);
    EXPECT_EQ(got, 2 * kBoardPacketSize) << "the torn read used up two packets";
    EXPECT_EQ(buffer[1], 4);

    board.Faults().failRequests = 1;
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), PLATFORM_ERROR_GEN_FAILURE);
    // An empty queue is a success with 0 bytes, not an error.
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), 0);
    EXPECT_EQ(got, 0u) << "no packets left";

    // A board that has vanished gives different errors by path: opening it finds no such file,
    // while a read reports a device that is not connected.
    board.Faults().vanished = true;
    EXPECT_EQ(board.Open(), PLATFORM_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(board.Read(buffer, sizeof buffer, &got), PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
}

TEST(BoardConsole, CommandsAndAnswers) {
    QueuePacketSource packets;
    BoardModel board(&packets);
    struct Case {
        const char* legend;
        const char* line;
        const char* answer;
    };
    // The lines run in order on one board, so the state line reports the 3 packets and 2 result
    // bytes queued by the lines before it. Its counters stay at 0 because console commands are not
    // requests to the board. Inserting or moving a line that queues something changes that answer.
    const Case cases[] = {
        {"queue packets", "packets 3", "ok"},
        {"queue result bytes", "result 01 ff", "ok"},
        {"fault knob", "fail 2", "ok"},
        {"state line", "state",
         "held=1 opens=0 requests=0 reads=0 resets=0 cycles=0 queued=3 results=2 vanished=0"},
        {"unknown verb", "jump 3", "error: unknown command jump"},
        {"count missing", "fail", "error: fail needs a count"},
        {"count not a number", "read-bytes 1x", "error: read-bytes needs a count"},
        {"negative count", "report -1", "error: report needs a count"},
        {"too many packets", "packets 1000001", "error: packets needs a count"},
        {"bad hex", "result 1ff", "error: result needs hexadecimal bytes"},
        {"extra words", "vanish now", "error: unexpected text after vanish"},
        {"empty line", "", "error: empty command"},
    };
    for (const Case& c : cases) {
        bool quit = false;
        EXPECT_EQ(BoardConsoleCommand(board, packets, c.line, &quit), c.answer) << c.legend;
        EXPECT_FALSE(quit) << c.legend;
    }
    // Still 2 after the later "fail" without a count, which was refused and left the earlier
    // setting alone.
    EXPECT_EQ(board.Faults().failRequests, 2);
    EXPECT_FALSE(board.Faults().vanished) << "a refused command has no effect";
    bool quit = false;
    EXPECT_EQ(BoardConsoleCommand(board, packets, "quit", &quit), "ok");
    EXPECT_TRUE(quit);
}

}  // namespace
