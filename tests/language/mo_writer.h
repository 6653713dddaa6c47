// Compiled catalogues made in the test, byte for byte as the .mo format lays
// them out, so a test can hold exactly the fault it reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MoMessage {
  std::string key;    // "context\x04text", or "one\0many" for a plural (with its NUL)
  std::string value;  // the forms, NUL between them
};

// A file with a header entry (when `header` is not empty) and the messages in
// the order given; `bigEndian` writes the other byte order.
std::string moBytes(const std::vector<MoMessage>& messages, const std::string& header = "", bool bigEndian = false);

// Offsets of the first message's table slots, for tests that damage them.
inline constexpr size_t kMoHeaderSize = 28;
