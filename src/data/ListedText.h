#pragma once

#include <string>
#include <vector>

// items as a message lists them: "a", "a and b", "a, b and c"; empty for
// none.
std::string ListedText(const std::vector<std::string>& items);
