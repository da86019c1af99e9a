/*
 * Drives the board device calls (open, I/O control, read, close) against a fake device, either
 * attached inside the process or served through a Unix socket by a second thread, and tests the
 * framing of the socket messages by itself. CheckEchoDevice sends the same requests both ways, so
 * the two paths must agree. The fixture points the runtime folder to a fresh directory before
 * anything is opened or served, and stops the server before it removes that directory. A failed
 * call returns 0, or -1 for an open, and leaves its reason in PlatformLastError.
 */
#include "platform/board_device.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_server.h"
#include "platform/device_wire.h"
#include "platform/win_error.h"

namespace {

// A device that echoes: an I/O control returns the input reversed in out and
// reports inSize + 100 bytes; a read fills the buffer with 0xAB and returns half.
class EchoBackend : public PlatformDeviceBackend {
public:
    // Counts refused attempts too. With present set to false it plays a board that is missing
    // although its server still runs.
    int Open() override {
        ++opens;
        return present ? 0 : PLATFORM_ERROR_FILE_NOT_FOUND;
    }
    int Ioctl(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
              uint32_t* returned) override {
        lastCode = code;
        // Has to come before the loop below, which overwrites out: this copy records what the
        // caller sent in that buffer.
        lastOut.assign(out, out + outSize);
        // Bounded by both sizes. Input 1, 2, 3 with room for 4 gives 3, 2, 1 and leaves the fourth
        // byte as it came.
        for (uint32_t i = 0; i < inSize && i < outSize; ++i) out[i] = in[inSize - 1 - i];
        *returned = inSize + 100;
        // The count has been set by now, so a failing request still carries one back.
        return code == 0xBAD ? PLATFORM_ERROR_GEN_FAILURE : 0;
    }
    int Read(uint8_t* buffer, uint32_t size, uint32_t* bytesRead) override {
        memset(buffer, 0xAB, size);
        *bytesRead = size / 2;
        return 0;
    }
    void Close() override { ++closes; }

    bool present = true;
    int opens = 0;
    int closes = 0;
    uint32_t lastCode = 0;
    std::vector<uint8_t> lastOut;
};

// Each test gets its own runtime folder, so sockets of one test never meet another's.
class BoardDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable array, since mkdtemp puts the final name in place of the X
        // characters.
        char folder[] = "/tmp/kvrxtn-device-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        runtime = folder;
        setenv("KVRXTN_RUNTIME", runtime.c_str(), 1);
        // Keeps the test with the silent peer short; that open has to wait for the whole timeout.
        setenv("KVRXTN_DEVICE_TIMEOUT_MS", "300", 1);
    }
    void TearDown() override {
        // The server has to be gone before its socket is unlinked, and rmdir works only on an
        // empty folder. Unlinking a name that a test never used fails without harm.
        StopServing();
        for (const char* name : {"ECHO", "STALL"}) unlink((runtime + "/" + name).c_str());
        rmdir(runtime.c_str());
    }

    // Serves backend on the socket of name from a second thread.
    void Serve(const char* name) {
        std::string problem;
        // Started on the test's own thread, so the socket is ready when Serve returns and a client
        // can open it at once. If this fails, the function returns and no thread is created.
        ASSERT_EQ(server.Start(name, &backend, &problem), 0) << problem;
        // Set before the thread exists; otherwise its loop could see false and end at once.
        serving = true;
        thread = std::thread([this] {
            while (serving) server.Serve(20, -1);
        });
    }
    void StopServing() {
        // True only while a thread is waiting to be joined, so TearDown may call this again after
        // a test has done so, or when nothing was served.
        if (!thread.joinable()) return;
        serving = false;
        // The join comes between clearing the flag and Stop, so the server is not stopped while
        // the other thread is still inside Serve.
        thread.join();
        server.Stop();
    }

    std::string runtime;
    // Declared before server and thread, so it is destroyed after them; the server holds a pointer
    // to it.
    EchoBackend backend;
    PlatformDeviceServer server;
    std::atomic<bool> serving{false};
    std::thread thread;
};

