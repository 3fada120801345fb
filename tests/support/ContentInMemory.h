// A content set held in memory, file name to bytes, loaded through the same checks as a folder.
#pragma once

#include "game/content/Content.h"

#include <map>
#include <string>

namespace pellmoor::test {

inline ContentResult LoadFromMemory(const std::map<std::string, std::string>& files) {
    return LoadContentFrom([&](const std::string& file) {
        ReadResult read;
        if (const auto found = files.find(file); found != files.end()) {
            read.status = ReadStatus::Ok;
            read.bytes = found->second;
        } else {
            read.status = ReadStatus::Missing;
            read.error = "cannot open file";
        }
        return read;
    });
}

} // namespace pellmoor::test
