// Reading what the engine answered: the document of a JSON answer and the
// sentence of a failure.
#pragma once

#include <string>

struct JsonValue;

inline constexpr const char* kUnreadableAnswer = "The engine's answer could not be read.";

// Reads the document of an engine's answer: from its first line that begins with "{".
bool readAnswerDocument(const std::string& output, JsonValue& document);

// The text shown for a failed request: how the engine ended when it said
// nothing or crashed, and its last lines (a usage text's first line kept).
std::string requestFailureMessage(const std::string& output, int exitStatus, int signal = 0);
