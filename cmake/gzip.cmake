# cmake -DIN=FILE -DOUT=FILE.gz -P gzip.cmake: FILE compressed with gzip, without a tool of its
# own, and with no time in it, so the same file gives the same bytes.
file(ARCHIVE_CREATE OUTPUT "${OUT}" PATHS "${IN}" FORMAT raw COMPRESSION GZip MTIME 0)
