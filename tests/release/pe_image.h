#pragma once
// What the release tests read out of a Windows executable: its header's time stamp and flags, its
// sections, its imports, its resources, and the version information among them. A reader of
// the PE format (the Microsoft "PE and COFF" layout), only as far as these need; a malformed
// file throws.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tolvandrick::pe {

struct Resource {
    std::uint32_t type = 0;  // 3 icon, 14 icon group, 16 version, 24 manifest
    std::uint32_t id = 0;
    std::uint32_t language = 0;
    std::string bytes;
};

// A function the image imports by name ("KERNEL32.dll", "CreateProcessA"), or by number
// ("#12").
struct Import {
    std::string library;
    std::string function;
};

struct Image {
    std::uint32_t timeDateStamp = 0;
    std::uint32_t symbolTable = 0;  // file offset of the COFF symbols; 0 when stripped
    std::uint32_t symbolCount = 0;
    std::uint16_t dllCharacteristics = 0;  // the optional header's IMAGE_DLLCHARACTERISTICS_ flags
    std::vector<std::string> sections;
    std::vector<Resource> resources;
    std::vector<Import> imports;

    // The resource of this type and id; throws when there is none.
    const Resource& resource(std::uint32_t type, std::uint32_t id) const;
};

Image readImage(std::string_view file);

// One block of a version resource: its key, its value (UTF-16 text or bytes) and the blocks
// within it.
struct VersionBlock {
    std::u16string key;
    bool text = false;
    std::string value;  // the raw bytes of the value
    std::vector<VersionBlock> children;

    const VersionBlock& child(std::u16string_view wanted) const;  // throws when there is none
    std::u16string textValue() const;                             // without the closing NUL
};

VersionBlock readVersion(std::string_view resource);

}  // namespace tolvandrick::pe
