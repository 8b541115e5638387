# Helpers shared by the tree's CMakeLists files.

# zendrel_test(NAME LIBS lib...)
# One test executable per folder of tests/: every *_test.cpp in the calling
# folder, with the shared test main (fresh Windows directory and desktop,
# headless display). Each test case runs as its own CTest test.
function(zendrel_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zendrel_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE ZENDREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               ZENDREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "ZENDREL_DISPLAY=headless")
endfunction()

# zendrel_sources(VAR dir...): the .cpp files of the given folders (not recursive).
function(zendrel_sources var)
    set(all)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND all ${found})
    endforeach()
    set(${var} ${all} PARENT_SCOPE)
endfunction()
