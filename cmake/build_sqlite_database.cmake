# Builds an SQLite database file from SQL scripts, run in order through the
# sqlite3 tool, which stops at the first failing statement (-bail).
#   cmake -DOUTPUT=file.db -DSCRIPTS=a.sql;b.sql [-DSQLITE3=sqlite3] -P build_sqlite_database.cmake
# The database is made under a temporary name and takes OUTPUT's name only
# when every script ran whole; on failure neither file is left, and the
# message names the script and the line sqlite3 reports.
if(NOT OUTPUT OR NOT SCRIPTS)
    message(FATAL_ERROR "build_sqlite_database: OUTPUT and SCRIPTS are needed")
endif()
if(NOT SQLITE3)
    set(SQLITE3 sqlite3)
endif()
set(partial "${OUTPUT}.partial")
file(REMOVE "${OUTPUT}" "${partial}")
foreach(script IN LISTS SCRIPTS)
    if(NOT EXISTS "${script}")
        message(FATAL_ERROR "${script}: no such script")
    endif()
    execute_process(COMMAND ${SQLITE3} -bail "${partial}"
        INPUT_FILE "${script}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        file(REMOVE "${partial}")
        string(STRIP "${errors}" errors)
        message(FATAL_ERROR "${script}: ${errors}")
    endif()
endforeach()
file(RENAME "${partial}" "${OUTPUT}")
