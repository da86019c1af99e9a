// The inputs knob: every sample carries the chip values set through the console,
// in the run going on and in later runs, until "inputs random".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/board_commands.h"
#include "sim/board_commands_console.h"

namespace {

// Sends one line and insists that the command set recognised it. A refused list counts as
// recognised too, so the caller must look at the answer to tell success from an error.
std::string Console(BoardModel& board, BoardCommands& firmware, const std::string& line) {
    bool handled = false;
    const std::string answer = BoardCommandsConsole(board, firmware, line, &handled);
    EXPECT_TRUE(handled) << line;
    return answer;
}

// Chip values of the samples sent since sample `from`.
std::vector<std::vector<int32_t>> SentChips(const PacketStream& stream, size_t from) {
    std::vector<std::vector<int32_t>> chips;
    const std::vector<TruthSample>& samples = stream.Truth().samples;
    // Copies the eight chip values of each sample, so the result stays valid when the stream goes
    // on and its list of samples grows. A start at the end of the list gives an empty result.
    for (size_t i = from; i < samples.size(); ++i) chips.emplace_back(samples[i].chip, samples[i].chip + 8);
    return chips;
}

TEST(InputsKnob, SamplesCarryTheInputsUntilRandomAgain) {
    BoardCommands firmware{BoardCommandsConfig{}};
    // The same object serves as packet source and command handler, so the start command and the
    // packets that follow act on one stream.
    BoardModel board(&firmware, &firmware);
    const uint8_t start = 0x14;
    std::vector<uint8_t> reply;
    std::vector<uint8_t> packets(64 * 200);

    // The second and third values are the two ends of the signed 24-bit range. Chips not named in
    // the list become 0.
    ASSERT_EQ(Console(board, firmware, "inputs 1000,-8388608,8388607"), "ok");
    ASSERT_EQ(firmware.Handle(board, &start, 1, reply), 0);
    firmware.NextPackets(packets.data(), 200);
    const std::vector<int32_t> fixed{1000, -8388608, 8388607, 0, 0, 0, 0, 0};
    const std::vector<std::vector<int32_t>> sent = SentChips(*firmware.Stream(), 0);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(sent.empty());
    for (const std::vector<int32_t>& chips : sent) ASSERT_EQ(chips, fixed);

    ASSERT_EQ(Console(board, firmware, "inputs 5"), "ok");
    // Counted after the change and before more packets are made, so just the samples produced
    // under the new inputs are compared.
    const size_t before = firmware.Stream()->Truth().samples.size();
    firmware.NextPackets(packets.data(), 200);
    for (const std::vector<int32_t>& chips : SentChips(*firmware.Stream(), before))
        ASSERT_EQ(chips, (std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, 0})) << "the run going on changes at once";

    ASSERT_EQ(Console(board, firmware, "inputs random"), "ok");
    const size_t randomFrom = firmware.Stream()->Truth().samples.size();
    firmware.NextPackets(packets.data(), 200);
    int differing = 0;
    for (const std::vector<int32_t>& chips : SentChips(*firmware.Stream(), randomFrom))
        differing += chips != std::vector<int32_t>{5, 0, 0, 0, 0, 0, 0, 0};
    // One sample that differs is enough, as a random value may happen to equal a fixed one.
    EXPECT_GT(differing, 0);
}

TEST(InputsKnob, BadListsAreRefused) {
    BoardCommands firmware{BoardCommandsConfig{}};
    BoardModel board(&firmware, &firmware);
    const char* const refused[] = {
        "inputs",                  // no list
        "inputs 8388608",          // beyond 24 bits
        "inputs -8388609",         // below 24 bits
        "inputs 1,2,3,4,5,6,7,8,9",  // nine chips
        "inputs 1,,2",             // empty item
        "inputs 1,",               // trailing comma
        "inputs 0x10",             // not decimal
        "inputs 1 2",              // two words
    };
    // Tests for a prefix: searching backwards from position 0 can match nowhere but at the start.
    // The wording after "error:" is left free.
    for (const char* line : refused) EXPECT_EQ(Console(board, firmware, line).rfind("error:", 0), 0u) << line;
}

}  // namespace
