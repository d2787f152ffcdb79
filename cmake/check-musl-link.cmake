# Run after a program is linked with musl (cmake -DMAP=... -DBINARY=... -DALLOWED=A:B -P this):
# fails the build, and removes the binary, when glibc crept into it. The linker's map, with its
# cross reference table (-Wl,-Map=...,--cref), tells both things checked:
#
# - every file the link loaded lies in one of the ALLOWED folders (musl's, the runtime built for
#   musl, the build tree) or is the compiler's own libgcc.a or crt*.o: an archive built for
#   glibc (Debian's libstdc++.a, libgcc_eh.a, glibc's libc.a) is refused even when unused;
# - no symbol that only glibc's headers make a program call is called: musl defines a few of
#   them (_IO_getc, __ctype_b_loc, __xstat, the *64 names, __isoc99_sscanf) for programs
#   compiled for glibc, so such a call links and would run against musl on glibc's terms.
#   Symbols musl lacks (__libc_single_threaded, _dl_find_object, the __*_chk family) fail the
#   link itself; they are named here too, for the link against the wrong C library.

foreach(variable MAP BINARY ALLOWED)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "check-musl-link: ${variable} not given")
    endif()
endforeach()

string(REPLACE ":" ";" ALLOWED "${ALLOWED}")

set(glibc_only
    "_IO_[a-z_]+"
    "__ctype_(b|tolower|toupper)_loc"
    "__(f|l)?xstat(at)?(64)?"
    "__xmknod(at)?"
    "__isoc(99|23)_[a-z]+"
    "__libc_current_sigrt(min|max)"
    "__libc_single_threaded"
    "__libc_csu_(init|fini)"
    "_dl_find_object"
    "__cxa_thread_atexit_impl"
    "gnu_get_libc_[a-z]+"
    "__[a-z_]+_chk"
    "(creat|open|openat|fopen|freopen|tmpfile|stat|fstat|fstatat|lstat|statfs|fstatfs)64"
    "(statvfs|fstatvfs|lseek|pread|pwrite|preadv|pwritev|truncate|ftruncate|mmap)64"
    "(fseeko|ftello|fgetpos|fsetpos|readdir|readdir_r|scandir|alphasort|versionsort)64"
    "(getdents|glob|globfree|ftw|nftw|getrlimit|setrlimit|prlimit|lockf|sendfile)64"
    "(posix_fadvise|posix_fallocate|fallocate|mkstemp|mkostemp|mkstemps|mkostemps)64")

# Paths may hold non-ASCII characters (a home folder named in Chinese), which file(STRINGS)
# would drop without an encoding.
file(STRINGS "${MAP}" lines ENCODING UTF-8)
set(findings)

# The files loaded.
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^LOAD (/.*)$")
        continue()
    endif()
    set(file "${CMAKE_MATCH_1}")
    get_filename_component(name "${file}" NAME)
    set(allowed OFF)
    foreach(folder IN LISTS ALLOWED)
        string(FIND "${file}" "${folder}/" at)
        if(at EQUAL 0)
            set(allowed ON)
        endif()
    endforeach()
    if(NOT allowed AND NOT name MATCHES "^(libgcc\\.a|crt(begin|end)[ST]?\\.o)$")
        list(APPEND findings "loaded ${file}, which was not built for musl")
    endif()
endforeach()

# The cross reference table: a symbol's line names the file that defines it, and the lines
# indented below it the files that refer to it.
set(in_table OFF)
set(symbol "")
foreach(line IN LISTS lines)
    if(line MATCHES "^Cross Reference Table")
        set(in_table ON)
        continue()
    endif()
    if(NOT in_table OR line MATCHES "^Symbol +File")
        continue()
    endif()
    if(line MATCHES "^([^ ]+)( .*)?$")
        set(symbol "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ +([^ ].*)$")
        set(caller "${CMAKE_MATCH_1}")
        foreach(pattern IN LISTS glibc_only)
            if(symbol MATCHES "^${pattern}$")
                list(APPEND findings "${caller} calls ${symbol}, an interface of glibc's")
            endif()
        endforeach()
    endif()
endforeach()
if(NOT in_table)
    list(APPEND findings "${MAP} holds no cross reference table (link with -Wl,--cref)")
endif()

if(findings)
    list(REMOVE_DUPLICATES findings)
    file(REMOVE "${BINARY}")
    list(JOIN findings "\n  " text)
    message(FATAL_ERROR "${BINARY} is linked with musl, but glibc crept in:\n  ${text}")
endif()
