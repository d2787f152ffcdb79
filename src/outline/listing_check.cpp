/*
 * Sets OKTMP to whether the listing Path.Txt holds a file named G, writing the listing first when
 * V is kListAfresh and deleting it afterwards in either case.
 */
#include "exec/text_file.h"
#include "outline/listing.h"
#include "platform/interruption.h"
#include "program/program.h"

namespace tolvandrick {

void Program::SIFOK(Str G, std::int32_t V) {
    OKTMP = false;
    if (V == kListAfresh) {
        own_.making("Path.Txt", record::Kind::kListing);
        hostRemoveOnInterruption("Path.Txt");
        RUN("Dir >Path.Txt");
    }
    TextFile listing;  // the check's own file, never the shared F
    listing.openForReading("Path.txt");
    listing::Search search(G);
    bool searching = true;
    while (searching && !listing.atEnd()) searching = search.feed(listing.readLine());
    search.finish();
    // Closed before the del below, since Windows can refuse to delete an open file.
    listing.close();
    if (search.found()) OKTMP = true;
    RUN("del Path.Txt");
    hostKeepOnInterruption("Path.Txt");
    own_.gone("Path.Txt");
    console_.clearScreen();
}

}  // namespace tolvandrick
