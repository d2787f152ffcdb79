# The release's date, from the latest entry of debian/changelog, which must be that of this
# version: RELEASE_DATE (YYYY-MM-DD, the manual page's) and TOLVANDRICK_SOURCE_DATE_EPOCH (the
# entry's time in seconds since 1970 UTC, which the packages' entries carry instead of the time of
# the build, as SOURCE_DATE_EPOCH gives it to reproducible builds). A SOURCE_DATE_EPOCH in the
# environment of the configure (dpkg-buildpackage sets it from the same entry) takes precedence.
set(TOLVANDRICK_CHANGELOG "${PROJECT_SOURCE_DIR}/debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOLVANDRICK_CHANGELOG}")
file(STRINGS "${TOLVANDRICK_CHANGELOG}" changelog_heading LIMIT_COUNT 1)
if(NOT changelog_heading MATCHES "^tolvandrick \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "debian/changelog begins with \"${changelog_heading}\": "
        "its latest entry must be that of version ${PROJECT_VERSION}")
endif()
file(STRINGS "${TOLVANDRICK_CHANGELOG}" changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
# The trailer's date in the form of RFC 5322, as dpkg writes it: "Fri, 25 Dec 2026 12:00:00 +0000".
set(date_form ">  [A-Z][a-z][a-z], 0?([1-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
string(APPEND date_form "([0-2][0-9]):([0-5][0-9]):([0-6][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
set(group 0)
if(NOT changelog_trailer MATCHES "${date_form}")
    message(FATAL_ERROR "debian/changelog: no date in \"${changelog_trailer}\"")
endif()
# Each field in a variable of its own before the next regular expression clears the matches.
foreach(field day month_name year hour minute second offset_sign offset_hours offset_minutes)
    math(EXPR group "${group} + 1")
    set(${field} "${CMAKE_MATCH_${group}}")
endforeach()
# Leading zeros would be read as octal.
foreach(field day year hour minute second offset_hours offset_minutes)
    string(REGEX REPLACE "^0+([0-9])" "\\1" ${field} "${${field}}")
endforeach()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${month_name}" month)
if(month LESS 0)
    message(FATAL_ERROR "debian/changelog: no month \"${month_name}\" in \"${changelog_trailer}\"")
endif()
math(EXPR month "${month} + 1")
# Seconds east of UTC.
math(EXPR offset "${offset_sign}(${offset_hours} * 60 + ${offset_minutes}) * 60")

# Days since 1970-01-01 of the proleptic Gregorian calendar (the civil-from-days inverse: a year
# that begins in March puts the leap day at its end).
if(month LESS_EQUAL 2)
    math(EXPR shifted_year "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
else()
    set(shifted_year "${year}")
    math(EXPR shifted_month "${month} - 3")
endif()
math(EXPR era "${shifted_year} / 400")
math(EXPR year_of_era "${shifted_year} - ${era} * 400")
math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR TOLVANDRICK_SOURCE_DATE_EPOCH
    "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${offset}")
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(TOLVANDRICK_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()

if(day LESS 10)
    string(PREPEND day 0)
endif()
if(month LESS 10)
    string(PREPEND month 0)
endif()
set(RELEASE_DATE "${year}-${month}-${day}")

# CPack's archives take their entries' times, and the gzip and ar headers theirs, from the time of
# the packaging unless SOURCE_DATE_EPOCH is set: the script that CPack reads before it packs sets
# it to the release's (a value given in the packaging's own environment is kept), and the time
# zone to UTC, in which a ZIP entry's local time is written.
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT [[
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} @TOLVANDRICK_SOURCE_DATE_EPOCH@)
endif()
set(ENV{TZ} UTC)
]] @ONLY)
