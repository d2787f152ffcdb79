# The source checks, as tests of the quick loop (label "check"): the formatting of every C++
# source, every shell script through shellcheck, and the include layering of
# doc/architecture.md. Each names what it finds; a tool that is missing fails the check.
foreach(check formatting scripts layering)
    add_test(NAME check.${check}
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-${check}.sh)
    set_tests_properties(check.${check} PROPERTIES LABELS check TIMEOUT 120)
endforeach()
