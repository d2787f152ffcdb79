# Run by CPack once the files of the package are staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder takes the time SOURCE_DATE_EPOCH gives,
# since CPack's ZIP takes each entry's time from the file, so that the same source gives the same
# archive whenever and wherever it is built.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "cpack_entry_times: SOURCE_DATE_EPOCH is not set")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
if(entries)
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${entries}
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cpack_entry_times: touch could not set the staged files' times")
    endif()
endif()
