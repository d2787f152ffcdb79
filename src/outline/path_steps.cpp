#include "outline/path_steps.h"

#include "core/cp936.h"
#include "outline/outside_text.h"

namespace tolvandrick::steps {

Str siblingCutBack(const Str& path) {
    auto real = cp936::realBackslashes(path.view());
    std::size_t i = path.size();
    while (i > 0 && !real[i]) --i;
    Str kept = path;
    kept.keepFirst(i);
    return kept;
}

Str backUpWalk(const Str& path, std::int32_t last, std::int32_t now) {
    auto real = cp936::realBackslashes(path.view());
    std::int32_t j = last;
    std::size_t i = path.size();
    while (i > 0 && j >= now) {
        --i;
        if (i >= 1 && real[i]) --j;
    }
    Str kept = path;
    kept.keepFirst(i);
    return kept;
}

Str makeFolderCommand(const Str& path) {
    return Str("md \"" + outside::literal(path.view()) + "\"");
}

}  // namespace tolvandrick::steps

namespace tolvandrick::steps {

std::string folderNamed(const Str& makeFolderCommand) {
    std::string_view named = makeFolderCommand.view().substr(4);  // behind "md \""
    if (!named.empty() && named.back() == '"') named.remove_suffix(1);
    std::string folder;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (named[i] == '%' && ++i == named.size()) break;
        folder += named[i];
    }
    return folder;
}

}  // namespace tolvandrick::steps
