# Fails when a user-interface file includes a parser, reader or connection header: the user interface
# sees the engine side only through the model (engine/model/), the session and the descriptions.
# Run as: cmake -DROOT=<src/ui> -DSTAMP=<file> -P CheckUiIncludes.cmake
file(GLOB_RECURSE files ${ROOT}/*.cpp ${ROOT}/*.h ${ROOT}/*.c)
set(offences)
foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]engine/(c3|classic|connection|monitor|reader)/")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH name ${ROOT} ${f})
        list(APPEND offences "  ui/${name}: ${line}")
    endforeach()
endforeach()
if(offences)
    list(JOIN offences "\n" text)
    message(FATAL_ERROR "The user interface includes engine internals; use the records of engine/model/:\n${text}")
endif()
file(WRITE ${STAMP} "")
