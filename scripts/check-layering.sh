#!/usr/bin/env bash
# Holds every include of src/ to the layering that doc/architecture.md states once, in the table
# of "Include layering": a file includes headers of its own folder and of the folders its
# folder's row names. Each include that breaks it is named with its file and line, and the row.
set -euo pipefail
cd "$(dirname "$0")/.."

grep -rn --include='*.h' --include='*.cpp' '^#include "' src | LC_ALL=C sort |
    awk -v doc=doc/architecture.md '
        function folderOf(path) {
            if (path !~ /\//) return "."
            sub(/\/[^\/]*$/, "", path)
            return path
        }
        function bare(text) {
            gsub(/[ `]/, "", text)
            return text
        }
        BEGIN {
            while ((getline row < doc) > 0) {
                if (row ~ /^## /) inTable = row == "## Include layering"
                if (!inTable || row !~ /^\| `/) continue
                split(row, cells, "|")
                folder = bare(cells[2])
                rows[folder] = " "
                shown[folder] = cells[3]
                gsub(/^ +| +$|`/, "", shown[folder])
                shown[folder] = shown[folder] == "" ? "its own folder" : "its own folder, " shown[folder]
                count = split(cells[3], names, ",")
                for (k = 1; k <= count; k++) rows[folder] = rows[folder] bare(names[k]) " "
            }
            if (length(rows) == 0) {
                print "check-layering: no table in " doc " (\"Include layering\")" > "/dev/stderr"
                exit 2
            }
        }
        {
            file = $0
            sub(/:.*/, "", file)
            line = $0
            sub(/^[^:]*:/, "", line)
            sub(/:.*/, "", line)
            included = $0
            sub(/^[^"]*"/, "", included)
            sub(/".*/, "", included)
            from = folderOf(substr(file, 5))
            to = folderOf(included)
            if (!(from in rows)) {
                if (!(from in unknown)) {
                    printf "%s: the folder %s has no row in %s (\"Include layering\")\n", file, from, doc
                    unknown[from] = 1
                }
                broken = 1
                next
            }
            if (to == from || index(rows[from], " " to " ") > 0) next
            printf "%s:%s: includes \"%s\", of %s: %s may include %s only (%s, \"Include layering\")\n",
                file, line, included, to, from, shown[from], doc
            broken = 1
        }
        END { exit broken }
    '