// The same requests give the same results in-process and through the socket.
void CheckEchoDevice(int handle, EchoBackend& backend) {
    const uint8_t in[3] = {1, 2, 3};
    // The nines serve twice: they must reach the device as data, and the last one must survive,
    // since only three bytes are written back.
    uint8_t out[4] = {9, 9, 9, 9};
    uint32_t returned = 0;
    EXPECT_EQ(PlatformDeviceIoctl(handle, 0xA2D3E011, in, 3, out, 4, &returned), 1);
    EXPECT_EQ(PlatformLastError(), 0);
    EXPECT_EQ(backend.lastCode, 0xA2D3E011u);
    EXPECT_EQ(backend.lastOut, std::vector<uint8_t>({9, 9, 9, 9})) << "out carries data to the device";
    // 3 bytes of input plus 100, far more than the 4 bytes of room: the count is passed on without
    // being limited to the buffer.
    EXPECT_EQ(returned, 103u) << "the count comes back as the device gave it";
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 9);

    EXPECT_EQ(PlatformDeviceIoctl(handle, 0xBAD, nullptr, 0, nullptr, 0, &returned), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_GEN_FAILURE);
    // 0 + 100: the count is delivered even though the request failed.
    EXPECT_EQ(returned, 100u);

    uint8_t buffer[8] = {};
    uint32_t bytesRead = 0;
    EXPECT_EQ(PlatformDeviceRead(handle, buffer, sizeof buffer, &bytesRead), 1);
    EXPECT_EQ(bytesRead, 4u);
    EXPECT_EQ(buffer[3], 0xAB);
    // The buffer has only 8 bytes, so the size must be refused before any byte is written.
    EXPECT_EQ(PlatformDeviceRead(handle, buffer, PLATFORM_DEVICE_MAX_TRANSFER + 1, &bytesRead), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_INVALID_PARAMETER);
}

TEST_F(BoardDeviceTest, InProcessDevice) {
    PlatformDeviceAttach("Echo", &backend);
    const int handle = PlatformDeviceOpen("\\\\.\\ECHO");
    ASSERT_GT(handle, 0) << "names compare without case";
    CheckEchoDevice(handle, backend);
    EXPECT_EQ(PlatformDeviceClose(handle), 1);
    EXPECT_EQ(backend.closes, 1);

    // Opened before the detach on purpose: the handle stays known afterwards, so requests fail
    // with "not connected" rather than "invalid handle", and it still has to be closed.
    const int stale = PlatformDeviceOpen("\\\\.\\Echo");
    PlatformDeviceDetach("ECHO");
    EXPECT_EQ(PlatformDeviceIoctl(stale, 1, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_DEVICE_NOT_CONNECTED) << "a detached board is gone";
    EXPECT_EQ(PlatformDeviceClose(stale), 1);
}

TEST_F(BoardDeviceTest, SocketDeviceGivesTheSameResults) {
    Serve("ECHO");
    const int handle = PlatformDeviceOpen("\\\\.\\ECHO");
    ASSERT_GT(handle, 0) << PlatformLastError();
    CheckEchoDevice(handle, backend);
    EXPECT_EQ(PlatformDeviceClose(handle), 1);

    backend.present = false;
    // The connection itself succeeds here. The error is the one the backend returned, sent back as
    // the answer to the open.
    EXPECT_EQ(PlatformDeviceOpen("\\\\.\\ECHO"), -1);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_FILE_NOT_FOUND) << "the board's own refusal crosses the socket";
}

