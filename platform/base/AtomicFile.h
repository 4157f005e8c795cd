#pragma once
// Writing a whole file so that a reader never sees half of it: the bytes go to a new temporary
// file beside PATH, are flushed to the disk and then renamed over PATH. A failure leaves PATH as
// it was and removes the temporary file.
#include <string>
#include <string_view>

namespace sd {

// Returns false with ERROR set ("cannot write \"PATH\": REASON") when the file cannot be written.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace sd
