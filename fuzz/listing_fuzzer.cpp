// The listing check's parser, two ways. Raw: the first line of the input is the sought name and
// the rest is a listing, split by the text-file line rules as the check reads Path.Txt; nothing
// may crash, a name found stands at the end of an entry line of the listing, and the verdict
// does not depend on the letter case of either side. Built: a listing in one of the layouts the
// parser accepts, made from the input's names and sizes; a file is found exactly when one of
// those files bears the sought name.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "core/thousands.h"
#include "exec/text_file.h"
#include "expect.h"
#include "memory_file.h"
#include "outline/listing.h"

using namespace tolvandrick;
using fuzz::expect;

namespace {

using Lines = std::vector<std::string>;

using ascii::lowercased;

// The lines the search took, and its verdict.
struct Outcome {
    Lines fed;
    bool found = false;
};

Outcome search(const Lines& lines, std::string_view sought) {
    listing::Search search(sought);
    Outcome outcome;
    bool searching = true;
    for (const std::string& line : lines) {
        if (!searching) {
            expect(!search.feed(line), "an ended search stays ended");
            break;
        }
        outcome.fed.push_back(line);
        searching = search.feed(line);
    }
    search.finish();
    outcome.found = search.found();
    return outcome;
}

void checkEntry(std::string_view line) {
    auto entry = listing::parseEntry(line);
    if (!entry) return;
    expect(entry->fieldEnd >= 1 && entry->fieldEnd <= line.size(), "the field lies in the line");
    expect(entry->nameStart > entry->fieldEnd && entry->nameStart <= line.size() + 1,
           "the name starts behind the field");
    for (std::size_t column = entry->fieldEnd + 1; column < entry->nameStart; ++column) {
        expect(line[column - 1] == ' ', "only blanks between the field and the name");
    }
    expect(entry->nameStart > line.size() || line[entry->nameStart - 1] != ' ',
           "the name starts on a non-blank");
}

bool endsWithName(std::string_view line, std::string_view sought) {
    std::string upLine = ascii::upcased(line), upName = ascii::upcased(sought);
    return upLine.size() >= upName.size() &&
           upLine.compare(upLine.size() - upName.size(), upName.size(), upName) == 0;
}

void raw(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    file.hold(data, size);
    TextFile listingFile;
    listingFile.openForReading(file.name());
    std::string sought = listingFile.readLine().str();
    Lines lines;
    while (!listingFile.atEnd()) lines.push_back(listingFile.readLine().str());
    listingFile.close();

    for (const std::string& line : lines) {
        checkEntry(line);
        std::string_view name = listing::classicName(line);
        expect(line.size() >= name.size() &&
                   line.compare(line.size() - name.size(), name.size(), name) == 0,
               "the classic name is the end of its line");
    }

    Outcome outcome = search(lines, sought);
    if (outcome.found) {
        bool somewhere = false;
        for (const std::string& line : outcome.fed) {
            bool entryLine = listing::classicDate(line) || listing::parseEntry(line);
            if (entryLine && !listing::classicFolder(line) && endsWithName(line, sought)) {
                somewhere = true;
            }
        }
        expect(somewhere, "a name found ends a file entry line of the listing");
    }
    expect(search(lines, ascii::upcased(sought)).found == outcome.found,
           "the sought name's letter case does not matter");
    Lines folded;
    for (const std::string& line : lines) folded.push_back(lowercased(line));
    expect(search(folded, sought).found == outcome.found,
           "the listing's letter case does not matter");
}

// A listing as an interpreter writes it: its entry lines, and the headings and summaries
// around them.
struct Layout {
    const char* date;
    const char* time;
    std::size_t sizeWidth;  // the size right-aligned in this many columns behind the time
    const char* folderTag;  // what stands in those columns for a folder
    const char* separator;  // between the size (or the tag's columns) and the name
};

const Layout kLayouts[] = {
    // classic: sizes in columns 18-35, names from column 37
    {"2012-05-08", "  14:07", 18, "    <DIR>         ", " "},
    // Windows since Vista, zh-CN: the classic columns, "/" in the date
    {"2012/05/08", "  14:07", 18, "    <DIR>         ", " "},
    // en-US: a 12-hour time with its marker moves everything three columns right
    {"05/08/2012", "  02:07 PM", 18, "    <DIR>         ", " "},
    // a marker in front of the time (CP936 "下午")
    {"2012/05/08", "  \xCF\xC2\xCE\xE7 02:07", 18, "    <DIR>         ", " "},
    // German dates
    {"08.05.2012", "  14:07", 18, "    <DIR>         ", " "},
    // Wine, zh_CN and en_US: the time right-aligned in 8 columns, two blanks before the name
    {"2026/12/22", "     12:52", 14, "  <DIR>       ", "  "},
    {"12/22/2026", "  12:52 PM", 14, "  <DIR>       ", "  "},
};

const Lines kHeading = {" Volume in drive C has no label.", " Volume Serial Number is 1234-ABCD",
                        "", " Directory of C:\\work", ""};
const Lines kSummary = {"               3 File(s)          1,544 bytes",
                        "               2 Dir(s)  80,854,749,184 bytes free"};

std::string entryLine(const Layout& layout, bool folder, std::uint64_t size,
                      const std::string& name) {
    std::string line = std::string(layout.date) + layout.time;
    if (folder) {
        line += layout.folderTag;
    } else {
        std::string field = thousandsGrouped(size);
        line += std::string(layout.sizeWidth - field.size(), ' ') + field;
    }
    return line + layout.separator + name;
}

// Names a Windows file system holds: any bytes but the line ends, and never a blank or a dot at
// the end (Windows drops them), which also keeps a name from passing for "." or "..".
std::string entryName(FuzzedDataProvider& input) {
    std::string name = input.ConsumeRandomLengthString(120);
    std::string kept;
    for (char c : name) {
        if (c != '\r' && c != '\n' && c != 26) kept += c;
    }
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
    return kept.empty() ? "x" : kept;
}

void built(FuzzedDataProvider& input) {
    const Layout& layout = kLayouts[input.ConsumeIntegralInRange<std::size_t>(
        0, sizeof kLayouts / sizeof kLayouts[0] - 1)];
    struct Named {
        bool folder;
        std::string name;
    };
    std::vector<Named> entries;
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    const std::size_t dotAt = input.ConsumeIntegralInRange<std::size_t>(0, count);
    Lines lines = kHeading;
    for (std::size_t i = 0; i <= count; ++i) {
        if (i == dotAt) {
            lines.push_back(entryLine(layout, true, 0, "."));
            lines.push_back(entryLine(layout, true, 0, ".."));
        }
        if (i == count) break;
        Named entry{input.ConsumeBool(), entryName(input)};
        std::uint64_t size = input.ConsumeIntegralInRange<std::uint64_t>(0, 9'999'999'999ULL);
        lines.push_back(entryLine(layout, entry.folder, size, entry.name));
        entries.push_back(entry);
    }
    lines.insert(lines.end(), kSummary.begin(), kSummary.end());

    std::string sought;
    if (!entries.empty() && input.ConsumeBool()) {
        sought = entries[input.ConsumeIntegralInRange<std::size_t>(0, entries.size() - 1)].name;
        if (input.ConsumeBool()) sought = lowercased(sought);
    } else {
        sought = input.ConsumeRandomLengthString(40);
    }
    bool expected = false;
    for (const Named& entry : entries) {
        expected |= !entry.folder && ascii::upcased(entry.name) == ascii::upcased(sought);
    }
    expect(search(lines, sought).found == expected,
           "a listing of an accepted layout gives the file of the sought name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        raw(data + 1, size - 1);
    } else {
        FuzzedDataProvider input(data + 1, size - 1);
        built(input);
    }
    return 0;
}