TEST_F(BoardDeviceTest, OpenFailures) {
    struct Case {
        const char* legend;
        const char* path;
        int error;
    };
    // Kept in a variable because the table stores only a pointer to its text. 120 letters are
    // allowed in a name, but with the folder in front they exceed a socket address, hence a
    // different error from the malformed names.
    const std::string longName = "\\\\.\\" + std::string(120, 'N');
    const Case cases[] = {
        {"no such device", "\\\\.\\NOBOARD", PLATFORM_ERROR_FILE_NOT_FOUND},
        {"kernel path form", "\\??\\ECHO", PLATFORM_ERROR_INVALID_NAME},
        {"a folder in the name", "\\\\.\\a/b", PLATFORM_ERROR_INVALID_NAME},
        {"empty name", "\\\\.\\", PLATFORM_ERROR_INVALID_NAME},
        {"name too long for a socket", longName.c_str(), PLATFORM_ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformDeviceOpen(c.path), -1) << c.legend;
        EXPECT_EQ(PlatformLastError(), c.error) << c.legend;
    }
    // No open in this test succeeded, so 12 belongs to no device.
    EXPECT_EQ(PlatformDeviceIoctl(12, 1, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_INVALID_HANDLE);
    EXPECT_EQ(PlatformDeviceClose(12), 0);
}

TEST_F(BoardDeviceTest, StalledPeerTimesOut) {
    // A socket that accepts connections but never answers.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Takes the path from the function that maps device names to sockets, so that opening STALL
    // arrives at this listener.
    ASSERT_EQ(PlatformDeviceSocketPath("STALL", address.sun_path, sizeof address.sun_path), 0);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening is enough for a connect to succeed without an accept, so the open gets as far as
    // waiting for an answer.
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_EQ(PlatformDeviceOpen("\\\\.\\STALL"), -1);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_SEM_TIMEOUT);
    close(listener);
}

