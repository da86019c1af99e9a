/*
 * Serves the sensor model on the master side of a pseudo-terminal from one background thread. Each
 * round of Serve advances the model and takes its due writes under mutex_, sends them with the
 * lock released, then polls for editor bytes or a wake-up and feeds what arrives back to the
 * model. Command and Log come in from other threads under the same mutex, and Command signals
 * wakeFd_ to cut the poll short. Stop joins the thread before it closes the descriptors, because
 * the thread uses them outside the lock.
 */
#include "sim/gps/gps_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/serial_port.h"
#include "sim/gps/gps_console.h"

namespace {

constexpr const char* kSerialMapKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
// Upper bound of one poll, so the model is ticked regularly even when its next event is far off.
constexpr int kLongestWaitMs = 100;
constexpr int kFactoryRate = 4800;

}  // namespace

// Destroying a std::thread that is still joinable would end the program.
GpsSimulator::~GpsSimulator() { Stop(); }

bool GpsSimulator::Start(const std::string& portName, std::string* error) {
    Stop();
    std::string unused;
    // Only the verdict on the name counts here; the path it yields is dropped.
    if (PlatformSerialDevicePath(portName.c_str(), &unused) != 0) {
        *error = "the port name must be COMn with n from 1";
        return false;
    }
    char path[256] = {};
    if (openpty(&master_, &slave_, path, nullptr, nullptr) != 0) {
        *error = std::string("cannot make a pseudo-terminal: ") + strerror(errno);
        return false;
    }
    slavePath_ = path;
    // A full terminal then fails the write instead of blocking the serving thread, which would
    // also block the join in Stop.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Raw from the start: the terminal's own echo would send the sensor's writes back to it.
    PlatformSerialMakeRaw(slave_, kFactoryRate);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const int registryError = PlatformRegSetString(kSerialMapKey, portName.c_str(), path);
    if (wakeFd_ < 0 || registryError != 0) {
        *error = wakeFd_ < 0 ? "cannot make an event descriptor"
                             : "cannot write the registry store " + std::string(PlatformRegistryPath());
        ClosePty();
        return false;
    }
    portName_ = portName;
    published_ = true;
    // Must not lock mutex_ itself: the caller holds it and std::mutex is not recursive.
    sensor_.log = [this](const std::string& event) {  // called under mutex_
        log_.push_back(event);
        if (logFile_ != nullptr) {
            fprintf(logFile_, "%s\n", event.c_str());
            fflush(logFile_);
        }
    };
    // An earlier Stop leaves this true, and the new thread would return in its first round.
    stop_ = false;
    thread_ = std::thread(&GpsSimulator::Serve, this);
    return true;
}

void GpsSimulator::Stop() {
    if (thread_.joinable()) {
        {
            // The lock is released before the join, since Serve needs it to see stop_.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    // A hang-up has already removed the value and cleared published_, so it is not deleted a
    // second time.
    if (published_) PlatformRegDeleteValue(kSerialMapKey, portName_.c_str());
    published_ = false;
    ClosePty();
    if (wakeFd_ >= 0) close(wakeFd_);
    wakeFd_ = -1;
}

void GpsSimulator::ClosePty() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = -1;
    slave_ = -1;
}

std::string GpsSimulator::Command(const std::string& line, bool* quit) {
    bool ignored = false;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string answer = GpsConsoleCommand(sensor_, line, PlatformMonotonicMs(), quit ? quit : &ignored);
    if (wakeFd_ >= 0) {  // the serving thread picks up new writes and knobs at once
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
    }
    return answer;
}

std::vector<std::string> GpsSimulator::Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

// The file stays the caller's and must remain open until it is replaced or serving has stopped.
void GpsSimulator::SetLogFile(FILE* file) {
    std::lock_guard<std::mutex> lock(mutex_);
    logFile_ = file;
}

// Writes what is due; the editor hears garbage when its terminal is at another rate.
// A write the terminal cannot take at once is lost, as on a line nobody reads.
void GpsSimulator::Deliver(const std::vector<GpsWrite>& writes) {
    if (master_ < 0) return;
    for (const GpsWrite& item : writes) {
        const std::string bytes =
            PlatformSerialTerminalRate(slave_) == item.rate ? item.bytes : GpsAtWrongRate(item.bytes);
        // A piece of 0 sends all at once; 80 bytes with a piece of 32 go out as 32, 32 and 16,
        // with 1 ms between them.
        const size_t piece = item.piece > 0 ? item.piece : bytes.size();
        size_t done = 0;
        while (done < bytes.size()) {
            if (done > 0 && item.piece > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const ssize_t n = write(master_, bytes.data() + done, std::min(piece, bytes.size() - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
}

void GpsSimulator::Serve() {
    uint8_t buffer[4096];
    for (;;) {
        int64_t now = PlatformMonotonicMs();
        std::vector<GpsWrite> due;
        bool reading = false;
        int waitMs = kLongestWaitMs;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            sensor_.Tick(now);
            due = sensor_.TakeDue(now);
            if (sensor_.HungUp() && master_ >= 0) {
                ClosePty();  // the editor's descriptor sees the hang-up
                PlatformRegDeleteValue(kSerialMapKey, portName_.c_str());
                published_ = false;
                due.clear();
            }
            reading = master_ >= 0 && !sensor_.Knobs().stopReading;
            // An event 30 ms ahead waits 30, one 250 ms ahead waits 100, an overdue one 0.
            // Clamping in 64 bits comes before the narrowing to int.
            waitMs = static_cast<int>(std::clamp<int64_t>(sensor_.NextEventMs() - now, 0, kLongestWaitMs));
        }
        Deliver(due);
        // poll skips an entry whose descriptor is -1, so with reading off the bytes stay in the
        // terminal.
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {reading ? master_ : -1, POLLIN, 0}};
        if (poll(fds, 2, waitMs) <= 0) continue;
        if ((fds[0].revents & POLLIN) != 0) {
            // Reading resets the event counter; otherwise every later poll would return at once.
            uint64_t value = 0;
            (void)!read(wakeFd_, &value, sizeof value);
        }
        if ((fds[1].revents & POLLIN) == 0) continue;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        const int lineRate = PlatformSerialTerminalRate(slave_);
        // Taken afresh, as the poll may have waited up to 100 ms.
        now = PlatformMonotonicMs();
        std::lock_guard<std::mutex> lock(mutex_);
        sensor_.Receive(buffer, static_cast<size_t>(n), lineRate, now);
    }
}
