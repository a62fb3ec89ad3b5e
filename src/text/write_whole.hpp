#pragma once
// Hands the whole text to an open file descriptor, write by write, through
// short writes and interrupted calls.

#include <string_view>

namespace brevantis {

// 0, or the errno of the write that failed.
int write_whole(int fd, std::string_view text);

}  // namespace brevantis
