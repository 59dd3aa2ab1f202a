# Build helpers shared by every folder: compiler flags, the wxWidgets targets, and one helper each
# for a library, a test program, a benchmark and a fuzz target.

# --- Instruction-set level -------------------------------------------------------------------------
if(QUORLIN_BASELINE)
    set(QUORLIN_ARCH_FLAGS -march=x86-64 -mtune=generic)
else()
    set(QUORLIN_ARCH_FLAGS -march=x86-64-v3 -mtune=generic)
endif()
# Flags for code that must run on any x86-64 processor (the start-up processor check).
set(QUORLIN_BASELINE_FLAGS -march=x86-64 -mtune=generic)

# Tables of cases give only the fields a case needs; the rest keep their defaults on purpose.
add_compile_options(${QUORLIN_ARCH_FLAGS} -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(QUORLIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(QUORLIN_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(QUORLIN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# --- wxWidgets through wx-config -----------------------------------------------------------------
find_program(WX_CONFIG wx-config REQUIRED)
function(quorlin_wx_target name components)
    execute_process(COMMAND ${WX_CONFIG} --cxxflags ${components} OUTPUT_VARIABLE cflags
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${WX_CONFIG} --libs ${components} OUTPUT_VARIABLE libs
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    separate_arguments(libs UNIX_COMMAND "${libs}")
    set(incs)
    set(defs)
    set(opts)
    foreach(f IN LISTS cflags)
        if(f MATCHES "^-I(.*)")
            list(APPEND incs ${CMAKE_MATCH_1})
        elseif(f MATCHES "^-D(.*)")
            list(APPEND defs ${CMAKE_MATCH_1})
        else()
            list(APPEND opts ${f})
        endif()
    endforeach()
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE ${incs})
    target_compile_definitions(${name} INTERFACE ${defs})
    target_compile_options(${name} INTERFACE ${opts})
    target_link_libraries(${name} INTERFACE ${libs})
endfunction()

# quorlin_wx_base carries wxBase's include folders and libraries without wx-config's wxUSE_GUI=0, so
# that the user interface can link the engine side and still see the GUI classes. The toolkit-free
# libraries link quorlin_nogui privately: wxUSE_GUI=0 and the include guards of the main GUI headers
# predefined, so that including one there leaves its classes undeclared and the code fails to compile.
quorlin_wx_target(quorlin_wx_base "base")
get_target_property(base_defs quorlin_wx_base INTERFACE_COMPILE_DEFINITIONS)
list(FILTER base_defs EXCLUDE REGEX "^wxUSE_GUI")
set_target_properties(quorlin_wx_base PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${base_defs}")
add_library(quorlin_nogui INTERFACE)
target_compile_definitions(quorlin_nogui INTERFACE wxUSE_GUI=0
    _WX_WINDOW_H_BASE_ _WX_FRAME_H_BASE_ _WX_PANEL_H_BASE_ _WX_CONTROL_H_BASE_ _WX_DC_H_BASE_)
if(QUORLIN_GUI AND NOT QUORLIN_FUZZ)
    quorlin_wx_target(quorlin_wx_gui "std,aui")
endif()

# --- Libraries -----------------------------------------------------------------------------------
# quorlin_add_library(NAME DIR dir [NOGUI] [EXCLUDE regex] [LIBRARIES ...])
# Every .cpp below DIR belongs to the library (but those matching EXCLUDE); headers are included as
# "folder/File.h" from src/. NOGUI: the library must not use the toolkit's GUI (see quorlin_nogui).
function(quorlin_add_library name)
    cmake_parse_arguments(ARG "NOGUI" "DIR;EXCLUDE" "LIBRARIES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    if(sources)
        add_library(${name} STATIC ${sources} ${headers})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PUBLIC ${ARG_LIBRARIES})
        if(ARG_NOGUI)
            target_link_libraries(${name} PRIVATE quorlin_nogui)
        endif()
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LIBRARIES})
    endif()
endfunction()

# --- Tests ---------------------------------------------------------------------------------------
find_package(GTest REQUIRED)
include(GoogleTest)

# quorlin_add_unit_test(NAME DIR dir LIBRARIES ... [PROPERTIES ...] [LOCKED_TESTS pattern LOCK name])
# One test program per library: every .cpp below DIR, with the shared helpers of tests/common.
# Tests are listed when CTest runs (not at build time), so listing never needs a display.
# The tests matching LOCKED_TESTS (a GoogleTest filter) hold the CTest resource lock LOCK, so that
# tests of a fixed resource (the Creatures 1/2 socket ports) never run at the same time.
function(quorlin_add_unit_test name)
    cmake_parse_arguments(ARG "NO_DISPLAY" "DIR;LOCKED_TESTS;LOCK" "LIBRARIES;PROPERTIES" ${ARGN})
    # A program that needs no display runs without one, so that nothing in it comes to need one unseen.
    if(ARG_NO_DISPLAY)
        list(APPEND ARG_PROPERTIES ENVIRONMENT_MODIFICATION DISPLAY=unset:)
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${name} PRIVATE quorlin_test_common ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        QUORLIN_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        QUORLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        QUORLIN_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    if(TARGET quorlin-standin)
        add_dependencies(${name} quorlin-standin)
        target_compile_definitions(${name} PRIVATE QUORLIN_STANDIN="$<TARGET_FILE:quorlin-standin>")
    endif()
    if(TARGET quorlin_standin_dumps)
        target_link_libraries(${name} PRIVATE quorlin_standin_dumps)
    endif()
    if(ARG_LOCKED_TESTS)
        gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            TEST_FILTER "-${ARG_LOCKED_TESTS}" PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
        gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            TEST_FILTER "${ARG_LOCKED_TESTS}" PROPERTIES TIMEOUT 300 RESOURCE_LOCK ${ARG_LOCK} ${ARG_PROPERTIES})
    else()
        gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
            ${ARG_PROPERTIES})
    endif()
endfunction()

# --- Benchmarks ----------------------------------------------------------------------------------
find_package(benchmark QUIET)

# quorlin_add_benchmark(NAME SOURCES ... LIBRARIES ...)
function(quorlin_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} benchmark::benchmark)
    if(TARGET quorlin_standin_dumps)
        target_link_libraries(${name} PRIVATE quorlin_standin_dumps)
    endif()
    if(TARGET quorlin-standin)
        add_dependencies(${name} quorlin-standin)
        target_compile_definitions(${name} PRIVATE QUORLIN_STANDIN="$<TARGET_FILE:quorlin-standin>")
    endif()
    set_property(GLOBAL APPEND PROPERTY QUORLIN_BENCHMARKS ${name})
endfunction()

# --- Fuzz targets --------------------------------------------------------------------------------
# quorlin_add_fuzzer(NAME SOURCES ... LIBRARIES ... [CORPUS dir])
function(quorlin_add_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    if(TARGET quorlin_standin_dumps)
        target_link_libraries(${name} PRIVATE quorlin_standin_dumps)
    endif()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY QUORLIN_FUZZERS ${name})
endfunction()