TEST_F(BoardDeviceTest, VanishedPeerFailsRequestsAndOpens) {
    Serve("ECHO");
    const int handle = PlatformDeviceOpen("\\\\.\\ECHO");
    ASSERT_GT(handle, 0);
    // Stops the server while the handle is still open. The held handle then reports a lost
    // connection, while a new open below finds no device at all.
    StopServing();
    EXPECT_EQ(PlatformDeviceIoctl(handle, 1, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    uint8_t buffer[64];
    EXPECT_EQ(PlatformDeviceRead(handle, buffer, sizeof buffer, nullptr), 0);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(PlatformDeviceClose(handle), 1);
    EXPECT_EQ(PlatformDeviceOpen("\\\\.\\ECHO"), -1);
    EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_FILE_NOT_FOUND);
}

TEST_F(BoardDeviceTest, NamesThatAreNotPlainReachNothingOutsideTheRuntimeFolder) {
    // The runtime folder is inner/; next to it a file and a listening socket that
    // a name reaching outside would remove or connect to.
    const std::string inner = runtime + "/inner";
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    // Only the environment moves to the inner folder; the member runtime keeps the outer one,
    // which TearDown removes.
    setenv("KVRXTN_RUNTIME", inner.c_str(), 1);
    const std::string victim = runtime + "/victim";
    fclose(fopen(victim.c_str(), "w"));
    const std::string outside = runtime + "/OUTSIDE";
    // Non-blocking, so that the accept at the end returns -1 at once when nobody has connected,
    // instead of waiting.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, outside.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);

    // One more than the 255 characters a name may have. It must fail as an invalid name, not as a
    // path too long for a socket.
    const std::string tooLong(256, 'N');
    for (const std::string& name : {std::string("../victim"), std::string("../OUTSIDE"), std::string(".."),
                                    std::string("."), std::string("inner/../../OUTSIDE"), std::string(outside),
                                    std::string("a\\b"), std::string("KVR SIM"), std::string(""), tooLong}) {
        EXPECT_FALSE(PlatformDeviceNameValid(name.c_str())) << name;
        EXPECT_EQ(PlatformDeviceOpen(("\\\\.\\" + name).c_str()), -1) << name;
        EXPECT_EQ(PlatformLastError(), PLATFORM_ERROR_INVALID_NAME) << name;
        char path[108];
        EXPECT_EQ(PlatformDeviceSocketPath(name.c_str(), path, sizeof path), PLATFORM_ERROR_INVALID_NAME) << name;
        PlatformDeviceServer server;
        std::string problem;
        // The server needs the same check as the client, because Start replaces a stale socket
        // file and "../victim" would lead it to a file outside.
        EXPECT_EQ(server.Start(name.c_str(), &backend, &problem), PLATFORM_ERROR_INVALID_NAME) << name;
        EXPECT_EQ(problem, "device name \"" + name + "\" is not 1 to 255 letters, digits, - or _");
    }
    EXPECT_TRUE(PlatformDeviceNameValid("KVRSIM0"));
    EXPECT_TRUE(PlatformDeviceNameValid("board-2_B"));

    struct stat info {};
    EXPECT_EQ(stat(victim.c_str(), &info), 0) << "nothing removed outside the runtime folder";
    EXPECT_EQ(stat(outside.c_str(), &info), 0);
    EXPECT_EQ(accept(listener, nullptr, nullptr), -1) << "nothing connected outside the runtime folder";
    close(listener);
    unlink(victim.c_str());
    unlink(outside.c_str());
    // TearDown knows only the two socket names, so whatever else this test made has to go here, or
    // the outer folder could not be removed.
    rmdir(inner.c_str());
}

TEST_F(BoardDeviceTest, ServerRefusesASecondServerAndReplacesAStaleSocket) {
    Serve("ECHO");
    PlatformDeviceServer second;
    std::string problem;
    // The first server still answers on this socket, so the second must leave it alone. The same
    // object is started again below, after this refusal.
    EXPECT_EQ(second.Start("ECHO", &backend, &problem), PLATFORM_ERROR_ALREADY_EXISTS);
    EXPECT_NE(problem.find("already served"), std::string::npos) << problem;
    StopServing();

    // A socket file left by a program that died.
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    PlatformDeviceSocketPath("ECHO", address.sun_path, sizeof address.sun_path);
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket leaves its file behind, and with no one listening a connect is
    // refused. That marks the file as stale and lets Start replace it.
    close(dead);
    EXPECT_EQ(second.Start("ECHO", &backend, &problem), 0) << problem;
    second.Stop();
    struct stat info {};
    EXPECT_NE(stat(address.sun_path, &info), 0) << "Stop removes the socket file";
}

TEST(DeviceWire, FramesSplitAndJoin) {
    const uint8_t ab[] = {'a', 'b'};
    const uint8_t xyz[] = {'x', 'y', 'z'};
    const uint8_t abcd[] = {'a', 'b', 'c', 'd'};
    std::vector<uint8_t> stream;
    // Two frames of different kinds lie back to back in one stream, as they may arrive from a
    // socket in a single read.
    WireAppendFrame(stream, {7, WIRE_IOCTL, WireIoctlBody(0xA2D36019, ab, 2, xyz, 3)});
    WireAppendFrame(stream, {8, WIRE_READ, WireReadBody(640)});
    // A copy of the first 15 bytes, which ends inside the first frame; the full stream stays
    // intact for the checks below.
    std::vector<uint8_t> partial(stream.begin(), stream.begin() + 15);
    WireFrame frame;
    EXPECT_EQ(WireTakeFrame(partial, &frame), 0) << "an incomplete frame waits";

    // A successful take also removes the frame from the stream, which is why the same call later
    // yields the second frame and then leaves nothing.
    ASSERT_EQ(WireTakeFrame(stream, &frame), 1);
    EXPECT_EQ(frame.sequence, 7u);
    uint32_t code = 0;
    std::vector<uint8_t> in, out;
    ASSERT_TRUE(WireParseIoctl(frame.body, &code, &in, &out));
    EXPECT_EQ(code, 0xA2D36019u);
    EXPECT_EQ(std::string(in.begin(), in.end()), "ab");
    EXPECT_EQ(std::string(out.begin(), out.end()), "xyz");
    // The body states the sizes of its two parts; with one byte missing they no longer match its
    // length.
    frame.body.pop_back();
    EXPECT_FALSE(WireParseIoctl(frame.body, &code, &in, &out)) << "sizes that do not add up";

    ASSERT_EQ(WireTakeFrame(stream, &frame), 1);
    uint32_t size = 0;
    EXPECT_TRUE(WireParseRead(frame.body, &size));
    EXPECT_EQ(size, 640u);
    EXPECT_TRUE(stream.empty());

    // -1 and 0 must stay distinct: 0 asks for more bytes, and with such a length the reader would
    // wait for data that never comes.
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(WireTakeFrame(huge, &frame), -1) << "a length no message may have";

    uint32_t count = 0;
    std::vector<uint8_t> data;
    // The count 9 may exceed the 4 bytes carried, since the device's own count is passed on. The
    // same body is refused below when the room is given as 6.
    EXPECT_TRUE(WireParseResult(WireResultBody(9, abcd, 4), 4, &count, &data));
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(data.size(), 4u) << "data never beyond the room";
    EXPECT_FALSE(WireParseResult(WireResultBody(9, abcd, 4), 6, &count, &data));
}

}  // namespace
