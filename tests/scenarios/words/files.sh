# shellcheck shell=bash
# shellcheck disable=SC2153  # ROOT is the scenario's folder (lib.sh), not a misspelt local root
# shellcheck disable=SC2034  # the scenarios and the backends read what is set here
# Files and folders: those a scenario writes as a user's, and the checks on what the program
# leaves on disk.
# The words are described in ../README.md; lib.sh loads this file.

# Paths are taken in the working folder unless they begin with "/".
in_work() {
    [[ "${WORK:-}" == /* ]] || setup_fail "no working folder (run the scenario with run.sh)"
    if [[ "$1" == /* ]]; then echo "$1"; else echo "$WORK/$1"; fi
}

# win_path HOST_PATH: a place on the working folder's drive as the user types it, with the drive
# letter ("C:\My Files\a.txt" on the native build, the letter of the drive Wine maps).
win_path() {
    local path="$1" rest letter="$DRIVE_LETTER"
    case "$path" in
        "$DRIVE") rest="" ;;
        "$DRIVE"/*) rest="${path#"$DRIVE"/}" ;;
        # Under Wine, the profile and the data directory lie on the prefix's C: drive.
        "${WINEPREFIX:-/nowhere}/drive_c"/*) rest="${path#"$WINEPREFIX"/drive_c/}" letter=C ;;
        *) setup_fail "win_path: $path is not on the drive $DRIVE" ;;
    esac
    echo "$letter:\\${rest//\//\\}"
}

# shown_path HOST_PATH: a place on the drive as the program's rows name it: the host path on the
# native build (where a user of it finds the file), the Windows path under Wine.
shown_path() { by_build native "$(in_work "$1")" wine "$(win_path "$(in_work "$1")")"; }

# bytes_file PATH TEXT: the bytes of TEXT (printf escapes such as \xef, \r\n) as they stand.
bytes_file() {
    local path
    path="$(in_work "$1")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    printf '%b' "$2" >"$path" || fail "cannot write $1"
}

# cp936_file PATH TEXT: TEXT (UTF-8 here, printf escapes such as \t and \r\n) in code page 936,
# as a user's editor on a Chinese Windows saves it.
cp936_file() {
    local path
    path="$(in_work "$1")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$path" || fail "cannot write $1 in code page 936"
}

# utf16_file PATH le|be TEXT: TEXT (UTF-8 here, printf escapes) in UTF-16 of that byte order with
# its byte-order mark, as Notepad's "Unicode" (le) and "Unicode big endian" (be) save it.
utf16_file() {
    local path mark charset
    path="$(in_work "$1")"
    case "$2" in
        le) mark='\xff\xfe' charset=UTF-16LE ;;
        be) mark='\xfe\xff' charset=UTF-16BE ;;
        *) setup_fail "utf16_file: le or be, not $2" ;;
    esac
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $1"
    { printf '%b' "$mark" && printf '%b' "$3" | iconv -f UTF-8 -t "$charset"; } >"$path" ||
        fail "cannot write $1 in $charset"
}

# code_file PATH LINE...: a code file of these lines, CP936 with CR LF after each.
code_file() {
    local path="$1"
    shift
    path="$(in_work "$path")"
    mkdir -p "$(dirname "$path")" || fail "cannot make the folder of $path"
    printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP936 >"$path" || fail "cannot write $path"
}

# user_charset: the charset of the files the program writes for the user (the tutorial), as
# iconv names it: CP936 on Windows, the locale's on the native build.
user_charset() { backend_user_charset; }

# file_text PATH: a file the program wrote (CP936, CR LF) as UTF-8 lines.
file_text() {
    local path
    path="$(in_work "$1")"
    iconv -f CP936 -t UTF-8 "$path" | tr -d '\r' || fail "unreadable in code page 936: $1"
}

# The checks of files and folders below wait, as the screen checks do, for the state to come
# about: under Wine the program goes on while a command it started still runs.

# expect_cp936_file PATH TEXT: the file's bytes are TEXT (as cp936_file writes it).
expect_cp936_file() {
    local bytes="$ROOT/wanted-bytes"
    printf '%b' "$2" | iconv -f UTF-8 -t CP936 >"$bytes" ||
        setup_fail "cannot convert the expected text of $1"
    expect_same_file "$1" "$bytes"
}

# expect_same_file PATH EXPECTED: byte for byte.
expect_same_file() {
    local path
    path="$(in_work "$1")"
    eventually "$WAIT_SECONDS" cmp -s "$path" "$2" && return
    [[ -f "$path" ]] || fail "no file $1"
    fail "$1 differs from what was expected:$(printf '\nfound:\n'; od -An -c "$path" | head -8
        printf 'expected:\n'; od -An -c "$2" | head -8)"
}

expect_file() { eventually "$WAIT_SECONDS" test -f "$(in_work "$1")" || fail "no file $1"; }
expect_dir() { eventually "$WAIT_SECONDS" test -d "$(in_work "$1")" || fail "no folder $1"; }

# expect_exists PATH... / expect_missing PATH...: files or folders (a dangling link counts).
expect_exists() {
    local path
    for path in "$@"; do
        eventually "$WAIT_SECONDS" test -e "$(in_work "$path")" || fail "missing: $path"
    done
}

is_missing() { [[ ! -e "$1" && ! -L "$1" ]]; }

expect_missing() {
    local path
    for path in "$@"; do
        eventually "$WAIT_SECONDS" is_missing "$(in_work "$path")" || fail "should not exist: $path"
    done
}

# Names one a line, sorted bytewise, empty ones dropped.
sorted_lines() { printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort; }

folders_under() { (cd "$1" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort); }

folders_are() { [[ -d "$1" && "$(folders_under "$1")" == "$2" ]]; }

# expect_folders ROOT PATH...: the folders under ROOT, at any depth, are exactly these (UTF-8
# names on disk, "/" between levels, in any order).
expect_folders() {
    local root wanted
    root="$(in_work "$1")"
    shift
    wanted="$(sorted_lines "$@")"
    eventually "$WAIT_SECONDS" folders_are "$root" "$wanted" && return
    [[ -d "$root" ]] || fail "no folder $root"
    fail "the folders under $root differ (< expected, > found):
$(diff <(echo "$wanted") <(folders_under "$root") | grep '^[<>]')"
}

files_in() {
    (cd "$1" && find . -mindepth 1 -maxdepth 1 ! -type d -printf '%P\n' | LC_ALL=C sort |
        paste -sd'|')
}

files_are() { [[ -d "$1" && "$(files_in "$1")" == "$2" ]]; }

# expect_files FOLDER NAME...: the files (anything but folders) directly in FOLDER are exactly
# these.
expect_files() {
    local folder wanted
    folder="$(in_work "$1")"
    shift
    wanted="$(sorted_lines "$@" | paste -sd'|')"
    eventually "$WAIT_SECONDS" files_are "$folder" "$wanted" && return
    [[ -d "$folder" ]] || fail "no folder $folder"
    expect_eq "files in $folder" "$(files_in "$folder")" "$wanted"
}

# The record of the program's own files, in the data directory while a run holds entries in it.
RECORD_FILES=(WorkingFiles.record)

# expect_data_files NAME...: the files directly in the data directory are these, and the record
# while the copy in use runs (a run that has ended took it away).
expect_data_files() {
    if running; then
        expect_files "$DATA_DIR" "$@" "${RECORD_FILES[@]}"
    else
        expect_files "$DATA_DIR" "$@"
    fi
}

# A folder's entries with their times and checksums, to see that nothing was done to it.
folder_state() {
    (cd "$(in_work "${1:-.}")" && find . -print0 | LC_ALL=C sort -z |
        xargs -0 ls -ld --time-style=+%s.%N && find . -type f -print0 | LC_ALL=C sort -z |
        xargs -0 -r md5sum)
}

# profile_state: the profile's folder_state, the data directory made first, with the record of
# the program's own files and the data directory's own times left out: the program writes the
# record as it goes.
profile_state() {
    mkdir -p "$DATA_DIR"
    folder_state "$PROFILE" | grep -v -e '/WorkingFiles\.[a-z]*$' -e ' \./Application Data/Vantoq/Tolvandrick$'
}

# profile_listing: everything in the profile folder at any depth, each entry's type and name, then
# each file's checksum: what a run leaves there, whatever its times.
profile_listing() {
    (cd "$PROFILE" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r md5sum)
}

# The folders and files on the drive, "d NAME" or "f NAME" lines, sorted; the code files the
# scenario brings (outlines/) and the native build's profile (Users/) aside.
drive_listing() {
    (cd "$DRIVE" && find . -mindepth 1 \( -path ./outlines -o -path ./Users \) -prune -o \
        \( -type d -printf 'd %P\n' -o -type f -printf 'f %P\n' \) | LC_ALL=C sort)
}

# user_files FILE...: files of the user's (host paths, or in the working folder) whose bytes are
# noted to compare: expect_user_files finds each as it was. The working folder's files beside them
# are the user's too: expect_only_user_files finds none of the program's there.
USER_FILES=()
user_files() {
    local file
    for file in "$@"; do USER_FILES+=("$(in_work "$file")"); done
    mkdir -p "$SCRATCH/user-files"
    md5sum "${USER_FILES[@]}" >"$SCRATCH/user-files/sums" || setup_fail "no such user's files"
}
# user_files_now FILE...: the user's files are these from now on, with the bytes they hold now (a
# file the user changed, as a mended outline).
user_files_now() {
    USER_FILES=()
    user_files "$@"
}
user_files_unchanged() { md5sum --quiet -c "$SCRATCH/user-files/sums" >/dev/null 2>&1; }
expect_user_files() {
    eventually "$WAIT_SECONDS" user_files_unchanged ||
        fail "files of the user's changed: $(md5sum --quiet -c "$SCRATCH/user-files/sums" 2>&1 | head -5)"
}
expect_only_user_files() {
    local file names=()
    for file in "${USER_FILES[@]}"; do
        [[ "$(dirname "$file")" != "$WORK" ]] || names+=("$(basename "$file")")
    done
    expect_files "$WORK" "${names[@]}"
    expect_user_files
}

# small_disk FOLDER KILOBYTES: FOLDER (made if missing, and emptied) is a file system of its own
# of that size, until the scenario ends: a tmpfs, or where none can be mounted a loop file of
# ext2. Root alone mounts either; the CI runs as root.
small_disk() {
    mkdir -p "$1"
    # Lazily: the panes' shells, ended a moment before, may still stand in it.
    if mount -t tmpfs -o "size=${2}k" tmpfs "$1" 2>/dev/null; then
        at_exit umount -l "$1"
        return
    fi
    local image="$ROOT/disk-$RANDOM.img"
    if ! { dd if=/dev/zero of="$image" bs=1k count="$2" 2>/dev/null &&
        mkfs.ext2 -q -F "$image" && mount -o loop "$image" "$1" 2>/dev/null; }; then
        setup_fail "cannot mount a small disk on $1 (a tmpfs or a loop file): run as root"
    fi
    at_exit umount -l "$1"
    rm -rf "$1/lost+found"
}
