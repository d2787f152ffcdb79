// The record of the program's own files, read from whatever the disk holds (a file cut by a power
// loss, changed by hand, another program's): nothing may crash, and what is read is exactly what
// writing it again and reading that back gives, so that no entry changes by being kept.

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_record.h"
#include "expect.h"

using namespace tolvandrick;
using fuzz::expect;

namespace {

bool same(const record::Entry& a, const record::Entry& b) {
    return a.kind == b.kind && a.open == b.open && a.owner == b.owner &&
           a.folderIdentity == b.folderIdentity && a.folderPath == b.folderPath &&
           a.name == b.name && a.fileIdentity == b.fileIdentity && a.size == b.size &&
           a.digest == b.digest && a.detail == b.detail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<record::Entry> read = record::parse(text);
    for (const record::Entry& e : read) expect(!e.name.empty(), "an entry names a file");
    const std::vector<record::Entry> again = record::parse(record::text(read));
    expect(again.size() == read.size(), "every entry read is read again once written");
    for (std::size_t i = 0; i < read.size() && i < again.size(); ++i) {
        expect(same(read[i], again[i]), "an entry written and read back is the same");
    }
    return 0;
}
