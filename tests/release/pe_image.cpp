/*
 * Turns the bytes of a 64-bit Windows executable into an Image, and a version resource into a tree
 * of VersionBlocks. readImage checks the headers, collects the section table into a Reader and
 * only then follows the import and resource directories, because their addresses are resolved
 * through those sections. Numbers are read through one bounds-checked little-endian helper, so a
 * truncated file ends in an exception. readVersion works separately, on the bytes of a resource
 * that readImage has already copied out.
 */
#include "pe_image.h"

#include <stdexcept>

namespace tolvandrick::pe {
namespace {

[[noreturn]] void malformed(const std::string& what) {
    throw std::runtime_error("not a readable PE image: " + what);
}

// Reads from the highest byte down, so the bytes 0B 02 give 0x020B whatever the byte order of the
// host.
std::uint32_t le(std::string_view data, std::size_t at, int bytes) {
    if (at + static_cast<std::size_t>(bytes) > data.size()) malformed("offset past the end");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(data[at + static_cast<std::size_t>(i)]);
    }
    return value;
}
std::uint32_t u16(std::string_view data, std::size_t at) {
    return le(data, at, 2);
}
std::uint32_t u32(std::string_view data, std::size_t at) {
    return le(data, at, 4);
}

struct Section {
    std::uint32_t address, size, fileOffset;
};

struct Reader {
    std::string_view file;
    std::vector<Section> sections;

    // Maps an address in the loaded image to an offset in the file. With a section at address
    // 0x1000, size 0x200 and file offset 0x400, the address 0x1010 gives 0x410.
    std::size_t offsetOf(std::uint32_t rva) const {
        for (const Section& s : sections) {
            if (rva >= s.address && rva < s.address + s.size) return s.fileOffset + rva - s.address;
        }
        malformed("an address outside every section");
    }

    // The resource tree: types, then ids, then languages, then the data entries.
    void walk(std::size_t base, std::size_t table, int level, Resource path,
              std::vector<Resource>& out) const {
        // A table's 16-byte header ends with two counts, entries named by a string and entries
        // with a number. They follow each other in one array, so the sum covers both.
        const std::size_t entries = u16(file, base + table + 12) + u16(file, base + table + 14);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t entry = base + table + 16 + 8 * i;
            const std::uint32_t name = u32(file, entry);
            const std::uint32_t target = u32(file, entry + 4);
            (level == 0 ? path.type : level == 1 ? path.id : path.language) = name;
            // The high bit marks a further table, the other 31 bits being its offset from base.
            // Without that bit, target is the offset of a data entry.
            if (target & 0x80000000u) {
                // The limit also ends the recursion when a table points back to itself or to a
                // parent.
                if (level >= 2) malformed("a resource tree deeper than three levels");
                // path goes down by value, so what the deeper levels fill in does not reach this
                // level's next entries.
                walk(base, target & 0x7FFFFFFFu, level + 1, path, out);
                continue;
            }
            // Unlike the offsets within the tree, a data entry holds an image address, which has
            // to go through the sections.
            const std::size_t data = offsetOf(u32(file, base + target));
            const std::size_t size = u32(file, base + target + 4);
            // substr would silently shorten the data instead of failing.
            if (data + size > file.size()) malformed("resource data past the end");
            path.bytes = std::string(file.substr(data, size));
            out.push_back(path);
        }
    }

    std::string textAt(std::uint32_t rva) const {
        const std::size_t at = offsetOf(rva);
        const std::size_t end = file.find('\0', at);
        if (end == std::string_view::npos) malformed("a name without its end");
        return std::string(file.substr(at, end - at));
    }

    // The import descriptors, each a library and its table of names, up to the empty one.
    void readImports(std::uint32_t directory, std::vector<Import>& out) const {
        for (std::size_t descriptor = offsetOf(directory);; descriptor += 20) {
            const std::uint32_t names = u32(file, descriptor);
            const std::uint32_t library = u32(file, descriptor + 12);
            const std::uint32_t bound = u32(file, descriptor + 16);
            if (library == 0) return;
            // The lookup table, or where a linker left none, the address table before binding.
            std::size_t thunk = offsetOf(names != 0 ? names : bound);
            for (;; thunk += 8) {
                const std::uint64_t entry =
                    u32(file, thunk) | static_cast<std::uint64_t>(u32(file, thunk + 4)) << 32;
                if (entry == 0) break;
                // The top bit of a 64-bit entry means import by number, held in the low 16 bits.
                // Otherwise the entry is the address of a 2-byte hint followed by the name, hence
                // the + 2 below.
                const bool byNumber = (entry >> 63) != 0;
                out.push_back(
                    {textAt(library), byNumber ? "#" + std::to_string(entry & 0xFFFF)
                                               : textAt(static_cast<std::uint32_t>(entry) + 2)});
            }
        }
    }
};

}  // namespace

