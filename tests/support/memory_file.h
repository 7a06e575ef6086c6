// SPDX-License-Identifier: MIT
#pragma once

// A FILE* whose bytes are read back, for code that writes to a stream
// (open_memstream).

#include <cstdio>
#include <cstdlib>
#include <string>

namespace gradix::testing {

class MemoryFile {
public:
    MemoryFile() : file_(open_memstream(&data_, &size_)) {}
    ~MemoryFile() {
        std::fclose(file_);
        std::free(data_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* file() const { return file_; }
    std::string text() {
        std::fflush(file_);
        return {data_, size_};
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

} // namespace gradix::testing
