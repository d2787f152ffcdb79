# The native program and its stand-in interpreter load no shared library and bring no charset
# library of their own (cmake -DPROGRAM=... -DINTERPRETER=... -DMUSL=ON|OFF -P this): no
# interpreter of shared objects named, no shared library needed, no iconv in either. Linked with
# musl, the stand-in holds no dlopen either; glibc links its own one into every static program,
# for charset modules and name services, which this program's calls never reach.

foreach(variable PROGRAM INTERPRETER MUSL)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "static_binaries: ${variable} not given")
    endif()
endforeach()
find_program(READELF readelf REQUIRED)
find_program(NM nm REQUIRED)

set(findings)
function(look binary forbidden)
    # In the C locale: readelf translates its headings.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${READELF} --program-headers
            --dynamic "${binary}"
        OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
    if(failed)
        list(APPEND findings "${binary}: readelf failed")
    endif()
    if(headers MATCHES "INTERP")
        list(APPEND findings "${binary} names an interpreter of shared objects")
    endif()
    if(headers MATCHES "\\(NEEDED\\)")
        list(APPEND findings "${binary} needs a shared library")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${NM} "${binary}" OUTPUT_VARIABLE symbols)
    string(REPLACE "\n" ";" symbols "${symbols}")
    foreach(line IN LISTS symbols)
        if(line MATCHES " ([^ ]+)$" AND CMAKE_MATCH_1 MATCHES "^(${forbidden})$")
            list(APPEND findings "${binary} holds ${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(findings "${findings}" PARENT_SCOPE)
endfunction()

look("${PROGRAM}" "iconv|iconv_open|iconv_close")
if(MUSL)
    look("${INTERPRETER}" "iconv|iconv_open|iconv_close|dlopen|__dlopen|__gconv_open")
else()
    look("${INTERPRETER}" "iconv|iconv_open|iconv_close")
endif()

if(findings)
    list(JOIN findings "\n  " text)
    message(FATAL_ERROR "\n  ${text}")
endif()
