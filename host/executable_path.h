#pragma once
// Where the running program's executable file is, symbolic links resolved, so that files
// installed beside it can be found wherever the whole tree was put.
#include <filesystem>

namespace lumenohm {

// The absolute path of the running executable. Throws FatalError when the system does not
// tell (no /proc on Linux, an unsupported system, a failed call), saying why.
std::filesystem::path executable_path();

}  // namespace lumenohm