// The language is not compared: the first match in tree order wins. The reference is valid only as
// long as this Image's resources stay unchanged.
const Resource& Image::resource(std::uint32_t type, std::uint32_t id) const {
    for (const Resource& r : resources) {
        if (r.type == type && r.id == id) return r;
    }
    throw std::runtime_error("no resource of type " + std::to_string(type) + " and id " +
                             std::to_string(id));
}

Image readImage(std::string_view file) {
    if (file.substr(0, 2) != "MZ") malformed("no MZ header");
    const std::size_t pe = u32(file, 0x3C);
    // The explicit length keeps the two NULs in the comparison; a plain literal would end at the
    // first.
    if (file.substr(pe, 4) != std::string_view("PE\0\0", 4)) malformed("no PE signature");
    const std::size_t coff = pe + 4;
    Image image;
    const std::size_t sectionCount = u16(file, coff + 2);
    image.timeDateStamp = u32(file, coff + 4);
    image.symbolTable = u32(file, coff + 8);
    image.symbolCount = u32(file, coff + 12);
    const std::size_t optional = coff + 20;
    const std::size_t optionalSize = u16(file, coff + 16);
    if (u16(file, optional) != 0x20B) malformed("not a 64-bit (PE32+) image");
    image.dllCharacteristics = u16(file, optional + 70);
    constexpr std::size_t kImportDirectory = 112 + 8 * 1;    // data directory 1 of PE32+
    constexpr std::size_t kResourceDirectory = 112 + 8 * 2;  // and 2
    const std::uint32_t importRva = u32(file, optional + kImportDirectory);
    const std::uint32_t resourceRva = u32(file, optional + kResourceDirectory);

    Reader reader{file, {}};
    // The section table starts after the optional header, whose size the file states itself.
    const std::size_t table = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t header = table + 40 * i;
        std::string name(file.substr(header, 8));
        // A name is padded with NULs to 8 bytes, but one that fills all 8 has no NUL.
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        image.sections.push_back(name);
        // The header stores the size before the address; Section takes the address first.
        reader.sections.push_back(
            {u32(file, header + 12), u32(file, header + 8), u32(file, header + 20)});
    }
    if (importRva != 0) reader.readImports(importRva, image.imports);
    if (resourceRva != 0) {
        reader.walk(reader.offsetOf(resourceRva), 0, 0, Resource{}, image.resources);
    }
    return image;
}

namespace {

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t aligned(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// Reads the block at this offset and its children, and sets end to where the block stops, before
// any padding. Offsets count from the start of the resource, since the alignment is relative to
// it.
VersionBlock readBlock(std::string_view data, std::size_t at, std::size_t& end) {
    const std::size_t length = u16(data, at);
    const std::size_t valueLength = u16(data, at + 2);
    VersionBlock block;
    block.text = u16(data, at + 4) == 1;
    end = at + length;
    // A length of at least 6 also guarantees that the loop over the children moves forward.
    if (length < 6 || end > data.size()) malformed("a version block of a wrong length");
    std::size_t cursor = at + 6;
    for (std::uint32_t c; (c = u16(data, cursor)) != 0; cursor += 2) {
        block.key.push_back(static_cast<char16_t>(c));
    }
    cursor = aligned(cursor + 2);
    // The length of a text value counts UTF-16 units, that of a binary one bytes: a text length of
    // 8 covers 16 bytes.
    const std::size_t valueBytes = block.text ? 2 * valueLength : valueLength;
    if (cursor + valueBytes > end) malformed("a version value past its block");
    block.value = std::string(data.substr(cursor, valueBytes));
    cursor = aligned(cursor + valueBytes);
    while (cursor < end) {
        std::size_t childEnd = 0;
        block.children.push_back(readBlock(data, cursor, childEnd));
        cursor = aligned(childEnd);
    }
    return block;
}

}  // namespace

const VersionBlock& VersionBlock::child(std::u16string_view wanted) const {
    for (const VersionBlock& c : children) {
        if (c.key == wanted) return c;
    }
    throw std::runtime_error("no version block of that key");
}

// Stops at the first NUL or at the end of the value, and ignores an odd last byte.
std::u16string VersionBlock::textValue() const {
    std::u16string shown;
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const auto c = static_cast<char16_t>(u16(value, i));
        if (c == 0) break;
        shown.push_back(c);
    }
    return shown;
}

VersionBlock readVersion(std::string_view resource) {
    std::size_t end = 0;
    return readBlock(resource, 0, end);
}

}  // namespace tolvandrick::pe
