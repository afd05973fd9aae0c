#pragma once
// Reading what a client printed: numbers after a text in a line, and the lines that follow one.

#include <string>
#include <vector>

#include "tests/process/client/client_process.h"

namespace bs {

// The number after the text in the line, or -1.
int NumberAfter(const std::string& line, const std::string& text);

// The lines holding text, from the first one holding after on (all of them when after is empty).
std::vector<std::string> LinesAfter(ClientProcess& client, const std::string& after,
                                    const std::string& text);

}  // namespace bs
