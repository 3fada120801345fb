// A quick reader for category files that are exactly as the content format wants them, so a launch
// does not pay for a general JSON document, with its callbacks for duplicate keys, on every question.
// It gives up at the first thing it does not expect, without saying why: the thorough reader then
// reads the same bytes and names the fault. Whatever it accepts, the thorough reader accepts too, with
// the same result.
#pragma once

#include "game/content/Content.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pellmoor {

using LanguageLists = std::array<std::vector<QuestionEntry>, kLanguageCount>;

// The six lists in kLanguageCodes order, or nothing when the file is not a plainly valid category
// file: any fault, and also anything merely unusual (a \u escape, a count written as 12.0, a byte
// order mark).
std::optional<LanguageLists> ReadPlainCategory(std::string_view bytes);

} // namespace pellmoor
